/*
 * Counts unbought catalogue items whose price the player's coins cover, each judged alone: with
 * 100 coins, two items at 80 both count.
 */
#include "gameplay/shop/shop_items.h"

#include "foundation/game_data/base_game_data.h"
#include "foundation/player/player_data.h"
#include "foundation/player/shop_catalogue.h"

std::int32_t ShopItems::AvailableCount(const ShopCatalogue& catalogue) {
    const auto data = BaseGameData<PlayerData>::Cached();
    if (!data) return 0;
    std::int32_t count = 0;
    for (const auto& [name, price] : catalogue)
        if (!data->GetItemBuyStatus(name) && data->Coins() >= price) ++count;
    return count;
}
