// The editor camera's zoom target and the view's bounds, on the editor scene's camera.

#include <gtest/gtest.h>

#include "tests/editor/editor_fixture.h"

namespace editortest {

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
    for (const Case& c : {Case{true, 98, 5, 100}, Case{true, 3, -5, 1}, Case{true, 50, 2, 52},
                          Case{false, 1, 1, 1.0f + 2.0f / 99.0f + 1.0f}}) {
        camera.SetIsLinearZoomSpeed(c.linear);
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
    EXPECT_EQ(camera.Camera()->Size, camera.TargetZoom());
}

TEST_F(EditorTest, WheelOverThePanelsDoesNotZoom) {
    Open();
    CameraScrollAndZoom& camera = Camera();
    const float before = camera.TargetZoom();
    auto& input = _host->GetInput();
    // The palette sits at the left edge of the screen.
    input.InjectPointerMove({60.0f, 300.0f});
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
    const float halfWidth = halfHeight * camera.Camera()->Aspect();
    // Drag far to the right several times: the view's left edge stops at x = -50.
    for (int i = 0; i < 6; ++i) Drag({700.0f, 300.0f}, {900.0f, 300.0f}, 4);
    for (int i = 0; i < 20; ++i) Drag({500.0f, 300.0f}, {900.0f, 300.0f}, 4);
    EXPECT_NEAR(camera.GetTransform().Position().x, -50.0f + halfWidth, 0.05f);
}

}  // namespace editortest
