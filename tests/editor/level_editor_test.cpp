// The level editor driven as a player would: taps on the palette, drags of the gizmo,
// the properties and options panels, and what the level record says afterwards.

#include <gtest/gtest.h>

#include <cmath>

#include "app/app.h"
#include "editor/items/level_item_icon.h"
#include "engine/render/image.h"
#include "foundation/custom_level/custom_level.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/log_capture.h"

namespace editortest {
namespace {

// Drives the editor scene with injected pointer input and direct calls, then reads back the items,
// the camera, the panels and the level record. A LevelStore callback or a prepared
// App::CustomLevel is set before Open, because the scene takes up its level while loading. Screen
// positions are worked out from world positions shortly before use, since panning, moving and
// scaling shift them. Frames are run between steps so that overlaps, panels and selection catch up
// before they are checked.
LevelItemIcon* Icon(const std::string& name) {
    for (engine::Component* c : engine::World::Get().Registry())
        if (auto* icon = dynamic_cast<LevelItemIcon*>(c); icon && icon->Name() == name) return icon;
    return nullptr;
}




// Compares x and y only. The depth is left out on purpose of the check, so an item can be compared
// with the camera, which stands at another z.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

}  // namespace

TEST_F(EditorTest, NewLevelOpensWithTheWholePaletteInOrder) {
    LevelEditor& editor = Open();
    ASSERT_NE(App::CustomLevel, nullptr);
    EXPECT_EQ(App::CustomLevel->Name.value_or(""), "CustomLevel");
    const auto& names = editor.CatalogueNames();
    // These names are a required part of the catalogue, which may hold more. Of the order, only
    // the first place is checked.
    for (const char* needed : {"Block", "Ramp", "Wedge", "Ball", "Plank", "Fan", "Piston", "Pendulum", "Saw", "Arrows",
                               "Bow Turret", "Bomb", "TNT", "Bouncer", "Spawner", "Speed Boost", "Wind"})
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
    EXPECT_EQ(names.front(), "Block");
    // Every item has its icon and a localised name in the palette.
    for (const std::string& name : names) {
        LevelItemIcon* icon = Icon(name);
        ASSERT_NE(icon, nullptr) << name;
        EXPECT_FALSE(icon->Label().empty()) << name;
    }
    EXPECT_EQ(editor.Selected(), nullptr);
    // Gizmo() also finds inactive objects, so the gizmo can be examined while it is hidden.
    EXPECT_FALSE(Gizmo().Owner().ActiveSelf());
}

// One long run in which each step works on what the last one left behind, so steps cannot be moved
// or dropped alone: the clone copies the scaled block, and the validity checks need the overlap
// that the clone causes.
TEST_F(EditorTest, BuildMoveRotateScaleCloneDeleteAndValidity) {
    enginetest::LogCapture log;
    LevelEditor& editor = Open();

    // A tap on the palette places a block at the camera centre and selects it.
    LevelItemIcon* blockIcon = Icon("Block");
    ASSERT_NE(blockIcon, nullptr);
    Tap(blockIcon);
    ASSERT_EQ(editor.LevelItems().size(), 1u);
    LevelItem& block = *editor.LevelItems()[0];
    EXPECT_EQ(editor.Selected(), &block);
    const glm::vec3 camera = Camera().GetTransform().Position();
    ExpectNear(block.GetTransform().Position(), camera, 1e-3f, "placed at the camera centre");
    EXPECT_TRUE(Gizmo().Owner().ActiveSelf());
    EXPECT_TRUE(First<LevelEditorItemPropertiesPanel>().Owner().ActiveSelf());
    EXPECT_FALSE(First<LevelEditorItemPropertiesPanel>().Slider()->Owner().ActiveSelf()) << "a block has no speed";

    // Dragging the gizmo moves the item by the pointer's world travel.
    const glm::vec3 start = block.GetTransform().Position();
    const glm::vec3 target = start + glm::vec3(3.0f, -2.0f, 0.0f);
    Drag(ScreenOf(block), ScreenOf(target), 10);
    ExpectNear(block.GetTransform().Position(), target, 0.05f, "moved");
    ExpectNear(Camera().GetTransform().Position(), camera, 1e-4f, "a drag on the gizmo does not pan");

    // The snapping handle turns 37 degrees to 30 at the press, without a move.
    block.SetItem(block.GetTransform().Position(), {0, 0, 37}, block.GetTransform().LocalScale(), 0);
    Frames(1);
    MyButton* snap = ButtonNamed("Rotate Snap");
    ASSERT_NE(snap, nullptr);
    TapAt(ScreenOf(*snap));
    EXPECT_NEAR(SelectedItemPanel::ZAngle(block), 30.0f, 1e-3f);
    // Turned back to 0 because the scaling step expects the right handle to lie along the world's
    // x axis.
    block.SetItem(block.GetTransform().Position(), {0, 0, 0}, block.GetTransform().LocalScale(), 0);
    Frames(1);

    // The right handle: 2 units of travel add 2 to the width and move the centre by 1.
    const glm::vec3 before = block.GetTransform().Position();
    const glm::vec3 scaleBefore = block.GetTransform().LocalScale();
    MyButton* right = ButtonNamed("Scale Right");
    ASSERT_NE(right, nullptr);
    const glm::vec2 handle = ScreenOf(*right);
    // The inverse turns world units into pixels: at 0.02 units per pixel, for example, it is 50,
    // and 2 units of travel become 100 pixels.
    const float pixelsPerUnit = 1.0f / Camera().Camera()->UnitsPerPixel();
    Drag(handle, handle + glm::vec2(2.0f * pixelsPerUnit, 0.0f), 10);
    EXPECT_NEAR(block.GetTransform().LocalScale().x, scaleBefore.x + 2.0f, 0.05f);
    EXPECT_NEAR(block.GetTransform().LocalScale().y, scaleBefore.y, 1e-4f);
    // The left edge stays where it was: the centre moves by 1 and half the width grows by 1, so
    // the right edge moves by 1 + 1 = 2 and the left one by 1 - 1 = 0.
    ExpectNear(block.GetTransform().Position(), before + glm::vec3(1.0f, 0.0f, 0.0f), 0.05f, "scaled toward the handle");

    // Clone: one unit right of and above, same turn and scale, selected; it overlaps.
    MyButton* clone = ButtonNamed("Clone");
    ASSERT_NE(clone, nullptr);
    Tap(clone);
    ASSERT_EQ(editor.LevelItems().size(), 2u);
    LevelItem& copy = *editor.LevelItems()[1];
    EXPECT_EQ(editor.Selected(), &copy);
    ExpectNear(copy.GetTransform().Position(), block.GetTransform().Position() + glm::vec3(1, 1, 0), 1e-3f, "clone");
    EXPECT_NEAR(copy.GetTransform().LocalScale().x, block.GetTransform().LocalScale().x, 1e-4f);
    // The overlap is read a few frames after the clone appears, not at once.
    Frames(4);
    EXPECT_TRUE(block.IsIntersected());
    EXPECT_TRUE(copy.IsIntersected());

    // The options panel captures the items: the overlap makes the level invalid and play unusable.
    MyButton* optionsButton = ButtonNamed("Options Button");
    ASSERT_NE(optionsButton, nullptr);
    Tap(optionsButton);
    Frames(30);
    EXPECT_TRUE(First<LevelEditorOptionsPanel>().IsShown());
    EXPECT_FALSE(App::CustomLevel->IsValid);
    EXPECT_EQ(App::CustomLevel->LevelItemsInfo->size(), 2u) << "an invalid level still holds every item";
    EXPECT_FALSE(First<LevelEditorOptionsPanel>().CanPlay());
    EXPECT_EQ(editor.Selected(), nullptr) << "opening the options clears the selection";
    Tap(optionsButton);
    Frames(30);
    EXPECT_FALSE(First<LevelEditorOptionsPanel>().IsShown());

    // Select the clone again with a tap on it, then delete it: the block is free again.
    TapAt(ScreenOf(copy.GetTransform().Position() + glm::vec3(0.6f, 0.5f, 0.0f)));
    ASSERT_EQ(editor.Selected(), &copy);
    MyButton* remove = ButtonNamed("Delete");
    ASSERT_NE(remove, nullptr);
    // After this tap `copy` refers to a deleted item, so only `block` is used from here on.
    Tap(remove);
    Frames(3);
    ASSERT_EQ(editor.LevelItems().size(), 1u);
    EXPECT_EQ(editor.Selected(), nullptr);
    EXPECT_FALSE(block.IsIntersected()) << "a deleted item's overlap ends";
    // The record is brought up to date when the options open, so they are opened again before
    // IsValid is read.
    Tap(optionsButton);
    Frames(30);
    EXPECT_TRUE(App::CustomLevel->IsValid);
    EXPECT_TRUE(First<LevelEditorOptionsPanel>().CanPlay());
}

TEST_F(EditorTest, TapOnFreeSpaceUnselectsAndADragPansWithoutSelecting) {
    LevelEditor& editor = Open();
    LevelItem* ball = editor.AddLevelItem("Ball");
    ASSERT_NE(ball, nullptr);
    Frames(1);
    // Adding an item from code selects it too, which gives the tap below a selection to clear.
    ASSERT_EQ(editor.Selected(), ball);
    const glm::vec3 camera = Camera().GetTransform().Position();
    // This point has to miss the ball, or the tap would select it and not clear the selection.
    const glm::vec2 free = ScreenOf(camera + glm::vec3(-6.0f, -6.0f, 0.0f));
    TapAt(free);
    EXPECT_EQ(editor.Selected(), nullptr);
    EXPECT_EQ(Camera().GetTransform().Position(), camera) << "a tap does not pan";
    // A drag of 200 pixels pans the view so the level point follows the finger.
    const float unitsPerPixel = Camera().Camera()->UnitsPerPixel();
    Drag(free, free + glm::vec2(200.0f, 0.0f), 10);
    // The camera moves against the finger: 200 pixels to the right lower its x by 200 *
    // unitsPerPixel.
    EXPECT_NEAR(Camera().GetTransform().Position().x, camera.x - 200.0f * unitsPerPixel, 0.05f);
    // A drag that starts on the ball pans and does not select it.
    Drag(ScreenOf(*ball), ScreenOf(*ball) + glm::vec2(60.0f, 0.0f), 6);
    EXPECT_EQ(editor.Selected(), nullptr);
    // The 4 pixels here and the 60 above lie on either side of the 10-pixel limit between a tap
    // and a drag.
    Drag(ScreenOf(*ball), ScreenOf(*ball) + glm::vec2(4.0f, 0.0f), 2);
    EXPECT_EQ(editor.Selected(), ball) << "a press that travels 10 pixels or less is a tap";
}

TEST_F(EditorTest, SpeedSliderDrivesTheItemWithinItsRange) {
    LevelEditor& editor = Open();
    LevelItem* saw = editor.AddLevelItem("Saw");
    ASSERT_NE(saw, nullptr);
    Frames(1);
    engine::Slider* slider = First<LevelEditorItemPropertiesPanel>().Slider();
    ASSERT_TRUE(slider->Owner().ActiveInHierarchy());
    // The range is the same on both sides of zero, so a speed may be negative.
    EXPECT_FLOAT_EQ(slider->MinValue, -saw->MaxSpeed());
    EXPECT_FLOAT_EQ(slider->MaxValue, saw->MaxSpeed());
    struct Case {
        float value;
        int speed;
    };
    // A fraction is cut toward zero, not rounded or floored: 4.7 gives 4, where rounding would
    // give 5, and -4.7 gives -4, where flooring would give -5. The whole value 10 passes
    // unchanged.
    for (const Case& c : {Case{4.7f, 4}, Case{-4.7f, -4}, Case{10.0f, 10}}) {
        slider->SetValue(c.value);
        EXPECT_EQ(saw->CurrentSpeed(), c.speed) << c.value;
        EXPECT_EQ(First<LevelEditorItemPropertiesPanel>().SpeedText(), "SPEED: " + std::to_string(c.speed));
    }
    // An item without speed hides the slider.
    editor.AddLevelItem("Block");
    Frames(1);
    // The slider found for the saw is the one checked here: the panel hides it for the block.
    EXPECT_FALSE(slider->Owner().ActiveSelf());
}

TEST_F(EditorTest, SaveWritesThumbnailAndRenamesWithoutLosingTheOldFile) {
    std::vector<CustomLevel> saved;
    std::vector<std::string> deleted;
    bool failNext = false;
    LevelStore store;
    store.SaveLevel = [&](const CustomLevel& level) {
        // A failed save records nothing, so `saved` holds only levels that were written.
        if (failNext) return false;
        saved.push_back(level);
        return true;
    };
    // A name counts as existing once a save under it has succeeded. It stays so after a deletion,
    // because DeleteLevel only notes the call and takes nothing out of `saved`.
    store.CheckLevelExist = [&](const std::string& name) {
        for (const auto& level : saved)
            if (level.Name == name) return true;
        return false;
    };
    store.DeleteLevel = [&](const std::string& name) { deleted.push_back(name); };
    LevelStore::Install(store);

    LevelEditor& editor = Open();
    editor.AddLevelItem("Ramp")->GetTransform().SetPosition({4, 0, 0});
    editor.AddLevelItem("Saw")->GetTransform().SetPosition({12, 3, 0});
    Frames(3);
    editor.OnSaveLevelClicked();
    ASSERT_EQ(saved.size(), 1u);
    // This refers into the vector, so it is good only until the next successful save adds an
    // element.
    const CustomLevel& first = saved.back();
    ASSERT_TRUE(first.Image.has_value());
    // Decoding the stored bytes proves that they are a readable PNG, and gives the size to
    // compare.
    const engine::Image thumbnail = engine::Image::DecodePng(*first.Image);
    EXPECT_EQ(thumbnail.Width(), ThumbnailWidth);
    EXPECT_EQ(thumbnail.Height(), ThumbnailHeight);
    EXPECT_EQ(first.LevelItemsInfo->size(), 2u);
    EXPECT_EQ(first.LevelItemsInfo->at(1)->Name.value_or(""), "Saw");
    // The test gave the saw no speed, so 10 is the one it starts with.
    EXPECT_EQ(first.LevelItemsInfo->at(1)->Speed, 10);
    EXPECT_EQ(App::CustomLevels().size(), 1u);
    EXPECT_TRUE(deleted.empty()) << "the same name is written over, not deleted first";

    // A rename takes effect at the save; the old file goes only once the new one is written.
    First<LevelEditorOptionsPanel>().Rename("My Ramp!");
    EXPECT_EQ(First<LevelEditorOptionsPanel>().LevelName(), "My Ramp");
    failNext = true;
    editor.OnSaveLevelClicked();
    EXPECT_TRUE(deleted.empty()) << "a failed save keeps the old file";
    // The list held one level after the first save. By now that entry is gone, and the next
    // successful save brings the count back to 1, not 2.
    EXPECT_TRUE(App::CustomLevels().empty());
    failNext = false;
    editor.OnSaveLevelClicked();
    // One deletion in all, under the old name: the editor has to remember "CustomLevel" through
    // the failed attempt and delete it only after the second one succeeds.
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0], "CustomLevel");
    EXPECT_EQ(saved.back().Name.value_or(""), "My Ramp");
    EXPECT_EQ(App::CustomLevels().size(), 1u);
}

