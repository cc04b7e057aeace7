// One custom level from start to end through the real level files of a fresh data
// folder, with the services the program installs at start-up: built and checked in the
// editor, saved with its thumbnail, played in the run scene, edited again from the run,
// read back at the next start, listed in the menu, renamed and deleted.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/app.h"
#include "app/loading.h"
#include "app/main_screen.h"
#include "editor/editor_services.h"
#include "editor/items/level_item_icon.h"
#include "editor/list/custom_levels_screen.h"
#include "editor/storage/custom_levels_manager.h"
#include "engine/base/files.h"
#include "engine/render/image.h"
#include "foundation/custom_level/custom_level.h"
#include "foundation/custom_level/level_item_palette.h"
#include "gameplay/level/custom_level_load.h"
#include "gameplay/level/level.h"
#include "gameplay/run/game.h"
#include "gameplay/run/run_host.h"
#include "ui/screens/screen_manager.h"
#include "tests/editor/editor_fixture.h"

namespace editortest {
namespace {

class CustomLevelJourneyTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        App::StartupHooks hooks;
        InstallEditorServices(hooks);
        App::SetStartupHooks(std::move(hooks));
    }
    void TearDown() override {
        App::SetStartupHooks({});
        LevelItemPalette::Install({});
        SetCustomLevelItemSpeed({});
        EditorTest::TearDown();
    }

    std::filesystem::path LevelFile(const std::string& name) {
        return std::filesystem::path(engine::Files::DataFolder()) / "CustomLevels" / (name + ".lvl");
    }
    /// Waits for the scene change the loading overlay runs.
    void WaitForScene(const std::string& name) {
        ASSERT_TRUE(Until([&] { return engine::SceneManager::ActiveScene() == name && !Loading::IsVisible(); }, 5.0))
            << "still in " << engine::SceneManager::ActiveScene();
        Frames(3);
    }
    void TapIcon(const std::string& name) {
        for (engine::Component* c : engine::World::Get().Registry())
            if (auto* icon = dynamic_cast<LevelItemIcon*>(c); icon && icon->Name() == name) return Tap(icon);
        FAIL() << "no icon " << name;
    }
    void TapButton(const std::string& name) {
        MyButton* button = ButtonNamed(name);
        ASSERT_NE(button, nullptr) << name;
        Tap(button);
    }
    /// Opens the menu on the list of the player's levels.
    void OpenList() {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Menu"));
        // The player comes from another screen of the menu (the online levels' editor button).
        ASSERT_TRUE(Until([] { return ScreenManager::IsCurrent<MainScreen>() && !ScreenManager::IsShowing(); }, 5.0));
        ScreenManager::Show<CustomLevelsScreen>();
        Frames(60);
        ASSERT_TRUE(ScreenManager::IsCurrent<CustomLevelsScreen>());
    }
    /// Opens the options panel and waits for it to stand.
    void OpenOptions() {
        if (!First<LevelEditorOptionsPanel>().IsShown()) TapButton("Options Button");
        Frames(30);
    }
};

}  // namespace

