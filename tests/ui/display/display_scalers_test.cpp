#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/host/host.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "tests/support/engine_fixture.h"
#include "ui/display/custom_canvas_scaler_match.h"
#include "ui/display/ortho_camera_scaler.h"

namespace {

class DisplayScalersTest : public enginetest::EngineTest {
protected:
    void Open(int width, int height) {
        engine::HostOptions options;
        options.headless = true;
        options.width = width;
        options.height = height;
        // The old host is released first. Assigning alone would build the new one while the old
        // one still exists.
        _host.reset();
        _host = std::make_unique<engine::Host>(options);
    }
    void TearDown() override {
        _host.reset();
        EngineTest::TearDown();
    }
    /// A camera of orthographic size 5 with a scaler set up before its creation runs.
    engine::Camera* ScaledCamera(float less, float over, engine::RectF viewport = {0, 0, 1, 1}) {
        auto* object = engine::GameObject::Create("Camera");
        // On an active object the scaler would run as soon as it is added, before its two match
        // values and the viewport are in place.
        object->SetActive(false);
        auto* camera = object->AddComponent<engine::Camera>();
        camera->Viewport = viewport;
        auto* scaler = object->AddComponent<OrthoCameraScaler>();
        scaler->_lessStandartMatch = less;
        scaler->_overStandartMatch = over;
        object->SetActive(true);
        return camera;
    }
    /// A canvas whose scaler's scene match is 0.5, matched on creation.
    engine::CanvasScaler* MatchedCanvas(engine::Camera* worldCamera = nullptr) {
        auto* object = engine::GameObject::Create("Canvas");
        object->SetActive(false);
        auto* canvas = object->AddComponent<engine::Canvas>();
        // Without a camera the canvas keeps its default render mode, and its match then follows
        // the main camera.
        if (worldCamera) {
            canvas->RenderMode = engine::CanvasRenderMode::Camera;
            canvas->WorldCamera = worldCamera;
        }
        auto* scaler = object->AddComponent<engine::CanvasScaler>();
        scaler->MatchWidthOrHeight = 0.5f;
        object->AddComponent<CustomCanvasScalerMatch>();
        object->SetActive(true);
        return scaler;
    }

    std::unique_ptr<engine::Host> _host;
};

TEST_F(DisplayScalersTest, CanvasMatchAndCameraSizeFollowTheScreenAspect) {
    struct Case {
        int width, height;
        float less, over;
        float match, size;
    };
    // The camera's size is 5 * lerp(design aspect / screen aspect, 1, m), with m limited to 0..1.
    // For 1440 x 1080 the ratio is (16/9) / (4/3) = 4/3, so m = 0 gives 6.67 and m = 0.5 gives
    // 5.83. The canvas takes the same values without a limit, hence 3 and -2. At 1910 the ratio is
    // 1.005, close enough for both to stay as they are.
    const Case cases[] = {
        {2340, 1080, 0.0f, 1.0f, 1.0f, 5.0f},           // wider: "over" match, size kept
        {1440, 1080, 0.0f, 1.0f, 0.0f, 5.0f * 4 / 3},   // narrower: "less", design width kept
        {1920, 1080, 0.0f, 1.0f, 0.5f, 5.0f},           // the design: scene match, size kept
        {1910, 1080, 0.0f, 1.0f, 0.5f, 5.0f},           // within 1 %: scene match
        {1440, 1080, 0.5f, 1.0f, 0.5f, 5.0f * 7 / 6},   // lerp(4/3, 1, 0.5)
        {1440, 1080, 3.0f, 1.0f, 3.0f, 5.0f},           // the camera clamps m to 1
        {2340, 1080, 0.0f, -2.0f, -2.0f, 5.0f * 1920 / 1080 / (2340.0f / 1080)},  // m clamped to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " less " << c.less << " over " << c.over);
        Open(c.width, c.height);
        engine::Camera* camera = ScaledCamera(c.less, c.over);
        // Built by hand and not by MatchedCanvas, because the match component needs this case's
        // values before it is switched on.
        auto* canvasObject = engine::GameObject::Create("Canvas");
        canvasObject->SetActive(false);
        canvasObject->AddComponent<engine::Canvas>();
        auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
        scaler->MatchWidthOrHeight = 0.5f;
        auto* match = canvasObject->AddComponent<CustomCanvasScalerMatch>();
        match->_lessStandartMatch = c.less;
        match->_overStandartMatch = c.over;
        canvasObject->SetActive(true);
        EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight, c.match);
        EXPECT_NEAR(camera->Size, c.size, 1e-4f);
        // Removed at once and not at the end of the frame, so the next case does not find this
        // camera as the main one.
        engine::World::DestroyImmediate(&camera->Owner());
        engine::World::DestroyImmediate(canvasObject);
    }
}

