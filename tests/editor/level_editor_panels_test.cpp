// The palette's slide, the options panel's show and hide, and leaving the editor.

#include <gtest/gtest.h>

#include <cmath>

#include "app/app.h"
#include "app/loading.h"
#include "foundation/custom_level/custom_level.h"
#include "tests/editor/editor_fixture.h"
#include "ui/dialogs/message_box.h"

namespace editortest {
// Opens the editor and works the palette, the options panel and the exit question, looking at the
// state right after a call and again once the animation has had frames to end. The early looks
// prove that a button is locked or a toggle ignored meanwhile, so the frame counts between steps
// matter. The exit test counts saves through a LevelStore callback installed before the scene
// opens.
TEST_F(EditorTest, PaletteSlidesOutAndBackWithItsButtonLockedMeanwhile) {
    Open();
    auto& palette = First<LevelEditorItemPanel>();
    MyButton* toggle = ButtonNamed("Show Hide");
    ASSERT_NE(toggle, nullptr);
    const float shownX = palette.GetTransform().LocalPosition().x;
    const float width = palette.Owner().GetComponent<engine::RectTransform>()->Size().x;
    Tap(toggle);
    EXPECT_FALSE(palette.IsShown());
    EXPECT_FALSE(toggle->IsEnabled()) << "no second click during the slide";
    Frames(40);
    EXPECT_TRUE(toggle->IsEnabled());
    // Hidden means moved left by exactly the palette's own width.
    EXPECT_NEAR(palette.GetTransform().LocalPosition().x, shownX - width, 0.5f);
    // The remainder folds the angle into -180 to 180, so 359.9 counts as -0.1 and is near 0.
    // Taking the absolute value also makes -180 and 180 the same half turn in the check further
    // down.
    EXPECT_NEAR(std::fabs(std::remainder(toggle->GetTransform().LocalEulerAngles().z, 360.0f)), 0.0f, 0.5f)
        << "pointing right: slide it back";
    Tap(toggle);
    Frames(40);
    EXPECT_NEAR(std::fabs(std::remainder(toggle->GetTransform().LocalEulerAngles().z, 360.0f)), 180.0f, 0.5f);
    EXPECT_TRUE(palette.IsShown());
    EXPECT_NEAR(palette.GetTransform().LocalPosition().x, shownX, 0.5f);
}

TEST_F(EditorTest, OptionsIgnoreTheirButtonWhileTheyScale) {
    LevelEditor& editor = Open();
    auto& options = First<LevelEditorOptionsPanel>();
    editor.ToggleOptions();
    EXPECT_TRUE(options.IsShown());
    editor.ToggleOptions();  // still scaling in: stays open
    EXPECT_TRUE(options.IsShown());
    Frames(40);
    // The same call that was ignored above works now, because the 40 frames let the scaling end.
    editor.ToggleOptions();
    Frames(40);
    EXPECT_FALSE(options.IsShown());
}

TEST_F(EditorTest, ExitAsksAndCancelKeepsTheEditorUnsaved) {
    int saves = 0;
    LevelStore store;
    store.SaveLevel = [&](const CustomLevel&) {
        ++saves;
        return true;
    };
    LevelStore::Install(store);
    LevelEditor& editor = Open();
    editor.AddLevelItem("Block");
    editor.ToggleOptions();
    Frames(40);
    MyButton* exit = ButtonNamed("Exit");
    ASSERT_NE(exit, nullptr);
    Tap(exit);
    Frames(30);
    MyButton* cancel = ButtonNamed("Cancel");
    ASSERT_NE(cancel, nullptr) << "the question is asked";
    Tap(cancel);
    Frames(30);
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(Loading::IsVisible());
    // The same exit button is tapped again, so cancelling has to leave it in place and usable.
    Tap(exit);
    Frames(30);
    MyButton* ok = ButtonNamed("Ok");
    ASSERT_NE(ok, nullptr);
    Tap(ok);
    Frames(2);
    EXPECT_EQ(saves, 1) << "the level is saved on the way out";
    EXPECT_TRUE(Loading::IsVisible());
}

}  // namespace editortest