TEST_F(CustomLevelJourneyTest, BuildSavePlayEditListRenameAndDelete) {
    LevelEditor* editor = &Open();

    // Built from the palette: a block, a ramp and a saw, each placed at the camera centre
    // and dragged aside; the ramp turned in its steps, the block widened.
    TapIcon("Block");
    LevelItem& block = *editor->Selected();
    Drag(ScreenOf(block), ScreenOf(block.GetTransform().Position() + glm::vec3(4, -2, 0)));
    TapIcon("Ramp");
    LevelItem& ramp = *editor->Selected();
    Drag(ScreenOf(ramp), ScreenOf(ramp.GetTransform().Position() + glm::vec3(12, -2, 0)));
    ramp.SetItem(ramp.GetTransform().Position(), {0, 0, 52}, ramp.GetTransform().LocalScale(), 0);
    Frames(1);
    TapButton("Rotate Snap");
    EXPECT_NEAR(SelectedItemPanel::ZAngle(ramp), 45.0f, 1e-3f) << "the snap turns to the nearest 15 degrees";
    TapAt(ScreenOf(block));
    ASSERT_EQ(editor->Selected(), &block);
    const float widthBefore = block.GetTransform().LocalScale().x;
    const glm::vec2 handle = ScreenOf(*ButtonNamed("Scale Right"));
    Drag(handle, handle + glm::vec2(1.0f / Camera().Camera()->UnitsPerPixel(), 0.0f));
    EXPECT_NEAR(block.GetTransform().LocalScale().x, widthBefore + 1.0f, 0.05f);
    // The saw's icon is further down the palette than the screen shows.
    LevelItem& saw = *editor->AddLevelItem("Saw");
    Frames(1);
    Drag(ScreenOf(saw), ScreenOf(saw.GetTransform().Position() + glm::vec3(8, 3, 0)));
    First<LevelEditorItemPropertiesPanel>().Slider()->SetValue(-6.0f);

    // A clone lands on its original: the level is refused until it goes again.
    ASSERT_EQ(editor->Selected(), &saw);
    TapButton("Clone");
    ASSERT_EQ(editor->LevelItems().size(), 4u);
    Frames(4);
    EXPECT_TRUE(saw.IsIntersected()) << "the overlap is shown on the item";
    OpenOptions();
    EXPECT_FALSE(App::CustomLevel->IsValid);
    EXPECT_FALSE(First<LevelEditorOptionsPanel>().CanPlay()) << "an overlapping level cannot be played";
    TapButton("Options Button");
    Frames(30);
    TapAt(ScreenOf(editor->LevelItems()[3]->GetTransform().Position() + glm::vec3(0.6f, 0.6f, 0)));
    ASSERT_EQ(editor->Selected(), editor->LevelItems()[3]);
    TapButton("Delete");
    Frames(4);
    ASSERT_EQ(editor->LevelItems().size(), 3u);
    EXPECT_FALSE(saw.IsIntersected());

    // Named, then played: the play button saves the file with its thumbnail first.
    OpenOptions();
    ASSERT_TRUE(First<LevelEditorOptionsPanel>().CanPlay());
    First<LevelEditorOptionsPanel>().Rename("Saw Hill");
    TapButton("Play");
    WaitForScene("Game");
    ASSERT_TRUE(std::filesystem::exists(LevelFile("Saw Hill")));
    const std::shared_ptr<CustomLevel> stored = CustomLevelsManager::LoadLevel("Saw Hill");
    ASSERT_NE(stored, nullptr);
    ASSERT_TRUE(stored->Image.has_value());
    const engine::Image thumbnail = engine::Image::DecodePng(*stored->Image);
    EXPECT_EQ(thumbnail.Width(), 240);
    EXPECT_EQ(thumbnail.Height(), 180);
    ASSERT_EQ(stored->LevelItemsInfo->size(), 3u);
    EXPECT_TRUE(stored->IsValid);
    EXPECT_EQ(stored->LevelItemsInfo->at(2)->Speed, -6);

    // The run builds the saved level, the saw turning as set in the editor.
    Game* game = Game::Instanse();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->GetLevel(), nullptr);
    EXPECT_EQ(game->GetLevel()->Owner().Name(), "CustomSaw Hill");
    LevelItem* sawInRun = nullptr;
    for (engine::Component* c : engine::World::Get().Registry())
        if (auto* item = dynamic_cast<LevelItem*>(c); item && item->Name() == "Saw") sawInRun = item;
    EXPECT_EQ(sawInRun, nullptr) << "only the items' content stays in the run";
    EXPECT_TRUE(RunRequest::Pending().IsOwnCustom()) << "the end screen offers the editor";
    if (WantsShots()) {
        Frames(90);
        Shot("custom-level-play");
    }

    // Back to the editor from the run: the same level, its items where they were saved.
    RunHost::Get().ToEditor();
    WaitForScene("LevelEditor");
    editor = Find<LevelEditor>();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->LevelItems().size(), 3u);
    EXPECT_EQ(editor->LevelItems()[2]->CurrentSpeed(), -6);
    EXPECT_NEAR(SelectedItemPanel::ZAngle(*editor->LevelItems()[1]), 45.0f, 1e-3f);
    editor->LevelItems()[0]->GetTransform().SetPosition({2, -3, 0});
    OpenOptions();
    TapButton("Exit");
    Frames(30);
    TapButton("Ok");
    WaitForScene("Menu");

    // The next start reads the level back from its file and the menu lists it.
    Restart();
    App::Init();
    ASSERT_EQ(App::CustomLevels().size(), 1u);
    EXPECT_EQ(App::CustomLevels()[0]->Name.value_or(""), "Saw Hill");
    EXPECT_FLOAT_EQ(App::CustomLevels()[0]->LevelItemsInfo->at(0)->Position->X, 2.0f) << "the edit was saved";
    OpenList();
    CustomLevelSelectPanel* list = Find<CustomLevelSelectPanel>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Tiles().size(), 1u);
    EXPECT_EQ(list->Tiles()[0]->Name(), "Saw Hill");
    Shot("custom-levels-menu");

    // Renamed in the editor opened from its tile: one file, under the new name.
    list->Tiles()[0]->Edit();
    WaitForScene("LevelEditor");
    editor = Find<LevelEditor>();
    OpenOptions();
    First<LevelEditorOptionsPanel>().Rename("Saw Valley");
    editor->OnSaveLevelClicked();
    EXPECT_FALSE(std::filesystem::exists(LevelFile("Saw Hill")));
    EXPECT_TRUE(std::filesystem::exists(LevelFile("Saw Valley")));
    ASSERT_EQ(App::CustomLevels().size(), 1u);

    // Deleted from the list: its file and tile go.
    OpenList();
    list = Find<CustomLevelSelectPanel>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Tiles().size(), 1u);
    EXPECT_EQ(list->Tiles()[0]->Name(), "Saw Valley");
    list->Tiles()[0]->AskDelete();
    Frames(30);
    TapButton("Ok");
    Frames(3);
    EXPECT_TRUE(list->Tiles().empty());
    EXPECT_FALSE(std::filesystem::exists(LevelFile("Saw Valley")));
    EXPECT_TRUE(App::CustomLevels().empty());
}

}  // namespace editortest
