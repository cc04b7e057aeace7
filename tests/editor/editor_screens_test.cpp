// Pictures of the editor with a built level, its panels and the gizmo, and of the custom
// level list: FLING_MENU_SCREENSHOTS=folder FLING_MENU_SIZE=1920x1080 writes them. Without
// the variables the same steps run and check what the pictures would show.

#include <gtest/gtest.h>

#include "app/app.h"
#include "editor/list/custom_levels_screen.h"
#include "foundation/custom_level/custom_level.h"
#include "tests/editor/editor_fixture.h"

namespace editortest {
namespace {

struct Placed {
    const char* name;
    glm::vec3 position;
    float angle;
    glm::vec2 scale;
};

/// A small course: a launch ramp, a gap with a saw, a fan, a pendulum and a bouncer.
const Placed Course[] = {
    {"Block", {3, 1.5f, 0}, 0, {8, 1.5f}},         {"Ramp", {9, 2.75f, 0}, 0, {4, 1}},
    {"Saw", {13.5f, 1.2f, 0}, 0, {1, 1}},          {"Block", {19, 0.25f, 0}, 0, {6, 1.5f}},
    {"Pendulum", {19, 8.5f, 0}, 0, {1, 1}},        {"Fan", {23, 1, 0}, 0, {1, 1}},
    {"Bouncer", {27, 0.4f, 0}, 0, {1, 1}},         {"TNT", {31, 1.5f, 0}, 0, {1, 1}},
    {"Stairs", {35, 0.5f, 0}, 0, {5, 4}},          {"Ball", {6, 3.5f, 0}, 0, {1.5f, 1.5f}},
    {"Plank", {14, 4.5f, 0}, -15, {5, 1.2f}},      {"Arrows", {30, 10, 0}, 0, {1, 1}},
};

}  // namespace

TEST_F(EditorTest, ScreensOfTheEditor) {
    LevelStore store;
    store.SaveLevel = [](const CustomLevel&) { return true; };
    LevelStore::Install(store);
    LevelEditor& editor = Open();
    for (const Placed& p : Course) {
        LevelItem* item = editor.AddLevelItem(p.name);
        ASSERT_NE(item, nullptr) << p.name;
        const glm::vec3 scale = p.scale == glm::vec2(1.0f) ? item->GetTransform().LocalScale()
                                                           : glm::vec3(p.scale.x, p.scale.y, 1.0f);
        item->SetItem(p.position, {0, 0, p.angle}, scale, item->CurrentSpeed());
    }
    editor.ZorblingZone()->SetItem({-1.0f, 3.5f, 0.1f}, {0, 0, 0}, {1, 1, 1}, 0);
    Camera().GetTransform().SetPosition({13, 4, -10});
    Frames(10);
    for (LevelItem* item : editor.LevelItems()) EXPECT_FALSE(item->IsIntersected()) << item->Name();
    EXPECT_FALSE(editor.ZorblingZone()->IsIntersected());

    // A ramp selected: the gizmo over it and the properties panel.
    TapAt(ScreenOf(editor.LevelItems()[1]->GetTransform().Position() + glm::vec3(1.2f, -0.2f, 0)));
    ASSERT_EQ(editor.Selected(), editor.LevelItems()[1]);
    Frames(20);
    Shot("editor-build");
    // The saw: its speed on the slider.
    TapAt(ScreenOf(*editor.LevelItems()[2]));
    ASSERT_EQ(editor.Selected(), editor.LevelItems()[2]);
    Frames(20);
    Shot("editor-saw");
    // The plank, turned: the gizmo turns with it.
    TapAt(ScreenOf(*editor.LevelItems()[10]));
    ASSERT_EQ(editor.Selected(), editor.LevelItems()[10]);
    Frames(20);
    Shot("editor-turned");
    // An overlap shows its warning.
    editor.LevelItems()[9]->GetTransform().SetPosition({9, 2.5f, 0});
    Frames(6);
    EXPECT_TRUE(editor.LevelItems()[9]->IsIntersected());
    Shot("editor-overlap");
    editor.LevelItems()[9]->GetTransform().SetPosition({6, 3.5f, 0});
    Frames(6);
    editor.ToggleOptions();
    Frames(40);
    Shot("editor-options");
    First<LevelEditorOptionsPanel>().Rename("Saw Jump");
    editor.OnSaveLevelClicked();
    EXPECT_EQ(App::CustomLevels()[0]->Name.value_or(""), "Saw Jump");
    ASSERT_EQ(App::CustomLevels().size(), 1u);
}

TEST_F(EditorTest, ScreensOfTheCustomLevelList) {
    LevelStore store;
    store.SaveLevel = [](const CustomLevel&) { return true; };
    LevelStore::Install(store);
    // Three levels made in the editor, each saved with its thumbnail.
    const char* names[] = {"Saw Jump", "MyLevels", "Broken"};
    for (int n = 0; n < 3; ++n) {
        App::CustomLevel = std::make_shared<CustomLevel>(names[n]);
        LevelEditor& editor = Open();
        for (int i = 0; i <= n * 4 && i < static_cast<int>(std::size(Course)); ++i) {
            LevelItem* item = editor.AddLevelItem(Course[i].name);
            const glm::vec2 s = Course[i].scale;
            item->SetItem(Course[i].position, {0, 0, Course[i].angle},
                          s == glm::vec2(1.0f) ? item->GetTransform().LocalScale() : glm::vec3(s.x, s.y, 1.0f),
                          item->CurrentSpeed());
        }
        if (n == 2) editor.AddLevelItem("Block")->SetItem({3.5f, 2, 0}, {0, 0, 20}, {3, 2, 1}, 0);
        Frames(6);
        editor.OnSaveLevelClicked();
    }
    ASSERT_EQ(App::CustomLevels().size(), 3u);
    EXPECT_FALSE(App::CustomLevels()[2]->IsValid) << "the last one overlaps";

    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("CustomLevels"));
    Frames(10);
    CustomLevelSelectPanel* panel = Find<CustomLevelSelectPanel>();
    ASSERT_NE(panel, nullptr);
    const auto tiles = panel->Tiles();
    ASSERT_EQ(tiles.size(), 3u);
    // Newest first; a level named like a text key keeps its own name.
    EXPECT_EQ(tiles[0]->Name(), "Broken");
    EXPECT_EQ(tiles[1]->Text(), "MYLEVELS");
    EXPECT_TRUE(tiles[0]->ShowsInvalid());
    EXPECT_FALSE(tiles[0]->Button()->Interactable) << "an invalid level cannot be played";
    EXPECT_TRUE(tiles[1]->Button()->Interactable);
    Shot("custom-levels");
}

}  // namespace editortest
