/*
 * A picker window assembled by hand, object by object, is tested for tile states, clicks and the
 * timing of opening and closing. SetUp fills the catalogues and the player's record, builds the
 * hierarchy, sets the private references through reflection and then calls Init, which needs them.
 * Show fills the tiles from a catalogue and starts the opening; pressing a tile comes back through
 * ElementClick into a log of strings. Most timing tests step past a movement of about 0.3 s or
 * deliberately stop inside it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_image.h"
#include "tests/foundation/data_folder_fixture.h"
#include "engine/ui/ui_types.h"
#include "ui/ui_types.h"
#include "ui/widgets/picker_window.h"
#include "ui/widgets/scroll_element.h"

namespace {

// Scene data wires the window's private fields by reference; the tests do the same,
// with a reference entry that is simply the object's address.
class AddressResolver : public engine::RefResolver {
public:
    // The number is turned back into the pointer that SetField stored. This holds only within one
    // process and while the object lives.
    engine::Object* Resolve(const engine::Json& entry) const override {
        return reinterpret_cast<engine::Object*>(entry.get<std::uintptr_t>());
    }
};

// Sets a field that has no public setter by way of its reflected description. The object's address
// travels as a JSON number, and the field's own read function resolves it into what the field
// holds. The types must be registered first, or the lookup yields null.
template <class T>
void SetField(engine::Component* component, const char* field, engine::Object* object) {
    // The type is looked up from the instance, so the template argument at the call merely tells
    // the reader whose field is set. These fatal checks leave this helper, not the SetUp that
    // called it.
    const engine::TypeInfo* type = engine::Types::FindByInstance(*component);
    ASSERT_NE(type, nullptr);
    const engine::FieldInfo* info = type->FindField(field);
    ASSERT_NE(info, nullptr) << field;
    info->read(*component, engine::Json(reinterpret_cast<std::uintptr_t>(object)), AddressResolver());
}

class PickerWindowTest : public foundationtest::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        engine::RegisterUiTypes();
        RegisterUiToolkitTypes();
        engine::Tweens::Reset();
        // 25 vehicles against 20 tiles, so that the last five have nowhere to go.
        for (int i = 0; i < 25; ++i) ShopCatalogues::Vehicles().Add("Car" + std::to_string(i), 10 * i);
        ShopCatalogues::Properties().Add("Box", 50);
        ShopCatalogues::Properties().Add("Crate", 150);
        ShopCatalogues::Properties().Add("Barrel", 500);
        BaseGameData<PlayerData>::Init("player.gd", nullptr);
        BaseGameData<PlayerData>::Save([](PlayerData& data) {
            data.SetCoins(200);
            // "Barrel" costs 500, more than the 200 coins, but is owned. That separates being
            // unlocked from being affordable.
            data.BuyItem("Barrel");
        });

        engine::GameObject* root = engine::GameObject::Create("Picker");
        engine::GameObject* black = engine::GameObject::Create("Black", root);
        _black = black->AddComponent<engine::UiImage>();
        // The alpha of 0.6 set here is the value the backdrop has to come back to after an
        // interrupted closing.
        _black->Tint = {0, 0, 0, 0.6f};
        engine::GameObject* panel = engine::GameObject::Create("Window", root);
        panel->AddComponent<engine::RectTransform>();
        _title = engine::GameObject::Create("Title", panel)->AddComponent<engine::TextLabel>();
        _close = engine::GameObject::Create("Close", panel)->AddComponent<engine::Button>();
        engine::GameObject* content = engine::GameObject::Create("Content", panel);
        content->AddComponent<engine::RectTransform>();
        engine::GameObject* tile = engine::GameObject::Create("Tile", panel);
        tile->AddComponent<engine::RectTransform>();
        tile->AddComponent<engine::Button>();
        engine::GameObject* lock = engine::GameObject::Create("Lock", tile);
        engine::GameObject* lockIcon = engine::GameObject::Create("LockIcon", lock);
        lockIcon->AddComponent<engine::UiImage>();
        engine::GameObject* price = engine::GameObject::Create("Price", tile);
        price->AddComponent<engine::TextLabel>()->Tint = engine::Color::Red();
        engine::GameObject* name = engine::GameObject::Create("Name", tile);
        name->AddComponent<engine::TextLabel>();
        tile->SetActive(false);
        auto* element = tile->AddComponent<ScrollElement>();
        SetField<ScrollElement>(element, "_text", name);
        SetField<ScrollElement>(element, "_lock", lock);
        SetField<ScrollElement>(element, "_lockImage", lockIcon);
        SetField<ScrollElement>(element, "_buyPrice", price);

        _window = panel->AddComponent<Window>();
        SetField<Window>(_window, "_elementTemplate", tile);
        SetField<Window>(_window, "_title", &_title->Owner());
        SetField<Window>(_window, "_closeButton", &_close->Owner());
        SetField<Window>(_window, "_content", content);
        SetField<Window>(_window, "_black", black);
        // Init comes after the wiring because the 20 tiles are made from the template in
        // _elementTemplate and belong under _content.
        _window->Init(20);
        _subscription = _window->ElementClick.Add([this](WindowType type, ScrollElement* element) {
            // A click is logged as the window type's number and the catalogue name, so "Box" among
            // the props reads "0:Box".
            _clicks.push_back(std::to_string(static_cast<int>(type)) + ":" + element->Name());
        });
    }
    void TearDown() override {
        engine::Tweens::Reset();
        DataFolderTest::TearDown();
    }
    int ActiveTiles() const {
        int count = 0;
        for (const auto& element : _window->Elements()) count += element->Owner().ActiveSelf() ? 1 : 0;
        return count;
    }
    ScrollElement* Tile(int i) const { return _window->Elements()[static_cast<size_t>(i)].Get(); }
    // Rounds down and adds two spare frames: 0.3 s becomes 20 frames, 0.6 s becomes 38 and 1 s
    // becomes 62.
    void Run(float seconds) { Step(static_cast<int>(seconds * 60.0f) + 2, 1.0 / 60.0); }

    Window* _window = nullptr;
    engine::UiImage* _black = nullptr;
    engine::TextLabel* _title = nullptr;
    engine::Button* _close = nullptr;
    std::vector<std::string> _clicks;
    engine::Subscription _subscription;
};

TEST_F(PickerWindowTest, TilesAreLockedOrAffordableFromThePlayersCoins) {
    _window->Show(WindowType::Props, {3, 2});
    EXPECT_EQ(ActiveTiles(), 3);
    EXPECT_EQ(_title->Text, "PROPS SELECT");
    struct Case {
        const char* name;
        bool locked;
        bool clickable;
        bool enough;
    };
    // A tile can be clicked when it is unlocked or when the coins suffice. IsEnoughMoney()
    // compares price with coins alone, which is why the owned Barrel reports false and still
    // accepts a click.
    const Case cases[] = {
        {"Box", true, true, true},        // not bought, 50 of 200 coins: offered for purchase
        {"Crate", true, true, true},      // 150 of 200
        {"Barrel", false, true, false},   // bought: unlocked whatever its price
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].name);
        ScrollElement* tile = Tile(i);
        EXPECT_EQ(tile->Name(), cases[i].name);
        EXPECT_EQ(tile->IsLocked(), cases[i].locked);
        EXPECT_EQ(tile->Button()->Interactable, cases[i].clickable);
        EXPECT_EQ(tile->IsEnoughMoney(), cases[i].enough);
    }
    EXPECT_EQ(Tile(0)->Text(), "BOX");
    // A locked affordable tile's lock moves without end, in real time.
    engine::Transform* lockIcon = Tile(0)->GetTransform().Find("Lock/LockIcon");
    ASSERT_NE(lockIcon, nullptr);
    EXPECT_TRUE(engine::Tweens::IsTweening(&lockIcon->Object()));
    // Barrel is owned, so its lock has nothing to announce and must stay still.
    EXPECT_FALSE(engine::Tweens::IsTweening(&Tile(2)->GetTransform().Find("Lock/LockIcon")->Object()));
}

TEST_F(PickerWindowTest, TileNamesAreUpperCasedInEveryScript) {
    // The hook is static and shared by every tile, so it is saved here and put back at the end;
    // otherwise later tests would inherit the replacement.
    const auto saved = ScrollElement::ShowsOwnNames;
    ScrollElement::ShowsOwnNames = [] { return true; };
    // The cases go beyond ASCII. In the last one a single letter becomes two, "ß" to "SS", so the
    // result can have more letters than the name and cannot be made by replacing them one for one.
    const std::pair<const char*, const char*> cases[] = {
        {"Shop Cart", "SHOP CART"}, {"Кресло", "КРЕСЛО"}, {"ёлка №2", "ЁЛКА №2"}, {"Straße", "STRASSE"}};
    for (const auto& [name, shown] : cases) {
        Tile(0)->Init(nullptr, nullptr, name, 10, true, true);
        EXPECT_EQ(Tile(0)->Text(), shown);
    }
    ScrollElement::ShowsOwnNames = saved;
}

TEST_F(PickerWindowTest, UnaffordableLockedTileCannotBeClicked) {
    // With 100 coins Box at 50 can still be bought, but Crate at 150 cannot.
    BaseGameData<PlayerData>::Save([](PlayerData& data) { data.SetCoins(100); });
    _window->Show(WindowType::Props, {0, 0});
    EXPECT_TRUE(Tile(1)->IsLocked());
    EXPECT_FALSE(Tile(1)->Button()->Interactable);
    // Both tiles are pressed, and the log must hold the first press alone.
    Tile(0)->Button()->Press();
    Tile(1)->Button()->Press();  // refused by the widget
    EXPECT_EQ(_clicks, std::vector<std::string>{"0:Box"});
}

TEST_F(PickerWindowTest, LongCatalogueShowsOnlyAsManyTilesAsMade) {
    _window->Show(WindowType::Vehicles, {0, 0});
    EXPECT_EQ(ActiveTiles(), 20);
    // Tiles take catalogue entries in order, so the last tile shows Car19 and Car20 to Car24 are
    // left out.
    EXPECT_EQ(Tile(19)->Name(), "Car19");
    // A second Show while open is ignored: the vehicles stay.
    Run(0.3f);
    _window->Show(WindowType::Props, {0, 0});
    EXPECT_EQ(ActiveTiles(), 20);
    EXPECT_EQ(_window->Type(), WindowType::Vehicles);
}

TEST_F(PickerWindowTest, CloseIsRefusedDuringTheOpeningThenCloses) {
    _window->Show(WindowType::Props, {5, 5});
    // Pressed in the same frame as Show, while the opening is still running, so the request is
    // dropped and not kept for later: the window stays visible until the second press.
    _close->Press();
    EXPECT_TRUE(_window->IsVisible());
    Run(0.3f);
    _close->Press();
    EXPECT_FALSE(_window->IsVisible());
    EXPECT_TRUE(_window->Owner().ActiveSelf());  // still flying back
    Run(0.3f);
    EXPECT_FALSE(_window->Owner().ActiveSelf());
    EXPECT_FALSE(_black->Owner().ActiveSelf());
}

TEST_F(PickerWindowTest, ShowWhileClosingStaysOpenAndUsable) {
    _window->Show(WindowType::Props, {5, 5});
    Run(0.3f);
    _window->Hide();
    // Five frames are about 0.08 s, so the closing is caught midway, with scale and backdrop
    // somewhere between their end values.
    Step(5, 1.0 / 60.0);
    _window->Show(WindowType::Doll, {1, 1});
    // 38 frames outlast both the new opening and the time at which the old closing would have
    // switched the objects off.
    Run(0.6f);  // past the end of the cancelled closing
    EXPECT_TRUE(_window->IsVisible());
    EXPECT_TRUE(_window->Owner().ActiveSelf());
    EXPECT_TRUE(_black->Owner().ActiveSelf());
    // Full scale and the original alpha show that the reopening aims at the resting values, not at
    // the partial ones it started from.
    EXPECT_FLOAT_EQ(_window->GetTransform().LocalScale().x, 1.0f);
    EXPECT_NEAR(_black->Tint.a, 0.6f, 1e-4f);
    // A last Hide checks that the interrupted closing has not left the window stuck in a state
    // that refuses to close.
    _window->Hide();
    EXPECT_FALSE(_window->IsVisible());
}

TEST_F(PickerWindowTest, PausedGameFreezesThePicker) {
    engine::Time::SetTimeScale(0.0f);
    _window->Show(WindowType::Props, {5, 5});
    // The opening runs on game time, so 62 frames at time scale 0 bring it no nearer its end, and
    // the close button is still refused.
    Run(1.0f);
    _close->Press();
    EXPECT_TRUE(_window->IsVisible());  // the opening has not moved on
}

}  // namespace