TEST_F(EditorTest, RenameRefusesEmptyAndExistingNames) {
    LevelStore store;
    store.CheckLevelExist = [](const std::string& name) { return name == "Taken"; };
    LevelStore::Install(store);
    Open();
    // The panel is switched on directly and not through ToggleOptions, so the test does not wait
    // for it to scale in.
    First<LevelEditorOptionsPanel>().Owner().SetActive(true);
    Frames(1);
    struct Case {
        const char* typed;
        const char* shown;
    };
    // "!!!" has nothing left once corrected and "Taken!" becomes a name that exists, so both leave
    // the shown name alone. "Fine, 2" only loses its comma and is accepted.
    for (const Case& c : {Case{"!!!", "CustomLevel"}, Case{"Taken!", "CustomLevel"}, Case{"Fine, 2", "Fine 2"}}) {
        // Puts the known name back first, so a refusal shows "CustomLevel" and not what an earlier
        // case left.
        First<LevelEditorOptionsPanel>().Rename("CustomLevel");
        First<LevelEditorOptionsPanel>().Rename(c.typed);
        EXPECT_EQ(First<LevelEditorOptionsPanel>().LevelName(), c.shown) << c.typed;
    }
}

TEST_F(EditorTest, OpensALevelSkippingItemsThisGameLacks) {
    // The capture has to exist before the scene opens, since the warnings counted below are logged
    // while the level loads.
    enginetest::LogCapture log;
    auto level = std::make_shared<CustomLevel>("Old One");
    auto item = [](const char* name, float x) {
        auto info = std::make_shared<LevelItemInfo>();
        info->Name = name;
        info->Position = std::make_shared<CustomVector3>(x, 0.0f, 0.0f);
        info->Rotation = std::make_shared<CustomVector3>(0.0f, 0.0f, 90.0f);
        info->Scale = std::make_shared<CustomVector3>(3.0f, 2.0f, 1.0f);
        info->Speed = 99;
        return info;
    };
    level->LevelItemsInfo->push_back(item("Block", 2.0f));
    level->LevelItemsInfo->push_back(item("Rocket", 4.0f));
    level->LevelItemsInfo->push_back(item("../../secret", 5.0f));
    level->LevelItemsInfo->push_back(item("Saw", 6.0f));
    auto huge = item("Block", 1e30f);
    // One axis for each case: far too large, zero, and negative.
    huge->Scale = std::make_shared<CustomVector3>(1e30f, 0.0f, -3.0f);
    level->LevelItemsInfo->push_back(huge);
    level->CameraPosition = std::make_shared<CustomVector3>(3.0f, 4.0f, -10.0f);
    level->CameraOrtho = 20.0f;
    // Set before Open, which would otherwise start a new level.
    App::CustomLevel = level;
    LevelEditor& editor = Open();
    const auto items = editor.LevelItems();
    // Five items go in and the two unknown names drop out. The rest keep their order, so index 1
    // is the saw and index 2 the huge block.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->Name(), "Block");
    EXPECT_EQ(items[1]->Name(), "Saw");
    // Placements too large for the physics are brought within bounds.
    EXPECT_LE(items[2]->GetTransform().Position().x, 10000.0f);
    // 1e30 is cut to 500 and 0 is raised to 0.01, while -3 keeps its sign and size.
    EXPECT_EQ(items[2]->GetTransform().LocalScale(), glm::vec3(500.0f, 0.01f, -3.0f));
    EXPECT_EQ(items[1]->CurrentSpeed(), items[1]->MaxSpeed()) << "a speed from a file is clamped";
    EXPECT_NEAR(SelectedItemPanel::ZAngle(*items[0]), 90.0f, 1e-3f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "'Rocket' is not an item of this game"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "'../../secret' is not an item of this game"), 1);
    // The saved view comes back and stays: the zoom target is the restored size.
    Frames(20);
    // The 20 frames give the zoom time to drift, which it would do if its target were not the
    // restored size.
    EXPECT_FLOAT_EQ(Camera().Camera()->Size, 20.0f);
    EXPECT_FLOAT_EQ(Camera().TargetZoom(), 20.0f);
    EXPECT_EQ(Camera().GetTransform().Position().x, 3.0f);
}