TEST_F(DisplayScalersTest, CanvasUsesItsOwnCameraBeforeTheMainOne) {
    Open(1920, 1080);
    ScaledCamera(0, 1);  // the main camera: the design's aspect
    auto* object = engine::GameObject::Create("Side camera");
    auto* side = object->AddComponent<engine::Camera>();
    side->Depth = 1;
    // Half the width gives an aspect of 960 / 1080 = 0.89 against 1.78, so this canvas gets the
    // "less" match of 0. The canvas without a camera must still see the full screen and keep 0.5.
    side->Viewport = {0, 0, 0.5f, 1};  // 960 x 1080: narrower than the design
    EXPECT_FLOAT_EQ(MatchedCanvas(side)->MatchWidthOrHeight, 0.0f);
    EXPECT_FLOAT_EQ(MatchedCanvas()->MatchWidthOrHeight, 0.5f);
}

// A scene builds its objects in order, so a canvas drawn through a camera can be created
// while that camera is still switched off: the match still follows that camera, and a
// panel of the design's full width stays inside the camera's view once it draws.
TEST_F(DisplayScalersTest, CanvasOfACameraNotYetOnFitsThatCamerasView) {
    Open(1920, 1080);
    ScaledCamera(0, 1);  // the main camera: the design's aspect
    auto* cameraObject = engine::GameObject::Create("Side camera");
    cameraObject->SetActive(false);
    auto* side = cameraObject->AddComponent<engine::Camera>();
    side->Depth = 1;
    side->Viewport = {0, 0, 0.5f, 1};  // 960 x 1080: narrower than the design
    engine::CanvasScaler* scaler = MatchedCanvas(side);
    EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight, 0.0f) << "the design's width is kept";

    cameraObject->SetActive(true);
    auto* panel = engine::GameObject::Create("Panel", &scaler->Owner())->AddComponent<engine::RectTransform>();
    panel->SetSizeDelta({1920, 200});
    engine::UiSystem::UpdateLayout();
    const engine::RectF view = side->PixelRect();
    for (const glm::vec3& corner : panel->WorldCorners()) {
        EXPECT_GE(corner.x, view.x - 0.5f);
        EXPECT_LE(corner.x, view.x + view.width + 0.5f);
    }
}

// A design side of zero or less, or a screen aspect of 0, gives no usable ratio. The empty result
// tells the caller to leave the canvas or camera as it is.
TEST_F(DisplayScalersTest, DegenerateDesignChangesNothing) {
    auto* object = engine::GameObject::Create("Scalers");
    auto* match = object->AddComponent<CustomCanvasScalerMatch>();
    match->_standartHeight = 0;
    EXPECT_FALSE(match->MatchFor(2.0f).has_value());
    auto* scaler = object->AddComponent<OrthoCameraScaler>();
    EXPECT_FALSE(scaler->SizeFactorFor(0.0f).has_value());
    scaler->_standartWidth = -1;
    EXPECT_FALSE(scaler->SizeFactorFor(1.0f).has_value());
}

}  // namespace
