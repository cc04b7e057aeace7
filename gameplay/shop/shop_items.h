#pragma once
// What the shops sell besides the catalogues, and the counts behind the "new" badges.

#include <cstdint>

class ShopCatalogue;

/// The shop's fixed items and the badge counts of the catalogues.
class ShopItems {
public:
    ShopItems() = delete;

    /// Coins for the item "Manual Mode", bought in the run scene.
    static constexpr std::int32_t MANUAL_MODE_PRICE = 10000;
    /// The record's item name of manual driving.
    static constexpr const char* ManualMode = "Manual Mode";

    /// Items of `catalogue` the player has not bought and can pay for now (coins read
    /// afresh from the cached record; 0 without one).
    static std::int32_t AvailableCount(const ShopCatalogue& catalogue);
};
