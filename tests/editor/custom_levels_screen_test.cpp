// The list of the player's custom levels: order, the new-level tile, the new-level name
// rules, deleting a level with its file and best score, and the way back in the menu.

#include <gtest/gtest.h>

#include <functional>

#include "app/app.h"
#include "app/loading.h"
#include "app/main_screen.h"
#include "editor/list/custom_levels_screen.h"
#include "foundation/custom_level/custom_level.h"
#include "net/browser/online_levels_screen.h"
#include "tests/editor/editor_fixture.h"
#include "ui/screens/screen_manager.h"

namespace editortest {
namespace {

// Fills the application's level list or the level store by hand, loads the list scene, and checks
// the tiles and names that come out of it. The data is set before OpenList, because the panel is
// examined as the loaded scene built it. The back button test takes another path: it loads the
// menu scene and walks through ScreenManager, waiting for each switch to end. LevelStore callbacks
// answer in place of files, and the fixture resets them around each test.
std::shared_ptr<CustomLevel> Made(const std::string& name, std::int64_t ticks, bool valid = true) {
    auto level = std::make_shared<CustomLevel>(name);
    level->Time = DateTime(ticks, DateTimeKind::Local);
    level->IsValid = valid;
    return level;
}

class CustomLevelsTest : public EditorTest {
protected:
    // The reference points into the loaded scene, so it is good only until the next scene load.
    // Find passes over objects that are being destroyed, so a panel on its way out is not
    // returned.
    CustomLevelSelectPanel& OpenList() {
        EXPECT_TRUE(engine::SceneManager::LoadSceneNow("CustomLevels"));
        Frames(3);
        return *Find<CustomLevelSelectPanel>();
    }
    /// Waits until `current` is the menu's screen and no switch runs.
    bool Settled(const std::function<bool()>& current) {
        // The current screen alone is not enough: a switch that is still running keeps this false,
        // so the next Show or Tap starts from a menu at rest.
        return Until([&] { return current() && !ScreenManager::IsShowing(); }, 5.0);
    }
};

bool OnMain() { return ScreenManager::IsCurrent<MainScreen>(); }
bool OnOnlineLevels() { return ScreenManager::IsCurrent<OnlineLevelsScreen>(); }
bool OnCustomLevels() { return ScreenManager::IsCurrent<CustomLevelsScreen>(); }

}  // namespace

TEST_F(CustomLevelsTest, TilesStandNewestFirstWithTheNewLevelTileLast) {
    // The ticks 100, 300, 200 are given so that neither this order nor its reverse passes; 300,
    // 200, 100 is expected. The invalid level sits in the middle to show that validity marks a
    // tile but does not move it.
    App::CustomLevels() = {Made("Old", 100), Made("Newest", 300), Made("Middle", 200, false)};
    CustomLevelSelectPanel& panel = OpenList();
    const auto tiles = panel.Tiles();
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0]->Name(), "Newest");
    EXPECT_EQ(tiles[1]->Name(), "Middle");
    EXPECT_EQ(tiles[2]->Name(), "Old");
    EXPECT_TRUE(tiles[1]->ShowsInvalid());
    EXPECT_FALSE(tiles[0]->ShowsInvalid());
    // Tiles() leaves the new-level tile out, so it is reached through the parent that the level
    // tiles share.
    engine::Transform& content = tiles[0]->GetTransform().Parent()->Object().GetTransform();
    EXPECT_EQ(content.GetChild(content.ChildCount() - 1)->Object().Name(), "New Level");
}

TEST_F(CustomLevelsTest, AnEmptyListHoldsOnlyTheNewLevelTile) {
    App::CustomLevels().clear();
    CustomLevelSelectPanel& panel = OpenList();
    EXPECT_TRUE(panel.Tiles().empty());
    EXPECT_NE(engine::GameObject::Find("New Level"), nullptr);
}

