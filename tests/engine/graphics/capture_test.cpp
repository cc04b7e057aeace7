/*
 * Renders small scenes in a headless window and checks what CaptureScreen and SaveScreenCapture
 * deliver: image size, pixel colours and a PNG read back. A test calls Open before it makes
 * anything that needs the window's renderer, then adds cameras and boxes and captures. The window
 * belongs to the fixture, so TearDown can release it after the scene that draws with it.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/render_system.h"
#include "engine/graphics/screen_capture.h"
#include "engine/graphics/shape_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

using namespace engine;

namespace {

class CaptureTest : public enginetest::EngineTest {
protected:
    void Open(int width, int height) {
        WindowDef def;
        def.headless = true;
        def.width = width;
        def.height = height;
        _window = std::make_unique<Window>(def);
    }
    void TearDown() override {
        // The order matters: cameras may still hold target textures made by the window's renderer,
        // so the objects go first, then the render system's resources, then the window.
        World::Get().Reset();
        RenderSystem::ReleaseWindowResources();
        _window.reset();
        EngineTest::TearDown();
    }
    static Camera* MakeCamera(Color background, RectF viewport, float depth) {
        auto* go = GameObject::Create("camera");
        go->GetTransform().SetPosition({0, 0, -10});
        auto* camera = go->AddComponent<Camera>();
        camera->BackgroundColor = background;
        camera->Viewport = viewport;
        camera->Depth = depth;
        return camera;
    }
    static void Box(glm::vec3 at, glm::vec2 size, Color color) {
        auto* go = GameObject::Create("box");
        go->GetTransform().SetPosition(at);
        auto* s = go->AddComponent<ShapeRenderer>();
        s->Size = size;
        // One colour for fill and shade and no outline, so a pixel inside the box can be compared
        // exactly.
        s->FillColor = s->ShadeColor = color;
        s->OutlineWidth = 0;
    }
    std::unique_ptr<Window> _window;
};

TEST_F(CaptureTest, DoubleCaptureIsTheSamePictureAtTwiceTheSize) {
    Open(320, 180);  // the smallest window
    Camera* world = MakeCamera(Color::Black(), {0, 0, 1, 1}, 0);
    Camera* inset = MakeCamera(Color::Blue(), {0.75f, 0, 0.25f, 0.5f}, 1);  // drawn over the top-right corner
    inset->ClearBackground = true;
    auto thumbnail = std::make_shared<Texture>(Texture::CreateTarget(_window->GetRenderer(), 8, 8));
    // Has the full view and the highest Depth, so its white would hide everything if a capture
    // drew it to the screen.
    Camera* offscreen = MakeCamera(Color::White(), {0, 0, 1, 1}, 2);
    offscreen->TargetTexture = thumbnail;
    Box({-3, 1, 0}, {2, 2}, Color::Red());
    Box({2, -2, 0}, {3, 1}, Color::Green());

    Image one = CaptureScreen(1);
    Image two = CaptureScreen(2);
    ASSERT_EQ(one.Width(), 320);
    ASSERT_EQ(one.Height(), 180);
    ASSERT_EQ(two.Width(), 640);
    ASSERT_EQ(two.Height(), 360);

    // The box at (-3, 1) has its centre at x 160 - 54 = 106 and y 90 - 18 = 72, as pixel rows
    // count downwards. The inset covers x 240 to 320 and y 0 to 90, which holds (300, 20).
    struct Spot {
        int x, y;
        Color32 expected;
    };
    // 18 px per unit at 1x; world (0, 0) is pixel (160, 90).
    const Spot spots[] = {
        {106, 72, {255, 0, 0, 255}},   // red box
        {196, 126, {0, 255, 0, 255}},  // green box
        {20, 160, {0, 0, 0, 255}},     // world background
        {300, 20, {0, 0, 255, 255}},   // inset camera's background (white offscreen camera not shown)
    };
    for (const Spot& s : spots) {
        EXPECT_EQ(one.GetPixel(s.x, s.y), s.expected) << s.x << "," << s.y;
        // Pixel (106, 72) becomes the block from (212, 144) to (213, 145), and all four pixels
        // must match.
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                EXPECT_EQ(two.GetPixel(2 * s.x + dx, 2 * s.y + dy), s.expected) << s.x << "," << s.y;
    }
    // Capturing must leave the cameras' targets as it found them.
    EXPECT_EQ(world->TargetTexture, nullptr);
    EXPECT_EQ(inset->TargetTexture, nullptr);
    EXPECT_EQ(offscreen->TargetTexture, thumbnail);
}

TEST_F(CaptureTest, MultipleIsBoundedAndTheSidesStayWithinMaxSide) {
    Open(1100, 180);
    MakeCamera(Color::Black(), {0, 0, 1, 1}, 0);
    struct Case {
        int multiple;
        int width;
    };
    // Zero and negative multiples count as 1. Both 8 and 100 fall to 7, the largest whole multiple
    // that fits.
    const Case cases[] = {{0, 1100}, {-5, 1100}, {3, 3300}, {8, 7700}, {100, 7700}};  // 8x would be 8800
    for (const Case& c : cases) {
        Image image = CaptureScreen(c.multiple);
        EXPECT_EQ(image.Width(), c.width) << c.multiple;
        // Cross-multiplied to compare the aspect ratio without division: 1260 * 1100 = 7700 * 180.
        EXPECT_EQ(image.Height() * 1100, c.width * 180) << c.multiple;
    }
}

TEST_F(CaptureTest, SavesThePngAndNeedsAWindow) {
    // Has to come before Open, while no window exists.
    EXPECT_THROW(CaptureScreen(1), RenderError);
    Open(320, 180);
    MakeCamera(Color::Red(), {0, 0, 1, 1}, 0);
    enginetest::TempFolder folder;
    auto path = folder.Path() / "shot.png";
    SaveScreenCapture(path, 2);
    Image back = Image::LoadPng(path);
    EXPECT_EQ(back.Width(), 640);
    EXPECT_EQ(back.Height(), 360);
    EXPECT_EQ(back.GetPixel(320, 180), (Color32{255, 0, 0, 255}));
}

}  // namespace