TEST_F(EditorTest, ThumbnailFrameHoldsTheOriginAndNeverCollapses) {
    LevelEditor& editor = Open();
    // Without items the frame is only the origin, which has no extent, so the ortho size comes
    // from a constant.
    const ThumbnailFrame empty = FrameThumbnail({});
    EXPECT_EQ(empty.center, glm::vec2(0.0f));
    EXPECT_FLOAT_EQ(empty.ortho, EmptyThumbnailOrtho);
    const auto png = editor.GetScreenshot();
    EXPECT_EQ(engine::Image::DecodePng(png).Width(), ThumbnailWidth) << "a level without items still has a picture";

    LevelItem* block = editor.AddLevelItem("Block");
    block->SetItem({16, 2, 0}, {0, 0, 0}, {4, 2, 1}, 0);
    Frames(2);
    const ThumbnailFrame frame = FrameThumbnail(editor.LevelItems());
    // The block spans x 14..18, y 1..3; the frame starts at the origin.
    EXPECT_NEAR(frame.center.x, 9.0f, 0.1f);
    EXPECT_NEAR(frame.center.y, 1.5f, 0.1f);
    // 9 is half of the 18 units of width; half the height would be only 1.5.
    EXPECT_NEAR(frame.ortho, 9.0f, 0.1f);
}

}  // namespace editortest