TEST_F(CustomLevelsTest, NewLevelNamesAreCorrectedAndRefusedWhenEmptyOrTaken) {
    LevelStore store;
    // Only the name without the exclamation mark exists, so "Saw Jump!" is refused only if the
    // name is corrected before it is looked up.
    store.CheckLevelExist = [](const std::string& name) { return name == "Saw Jump"; };
    LevelStore::Install(store);
    CustomLevelSelectPanel& panel = OpenList();
    for (const char* refused : {"", "?!", "Saw Jump!"}) {
        // Cleared in each round, so that the null check speaks of this name and not of an earlier
        // one.
        App::CustomLevel.reset();
        panel.NewName(refused);
        EXPECT_EQ(App::CustomLevel, nullptr) << refused;
        EXPECT_FALSE(Loading::IsVisible()) << refused;
    }
    panel.NewName("My, first level!");
    ASSERT_NE(App::CustomLevel, nullptr);
    EXPECT_EQ(App::CustomLevel->Name.value_or(""), "My first level");
    EXPECT_TRUE(Loading::IsVisible()) << "the editor is being loaded";
}

TEST_F(CustomLevelsTest, DeletingALevelTakesItsFileRecordAndTile) {
    std::vector<std::string> deleted;
    LevelStore store;
    store.DeleteLevel = [&](const std::string& name) { deleted.push_back(name); };
    LevelStore::Install(store);
    apptest::Store::Init("player.gd", nullptr);
    apptest::Store::Save([](PlayerData& data) {
        // A record's key is "Custom" followed by the level's name. The second record shows that
        // the deletion takes one level's score and leaves the others.
        data.SetAndSaveLevelRecord("CustomSaw Jump", 1200);
        data.SetAndSaveLevelRecord("CustomKeep", 300);
    });
    App::CustomLevels() = {Made("Saw Jump", 200), Made("Keep", 100)};
    CustomLevelSelectPanel& panel = OpenList();
    ASSERT_EQ(panel.Tiles().size(), 2u);
    // "Saw Jump" has 200 ticks against 100, so the newest-first order puts it at index 0.
    panel.Tiles()[0]->RemoveLevel();
    Frames(2);
    // The tiles are asked for again, not kept from before, since the removal changes the list.
    ASSERT_EQ(panel.Tiles().size(), 1u);
    EXPECT_EQ(panel.Tiles()[0]->Name(), "Keep");
    ASSERT_EQ(App::CustomLevels().size(), 1u);
    EXPECT_EQ(App::CustomLevels()[0]->Name.value_or(""), "Keep");
    EXPECT_EQ(deleted, std::vector<std::string>{"Saw Jump"});
    EXPECT_EQ(apptest::Store::Cached()->GetLevelRecord("CustomSaw Jump"), 0);
    EXPECT_EQ(apptest::Store::Cached()->GetLevelRecord("CustomKeep"), 300);
}

TEST_F(CustomLevelsTest, BackReturnsToTheScreenTheListWasOpenedFrom) {
    struct Case {
        const char* from;
        std::function<void()> open;  // from the main screen to the screen the list opens from
        std::function<bool()> isFrom;
    };
    const Case cases[] = {
        {"the online levels", [] { ScreenManager::Show<OnlineLevelsScreen>(); }, OnOnlineLevels},
        {"the main screen", [] {}, OnMain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // The menu is loaded afresh for each case, so the second does not start from where the
        // first one ended.
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Menu"));
        ASSERT_TRUE(Settled(OnMain));
        c.open();
        ASSERT_TRUE(Settled(c.isFrom));
        ScreenManager::Show<CustomLevelsScreen>();
        ASSERT_TRUE(Settled(OnCustomLevels));
        Tap(ButtonNamed("Back"));
        EXPECT_TRUE(Settled(c.isFrom)) << "the back button leads where the list was opened from";
        if (OnMain()) continue;
        // The shared button is the screen's own again: the online levels go back to the main screen.
        Tap(ButtonNamed("Back"));
        EXPECT_TRUE(Settled(OnMain));
    }
}

}  // namespace editortest
