/*
 * The picker window is built here from its real asset templates, then opened over small catalogues
 * and a saved player record. SetUp points the asset root at the data, registers the types the
 * templates name, fills the catalogues and the record, and only then creates and initialises the
 * window. Tests open it with Show, step frames until the movement ends, and inspect tiles, title
 * and backdrop by their path in the object tree. Catalogues, player data and tweens are reached
 * through static calls, so they are shared state rather than members of the window.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/graphics_types.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_types.h"
#include "foundation/foundation_types.h"
#include "tests/foundation/data_folder_fixture.h"
#include "ui/ui_types.h"
#include "ui/widgets/picker_window.h"
#include "ui/widgets/scroll_element.h"

namespace {

// The picker as the game makes it: from its template and its tile's template, filled
// from the catalogues and the player's record.
class PickerWindowTemplateTest : public foundationtest::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        const char* fromEnvironment = std::getenv("FLING_ASSETS");
        // The environment variable takes precedence; without it the assets come from the source
        // tree named at build time.
        engine::Assets::SetRoot(fromEnvironment ? fromEnvironment : std::string(FLING_SOURCE_DIR) + "/assets");
        // Registration has to come before Window::Create, because a template names its components
        // by type and they can be made only once those types are known.
        engine::RegisterGraphicsTypes();
        engine::RegisterUiTypes();
        RegisterFoundationTypes();
        RegisterUiToolkitTypes();
        engine::Tweens::Reset();
        // The three prices are chosen around the 200 coins saved below: free, affordable and too
        // dear.
        ShopCatalogues::Properties().Add("Small Ramp", 0);
        ShopCatalogues::Properties().Add("Saw", 150);
        ShopCatalogues::Properties().Add("Brick Wall", 400);
        ShopCatalogues::Vehicles().Add("Bike", 100);
        BaseGameData<PlayerData>::Init("player.gd", nullptr);
        BaseGameData<PlayerData>::Save([](PlayerData& data) { data.SetCoins(200); });

        _window = Window::Create();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests need no
        // null check on the window.
        ASSERT_NE(_window, nullptr);
        // The Window component sits below the top of its template. Paths start from the top
        // object, because the backdrop "Black" is a sibling of the panel and not its child.
        _root = &_window->GetTransform().Root().Object();
        _window->Init(20);
    }
    void TearDown() override {
        engine::Tweens::Reset();
        DataFolderTest::TearDown();
    }
    engine::Transform* Find(const std::string& path) const { return _root->GetTransform().Find(path); }
    template <class T>
    T* At(const std::string& path) const {
        // A wrong path and a missing component both give null, so callers that dereference the
        // result rely on the template having that part.
        engine::Transform* found = Find(path);
        return found ? found->Object().GetComponent<T>() : nullptr;
    }
    // The product is truncated and two frames are added, so that a movement of the given length
    // has surely ended: 0.3 s gives 18 + 2 = 20 frames, about 0.33 s.
    void Run(float seconds) { Step(static_cast<int>(seconds * 60.0f) + 2, 1.0 / 60.0); }

    Window* _window = nullptr;
    engine::GameObject* _root = nullptr;
};

TEST_F(PickerWindowTemplateTest, TemplateWiresEveryPartAndMakesTheTilesInTheList) {
    ASSERT_EQ(_window->Elements().size(), 20u);
    engine::Transform* content = Find("Window/Scroll/Viewport/Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->ChildCount(), 20);
    for (const auto& tile : _window->Elements()) {
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->GetTransform().Parent(), content);
        EXPECT_NE(tile->Button(), nullptr);
    }
    // Closed after Init, with the backdrop hidden until a Show.
    EXPECT_FALSE(_window->Owner().ActiveSelf());
    EXPECT_FALSE(Find("Black")->Object().ActiveSelf());
}

TEST_F(PickerWindowTemplateTest, TilesAreLockedOrAffordableFromThePlayersCoins) {
    _window->Show(WindowType::Props, {0, 0});
    EXPECT_EQ(At<engine::TextLabel>("Window/Header/Title")->Text, "PROPS SELECT");
    const engine::Color header = At<engine::UiImage>("Window/Header")->Tint;
    EXPECT_NEAR(header.r, 0.4f, 1e-4f);
    EXPECT_NEAR(header.b, 0.2f, 1e-4f);

    // The template tile's own price colour marks a price the player cannot pay, so it serves as
    // the reference and no colour is written into the test.
    const engine::Color unaffordable = At<engine::TextLabel>("Window/Tile/Price")->Tint;
    struct Case {
        const char* text;
        bool locked;
        bool clickable;
        bool enough;
        const char* price;
    };
    const Case cases[] = {
        {"SMALL RAMP", false, true, true, "0"},     // free: unlocked without a purchase
        {"SAW", true, true, true, "150"},            // 150 of 200 coins: the lock draws attention
        {"BRICK WALL", true, false, false, "400"},  // too dear: cannot be clicked
    };
    int active = 0;
    // All 20 tiles exist from Init on; with three props in the catalogue the other 17 must be
    // inactive.
    for (const auto& tile : _window->Elements()) active += tile->Owner().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(active, 3);
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.text);
        ScrollElement* tile = _window->Elements()[static_cast<size_t>(i)].Get();
        EXPECT_EQ(tile->Text(), c.text);
        EXPECT_EQ(tile->IsLocked(), c.locked);
        EXPECT_EQ(tile->Button()->Interactable, c.clickable);
        EXPECT_EQ(tile->IsEnoughMoney(), c.enough);
        auto* price = tile->GetTransform().Find("Price")->Object().GetComponent<engine::TextLabel>();
        EXPECT_EQ(price->Text, c.price);
        EXPECT_EQ(price->Tint == unaffordable, !c.enough);
        auto* lockIcon = tile->GetTransform().Find("Lock/LockIcon");
        // The lock is animated only when the tile is locked and the coins suffice. Of the three
        // rows that is SAW alone: SMALL RAMP is not locked, and BRICK WALL costs 400 against 200
        // coins.
        EXPECT_EQ(engine::Tweens::IsTweening(&lockIcon->Object()), c.locked && c.enough);
        // Every prop has its picture in PropIcons/: the icon slot shows it.
        EXPECT_TRUE(tile->GetTransform().Find("Icon")->Object().ActiveSelf());
    }

    // Bought since: the next Show unlocks it.
    Run(0.3f);
    _window->Hide();
    Run(0.3f);
    // The purchase goes straight into the saved record while the window is closed. The tile can
    // learn of it only when Show reads the record again.
    BaseGameData<PlayerData>::Save([](PlayerData& data) { data.BuyItem("Brick Wall"); });
    _window->Show(WindowType::Props, {0, 0});
    EXPECT_FALSE(_window->Elements()[2]->IsLocked());
    EXPECT_TRUE(_window->Elements()[2]->Button()->Interactable);
}

TEST_F(PickerWindowTemplateTest, TitleFollowsTheLanguage) {
    ASSERT_TRUE(Sl::IsLanguageExist("ru"));
    Sl::ChangeLanguage("ru");
    _window->Show(WindowType::Vehicles, {0, 0});
    EXPECT_EQ(At<engine::TextLabel>("Window/Header/Title")->Text, "ВЫБОР ТРАНСПОРТА");
    // Name() stays the catalogue key in any language, while the title is translated.
    EXPECT_EQ(_window->Elements()[0]->Name(), "Bike");
}

TEST_F(PickerWindowTemplateTest, CloseButtonClosesTheWindowAndItsBackdrop) {
    _window->Show(WindowType::Doll, {0, 0});
    EXPECT_TRUE(Find("Black")->Object().ActiveSelf());
    Run(0.3f);
    At<engine::Button>("Window/Header/Close")->Press();
    // IsVisible() turns false as soon as closing starts; the objects stay active until the
    // movement has ended.
    EXPECT_FALSE(_window->IsVisible());
    Run(0.3f);
    EXPECT_FALSE(_window->Owner().ActiveSelf());
    EXPECT_FALSE(Find("Black")->Object().ActiveSelf());
}

}  // namespace
