/*
 * Builds the row of level tiles from App::Levels and the cached player record, and turns a click
 * on a tile into a level start or a purchase. The panel passes each click through ElementClick to
 * the screen, which subscribes in OnStart. The screen starts an unlocked level at once and asks
 * for confirmation before buying a locked one. A purchase changes the record first; the counter,
 * the tile and the panel are then refreshed from that record.
 */
#include "app/levels_screen.h"

#include "app/app.h"
#include "app/main_menu.h"
#include "app/tile_visibility.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/graphics/sprite.h"
#include "engine/ui/canvas.h"
#include "foundation/game_data/base_game_data.h"
#include "foundation/localization/sl.h"
#include "foundation/player/player_data.h"
#include "foundation/utilities/ks_utilites.h"
#include "ui/dialogs/message_box.h"

namespace {

using Store = BaseGameData<PlayerData>;

// Exists is asked with the ".png" ending, Load without it. A level with no icon gives null, and
// its tile is still built.
std::shared_ptr<engine::Sprite> LevelIcon(const std::string& name) {
    const std::string path = "LevelIcons/" + name;
    if (!engine::Assets::Exists(path + ".png")) return nullptr;
    return engine::Sprite::Load(path);
}

}  // namespace

void LevelSelectPanel::Init() {
    _elements.clear();
    ScrollElement* tile = _elementTemplate.Get();
    engine::RectTransform* content = _content.Get();
    if (!tile || !content) return;
    // The "coming soon" element leaves the content while tiles are added and returns below as the
    // last child, so it follows the final tile.
    if (engine::RectTransform* soon = _comingSoon.Get()) soon->GetTransform().SetParent(&GetTransform());
    const auto data = Store::Cached();
    for (const auto& [name, price] : App::Levels()) {
        engine::GameObject* copy = engine::Instantiate(tile->Owner(), &content->Owner());
        copy->GetTransform().SetLocalScale({1, 1, 1});
        // The template is switched off at the end of this method, so a copy made by a later Init
        // could start inactive.
        copy->SetActive(true);
        auto* element = copy->GetComponent<ScrollElement>();
        if (!element) continue;
        _elements.emplace_back(element);
        // Without a cached record the tile counts as neither bought nor affordable. Coins equal to
        // the price are enough.
        element->Init(this, LevelIcon(name), name, price, data && data->GetItemBuyStatus(name),
                      data && data->Coins() >= price);
    }
    tile->Owner().SetActive(false);
    if (engine::RectTransform* soon = _comingSoon.Get()) {
        soon->GetTransform().SetParent(&content->GetTransform());
        soon->GetTransform().SetAsLastSibling();
    }
}

void LevelSelectPanel::UpdateElements() {
    const auto data = Store::Cached();
    const auto& items = App::Levels().Items();
    // Tile i is compared with the price of item i, so _elements has to keep the order of
    // App::Levels.
    for (std::size_t i = 0; i < _elements.size() && i < items.size(); ++i)
        if (ScrollElement* element = _elements[i].Get()) element->SetIsEnoughMoney(data && data->Coins() >= items[i].second);
}

void LevelSelectPanel::PerformElementClick(ScrollElement* element) { ElementClick.Invoke(element); }

void LevelScrollElement::OnFrame() {
    ScrollElement::OnFrame();
    engine::GameObject* content = _content.Get();
    engine::RectTransform* rect = LayoutRect();
    if (!content || !rect) return;
    // The pivot splits the width around the tile's position: width 200 with pivot 0.5 reaches 100
    // to each side.
    ShowTileContentInView(GetTransform(), rect->Size().x, rect->Pivot().x, *content);
}

int LevelsScreen::Coins() const {
    const DynamicText* text = _coinsText.Get();
    return text ? text->Value() : 0;
}

void LevelsScreen::SetCoins(int coins) {
    if (DynamicText* text = _coinsText.Get()) text->SetValue(coins);
    // Stores an absolute balance over whatever the record holds; BuyLevel instead subtracts from
    // the current one inside its save.
    Store::Save([coins](PlayerData& data) { data.SetCoins(coins); });
    if (DeviceData* device = App::GetDeviceData()) device->SaveAll();
}

void LevelsScreen::OnStart() {
    MyScreen::OnStart();
    LevelSelectPanel* panel = _levelSelectPanel.Get();
    if (panel) {
        panel->Init();
        engine::Handle<LevelsScreen> self(this);
        _elementClick = panel->ElementClick.Add([self](ScrollElement* element) {
            if (LevelsScreen* screen = self.Get()) screen->LevelSelectPanelOnElementClick(element);
        });
    }
    const auto data = Store::Cached();
    if (DynamicText* text = _coinsText.Get()) text->Clear(data ? data->Coins() : 0);
}

void LevelsScreen::OnDestroy() { _elementClick = {}; }

void LevelsScreen::LevelSelectPanelOnElementClick(ScrollElement* element) {
    if (!element) return;
    if (!element->IsLocked()) {
        if (MainMenu* menu = MainMenu::Instance()) menu->LoadLevel(element->Name());
        return;
    }
    const auto data = Store::Cached();
    // A click on a locked tile the player cannot pay for ends here, without a dialog.
    if (!data || data->Coins() < element->Price()) return;
    // The box may be answered after the screen or tile is gone, so both are held by handle and
    // looked up again on OK.
    engine::Handle<ScrollElement> tile(element);
    engine::Handle<LevelsScreen> self(this);
    MessageBox::Show(KSUtilites::ToFormat(Sl::GetValue("BuyDialog"), element->Text()), true, [self, tile] {
        LevelsScreen* screen = self.Get();
        ScrollElement* bought = tile.Get();
        if (screen && bought) screen->BuyLevel(*bought);
    });
}

bool LevelsScreen::BuyLevel(ScrollElement& element) {
    const std::string name = element.Name();
    const int price = element.Price();
    bool bought = false;
    // One save: the coins are read from the record as it is now, so a balance changed
    // since the screen opened (another purchase, a reward) is never overwritten.
    Store::Save([&](PlayerData& data) {
        // An owned level is never charged twice, even if two confirmations arrive. With 300 coins
        // and a price of 250, the record keeps 50 and gains the level.
        if (data.GetItemBuyStatus(name) || data.Coins() < price) return;
        data.SetCoins(data.Coins() - price);
        data.BuyItem(name);
        bought = true;
    });
    const auto data = Store::Cached();
    if (DynamicText* text = _coinsText.Get(); text && data) text->SetValue(data->Coins());
    if (DeviceData* device = App::GetDeviceData()) device->SaveAll();
    // Ownership in the record decides, not `bought`: a level that was already owned also unlocks
    // its tile, although the method returns false.
    if (data && data->GetItemBuyStatus(name)) element.SetIsLocked(false);
    if (LevelSelectPanel* panel = _levelSelectPanel.Get()) panel->UpdateElements();
    return bought;
}
