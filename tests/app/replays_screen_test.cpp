// The menu's replay list as a player meets it: saved replays listed oldest first with
// their descriptions, a damaged one marked and deletable, rename and delete changing
// the files and the list, and a tap opening the viewer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/main_menu.h"
#include "app/main_screen.h"
#include "app/replays_screen.h"
#include "engine/base/files.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/ui/text_label.h"
#include "foundation/flingout/flingout_data.h"
#include "replay/replay.h"
#include "foundation/game_data/save_worker.h"
#include "replay/replay_manager.h"
#include "replay/viewer/replay_scene.h"
#include "app/loading.h"
#include "tests/app/hosted_fixture.h"
#include "tests/replay/timed_run_record.h"
#include "ui/dialogs/message_box.h"
#include "ui/screens/screen_manager.h"
#include "ui/widgets/my_button.h"

namespace {

class ReplayListTest : public apptest::HostedTest {
protected:
    void SetUp() override {
        HostedTest::SetUp();
        MainMenu::ResetFirstTime();
    }
    /// Saves a one-curve replay with a run record of the given set-up and time.
    static void Save(const std::string& name, std::int64_t ticks, const std::string& level, const std::string& vehicle,
                     std::int32_t score) {
        replaytest::TimedRunRecord record;
        record.Time.Ticks = ticks;
        record.LevelName = level;
        record.VehicleName = vehicle;
        record.PropNames = {};
        record.Score = score;
        Replay replay(nullptr);
        auto curve = std::make_shared<ReplayCurve>("Doll/spine1", ReplayComponentKind::Transform, "localPosition.x",
                                                   [] { return 1.0f; });
        curve->AddKey(0);
        replay.Curves().push_back(curve);
        const FlingoutData data = record.Make();
        ASSERT_TRUE(ReplayManager::SaveReplay(name, replay, &data));
        SaveWorker::WaitIdle();  // on disk before a test writes beside it by hand
    }
    ReplaysScreen* OpenList() {
        EXPECT_TRUE(engine::SceneManager::LoadSceneNow("Menu"));
        Until([] { return MainMenu::Instance() != nullptr && !ScreenManager::IsShowing(); }, 5.0);
        Frames(30);
        MainScreen* main = ScreenManager::Get<MainScreen>();
        if (!main) return nullptr;
        Tap(main->_replaysButton.Get());
        Frames(2);
        Until([] { return !ScreenManager::IsShowing(); }, 2.0);
        Frames(30);
        return ScreenManager::IsCurrent<ReplaysScreen>() ? ScreenManager::Get<ReplaysScreen>() : nullptr;
    }
    static std::vector<ReplayScrollElement*> Tiles(ReplaysScreen& screen) {
        std::vector<ReplayScrollElement*> tiles;
        for (const auto& tile : screen._replaySelectPanel->Elements())
            if (tile && !tile->IsDestroying()) tiles.push_back(tile.Get());
        return tiles;
    }
    // Presses the shown dialog's button `name` once the dialog stands open: a dialog
    // queued behind one that is still sliding away opens a little later.
    void PressDialog(const std::string& name) {
        for (int frame = 0; frame < 180; ++frame) {
            for (engine::GameObject* root : engine::World::Get().Roots()) {
                if (!root->GetComponent<MessageBox>()) continue;
                for (MyButton* button : root->GetComponentsInChildren<MyButton>()) {
                    if (button->Owner().Name() == name && button->Owner().ActiveInHierarchy()) {
                        Frames(30);  // its show slide ends
                        Tap(button);
                        Frames(30);
                        return;
                    }
                }
            }
            Frames(1);
        }
        ADD_FAILURE() << "no dialog with a button '" << name << "' opened";
    }
    static std::vector<std::string> ListedNames() {
        std::vector<std::string> names;
        for (const auto& [name, data] : App::ReplaysData()) names.push_back(name);
        return names;
    }
};

TEST_F(ReplayListTest, ListsEverySavedReplayOldestFirstAndMarksTheDamagedOne) {
    Save("Late run", 300, "Saws", "Bike", 120);
    Save("Early run", 100, "CustomMy Hill", "", 50);
    Save("Broken", 200, "Saws", "", 1);
    engine::Files::WriteText("Broken.add", "not a run record");
    engine::Files::WriteText("Lone.rpl", "a replay without its run record");
    ReplaysScreen* screen = OpenList();
    ASSERT_NE(screen, nullptr) << "the main screen's replays button opens the list";
    const auto tiles = Tiles(*screen);
    ASSERT_EQ(tiles.size(), 3u) << "a lone replay file is no saved replay";
    struct Row {
        const char* name;
        const char* description;
    } rows[] = {{"Early run", "Level: My Hill\nScore: 50"},
                {"Late run", "Level: Saws\nVehicle: Bike\nScore: 120"},
                {"Broken", "Damaged: the run record cannot be read"}};
    for (size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(tiles[i]->_nameText->Text, rows[i].name);
        EXPECT_EQ(tiles[i]->_descText->Text, rows[i].description);
    }
    EXPECT_FALSE(screen->_replaySelectPanel->_emptyText->ActiveSelf());
    Shot("app-replays");

    // The damaged replay cannot be watched, and says so; the list stays.
    Tap(tiles[2]);
    EXPECT_TRUE(ScreenManager::IsCurrent<ReplaysScreen>());
    EXPECT_EQ(App::Replay, nullptr);
}

TEST_F(ReplayListTest, TheDeleteConfirmationDeletesBothFilesTheEntryAndTheTile) {
    Save("Keep", 100, "Saws", "", 10);
    Save("Gone", 200, "Saws", "", 20);
    Save("Broken", 300, "Saws", "", 30);
    engine::Files::WriteText("Broken.add", "damaged");
    ReplaysScreen* screen = OpenList();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(Tiles(*screen).size(), 3u);

    Tap(Tiles(*screen)[1]->_removeButton.Get());
    Frames(30);
    PressDialog("Cancel");
    EXPECT_TRUE(ReplayManager::CheckReplayExist("Gone")) << "cancel changes nothing";
    EXPECT_EQ(Tiles(*screen).size(), 3u);

    for (const char* name : {"Gone", "Broken"}) {
        SCOPED_TRACE(name);
        ReplayScrollElement* tile = nullptr;
        for (ReplayScrollElement* t : Tiles(*screen))
            if (t->ReplayName() == name) tile = t;
        ASSERT_NE(tile, nullptr);
        Tap(tile->_removeButton.Get());
        Frames(30);
        PressDialog("Ok");
        EXPECT_FALSE(ReplayManager::CheckReplayExist(name));
        EXPECT_FALSE(ReplayManager::CheckReplayAdditionalDataExist(name));
    }
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Keep"});
    ASSERT_EQ(Tiles(*screen).size(), 1u);
    EXPECT_EQ(Tiles(*screen)[0]->ReplayName(), "Keep");
    EXPECT_TRUE(ReplayManager::CheckReplayExist("Keep"));
}

TEST_F(ReplayListTest, RenameMovesTheFilesAndRenamesTheEntry) {
    Save("Old name", 100, "Saws", "", 10);
    Save("Taken", 200, "Saws", "", 20);
    ReplaysScreen* screen = OpenList();
    ASSERT_NE(screen, nullptr);
    ReplayScrollElement* tile = Tiles(*screen)[0];
    ASSERT_EQ(tile->ReplayName(), "Old name");

    EXPECT_FALSE(tile->RenameNow("?!")) << "a name without a letter or digit";
    EXPECT_FALSE(tile->RenameNow("Taken!")) << "the name of another saved replay";
    EXPECT_TRUE(ReplayManager::CheckReplayExist("Old name"));

    ASSERT_TRUE(tile->RenameNow("Мой забег #2"));
    EXPECT_TRUE(ReplayManager::CheckReplayExist("Мой забег 2"));
    EXPECT_TRUE(ReplayManager::CheckReplayAdditionalDataExist("Мой забег 2"));
    EXPECT_FALSE(ReplayManager::CheckReplayExist("Old name"));
    EXPECT_FALSE(ReplayManager::CheckReplayAdditionalDataExist("Old name"));
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Мой забег #2", "Taken"}));
    EXPECT_EQ(tile->_nameText->Text, "Мой забег #2");
    EXPECT_EQ(ReplayManager::LoadReplayAdditionalData("Мой забег 2")->Score(), 10) << "the record moved with it";
}

TEST_F(ReplayListTest, TappingATileOpensTheViewerAndItsExitLeadsBackToTheMenu) {
    Save("Watch me", 100, "Saws", "", 10);
    ReplaysScreen* screen = OpenList();
    ASSERT_NE(screen, nullptr);
    Tap(Tiles(*screen)[0]);
    ASSERT_TRUE(Until([] { return engine::SceneManager::ActiveScene() == "Replay"; }, 5.0));
    EXPECT_TRUE(App::ReplayFromMenu);
    ASSERT_NE(App::Replay, nullptr);
    EXPECT_EQ(App::Replay->Curves().size(), 1u);
    ASSERT_NE(App::ReplayData, nullptr);
    EXPECT_EQ(App::ReplayData->Score(), 10);

    ASSERT_TRUE(Until([] { return ReplayScene::Instanse() && !Loading::IsVisible(); }, 5.0));
    Frames(90);  // the controls slide in
    Tap(ReplayScene::Instanse()->_exitButton.Get());
    EXPECT_TRUE(Until([] { return engine::SceneManager::ActiveScene() == "Menu"; }, 5.0));
    EXPECT_FALSE(App::ReplayFromMenu) << "the viewer's hand-over is cleared when it goes";
}

TEST_F(ReplayListTest, TilesOutOfViewSwitchTheirContentOff) {
    for (int i = 0; i < 8; ++i) Save("Run " + std::to_string(i), 100 + i, "Saws", "", i);
    ReplaysScreen* screen = OpenList();
    ASSERT_NE(screen, nullptr);
    const auto tiles = Tiles(*screen);
    ASSERT_EQ(tiles.size(), 8u);
    EXPECT_TRUE(tiles.front()->_content->ActiveSelf());
    EXPECT_FALSE(tiles.back()->_content->ActiveSelf()) << "eight cards do not fit one screen";
}

TEST_F(ReplayListTest, NoSavedReplayShowsTheEmptyNote) {
    ReplaysScreen* screen = OpenList();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(Tiles(*screen).empty());
    EXPECT_TRUE(screen->_replaySelectPanel->_emptyText->ActiveSelf());
    Shot("app-replays-empty");
}

}  // namespace
