// The editor camera's zoom target and the view's bounds, on the editor scene's camera.

#include <gtest/gtest.h>

#include "tests/editor/editor_fixture.h"

namespace editortest {

// Drives the editor camera in the editor scene, partly by direct calls and partly by injected
// pointer, wheel and touch input. Zooming sets a target first, and the camera's Size then eases
// towards it over the next frames, so the tests read the target at once and the Size after about
// 60 frames. A smaller value means zoomed in. Each test calls Open first, because the camera
// belongs to the opened scene.
TEST_F(EditorTest, ZoomTargetStaysInRangeAndGrowsNearTheTop) {
    Open();
    CameraScrollAndZoom& camera = Camera();
    camera.SetMinZoom(1);
    camera.SetMaxZoom(100);
    struct Case {
        bool linear;
        float from;
        float amount;
        float target;
    };
    // Linear steps are clamped to the range: 98 + 5 = 103 becomes 100, and 3 - 5 = -2 becomes 1.
    // The non-linear step of 1 from the bottom adds 1 + 2/99, which gives about 2.0202.
    for (const Case& c : {Case{true, 98, 5, 100}, Case{true, 3, -5, 1}, Case{true, 50, 2, 52},
                          Case{false, 1, 1, 1.0f + 2.0f / 99.0f + 1.0f}}) {
        camera.SetIsLinearZoomSpeed(c.linear);
        // Sets the starting point anew, so the target of the previous case does not carry over.
        camera.SetZoomNow(c.from);
        camera.Zoom(c.amount);
        EXPECT_NEAR(camera.TargetZoom(), c.target, 1e-4f) << c.from << " + " << c.amount;
    }
}

TEST_F(EditorTest, ZoomEasesToItsTargetAndEndsExactlyThere) {
    Open();
    CameraScrollAndZoom& camera = Camera();
    camera.SetZoomNow(14);
    camera.Zoom(10);
    Frames(1);
    const float eased = camera.Camera()->Size;
    EXPECT_GT(eased, 14.0f);
    EXPECT_LT(eased, camera.TargetZoom());
    Frames(60);
    // Compared exactly: the easing has to land on the target, not just come close to it.
    EXPECT_EQ(camera.Camera()->Size, camera.TargetZoom());
}

TEST_F(EditorTest, WheelOverThePanelsDoesNotZoom) {
    Open();
    CameraScrollAndZoom& camera = Camera();
    const float before = camera.TargetZoom();
    auto& input = _host->GetInput();
    // The palette sits at the left edge of the screen.
    input.InjectPointerMove({60.0f, 300.0f});
    // The pointer's new place has to be taken in before the wheel turns, since that decides
    // whether the wheel is ignored.
    Frames(2);
    EXPECT_TRUE(camera.IsPointerIgnored());
    input.InjectWheel({0.0f, 1.0f});
    Frames(1);
    EXPECT_EQ(camera.TargetZoom(), before);
    // Over the level the wheel turned up zooms in.
    input.InjectPointerMove({700.0f, 300.0f});
    Frames(2);
    EXPECT_FALSE(camera.IsPointerIgnored());
    input.InjectWheel({0.0f, 1.0f});
    Frames(1);
    EXPECT_LT(camera.TargetZoom(), before);
}

TEST_F(EditorTest, PanStopsWhereTheViewMeetsTheScrollArea) {
    Open();
    CameraScrollAndZoom& camera = Camera();
    camera.SetScrollArea({-50, -50, 100, 100});
    const float halfHeight = camera.Camera()->Size;
    // Size is half the view's height, so the left edge is at the centre's x minus halfWidth. The
    // centre can therefore go no further left than -50 + halfWidth.
    const float halfWidth = halfHeight * camera.Camera()->Aspect();
    // Drag far to the right several times: the view's left edge stops at x = -50.
    for (int i = 0; i < 6; ++i) Drag({700.0f, 300.0f}, {900.0f, 300.0f}, 4);
    // With the six drags above this makes 9200 pixels of dragging, so later drags push against the
    // bound.
    for (int i = 0; i < 20; ++i) Drag({500.0f, 300.0f}, {900.0f, 300.0f}, 4);
    EXPECT_NEAR(camera.GetTransform().Position().x, -50.0f + halfWidth, 0.05f);
}

}  // namespace editortest

namespace editortest {

TEST_F(EditorTest, WheelZoomKeepsThePointUnderThePointer) {
    Open();
    CameraScrollAndZoom& camera = Camera();
    auto& input = _host->GetInput();
    const glm::vec2 pointer{700.0f, 200.0f};
    input.InjectPointerMove(pointer);
    Frames(2);
    const glm::vec3 before = camera.Camera()->ScreenToWorld(pointer);
    input.InjectWheel({0.0f, 1.0f});
    Frames(1);
    // Sent while the first zoom is still easing, so the point must also hold when the target
    // changes on the way.
    input.InjectWheel({0.0f, 1.0f});
    Frames(60);
    EXPECT_LT(camera.Camera()->Size, 14.0f);
    const glm::vec3 after = camera.Camera()->ScreenToWorld(pointer);
    EXPECT_NEAR(after.x, before.x, 0.05f);
    EXPECT_NEAR(after.y, before.y, 0.05f);
}

TEST_F(EditorTest, SpreadingTwoFingersZoomsIn) {
    Open();
    CameraScrollAndZoom& camera = Camera();
    camera.SetIsLinearZoomSpeed(true);
    camera.SetTouchesZoomSpeed(1.0f);
    camera.SetZoomNow(20.0f);
    auto& input = _host->GetInput();
    const glm::vec2 middle{700.0f, 270.0f};
    input.InjectTouch(1, engine::TouchPhase::Began, middle - glm::vec2(150.0f, 0.0f));
    input.InjectTouch(2, engine::TouchPhase::Began, middle + glm::vec2(150.0f, 0.0f));
    // A frame with the fingers at rest comes first, so the move is measured from 300 pixels apart.
    Frames(1);
    input.InjectTouch(1, engine::TouchPhase::Moved, middle - glm::vec2(200.0f, 0.0f));
    input.InjectTouch(2, engine::TouchPhase::Moved, middle + glm::vec2(200.0f, 0.0f));
    Frames(1);
    // 300 to 400 pixels apart: (300 - 400) x 20 / the screen's height.
    const float height = camera.Camera()->OutputSize().y;
    EXPECT_NEAR(camera.TargetZoom(), 20.0f - 100.0f * 20.0f / height, 0.01f);
    input.InjectTouch(1, engine::TouchPhase::Ended, middle - glm::vec2(200.0f, 0.0f));
    input.InjectTouch(2, engine::TouchPhase::Ended, middle + glm::vec2(200.0f, 0.0f));
    Frames(2);
}

}  // namespace editortest
