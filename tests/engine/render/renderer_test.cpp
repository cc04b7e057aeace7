/*
 * Draws shapes and textures through a headless window's software renderer, reads the frame back
 * and compares single pixels with colours worked out by hand. DrawScene paints one fixed scene and
 * SceneCases lists what to find where, so the same table checks a render target directly and again
 * after that target is copied onto the window. Other tests follow the window's size, frame
 * capture, textures that outlive their window, and calls that must be refused. Pixels are read
 * after drawing and before anything else is drawn over them, and Near reports both colours on a
 * mismatch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "tests/engine/render/headless_window.h"

namespace engine {
namespace {

using test::HeadlessWindowTest;

::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance) {
    // The limit itself still passes: with a tolerance of 3, 131 against 128 is near and 132 is
    // not.
    auto off = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a))
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << "," << int(actual.a)
               << ") expected (" << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ","
               << int(expected.a) << ") within " << tolerance;
    return ::testing::AssertionSuccess();
}

constexpr Color32 Red{255, 0, 0, 255};
constexpr Color32 Green{0, 255, 0, 255};
constexpr Color32 Blue{0, 0, 255, 255};
constexpr Color32 Yellow{255, 255, 0, 255};
// The background has some blue so that blend modes can be told apart: red added to it gives (255,
// 0, 64), while opaque red drawn over it would give (255, 0, 0).
constexpr Color32 Navy{0, 0, 64, 255};

// Draws one scene of every primitive into a 128 x 128 target:
//   red filled rect       (0,0)-(16,16)
//   white 2px outline     (20,0)-(40,20)
//   green quad            centred (48,48), 20 x 20, turned 45 degrees
//   2x2 texture           stretched over (64,0)-(96,32): red, green / blue, yellow
//   50% white             over (0,64)-(32,96) on navy
//   additive red          over (32,64)-(64,96) on navy
//   polygon               (64,64)-(128,128), left corners red, right corners blue
void DrawScene(Renderer& renderer) {
    // The shapes below do not overlap, so each probe sees one primitive over this navy. A new
    // shape needs a free area, or the table's colours stop holding.
    renderer.Clear(Navy);
    renderer.FillRect({0, 0, 16, 16}, Red);
    renderer.DrawRect({20, 0, 20, 20}, Color32::White(), 2);
    renderer.FillQuad(RotatedRect({48, 48}, {20, 20}, 45), Green);

    Image checker(2, 2);
    checker.SetPixel(0, 0, Red);
    checker.SetPixel(1, 0, Green);
    checker.SetPixel(0, 1, Blue);
    checker.SetPixel(1, 1, Yellow);
    // This texture is destroyed when the function returns, while callers read the pixels only
    // afterwards. What was drawn with it has to survive that.
    Texture texture = Texture::FromImage(renderer, checker);
    renderer.DrawTexture(texture, RectF{64, 0, 32, 32});

    // Alpha 128 is about half: red and green become 128, and blue 128 + 64 * 127 / 255, about 160.
    renderer.FillRect({0, 64, 32, 32}, Color32{255, 255, 255, 128});
    renderer.FillRect({32, 64, 32, 32}, Red, BlendMode::Additive);

    // Red turns to blue over 64 pixels. At the centre of pixel 66 the blend is 2.5 / 64 of the
    // way, about (245, 0, 10), which is why the table allows 12 levels near the sides.
    Vertex polygon[] = {{{64, 64}, Red}, {{128, 64}, Blue}, {{128, 128}, Blue}, {{64, 128}, Red}};
    renderer.FillConvexPolygon(polygon);
}

struct PixelCase {
    const char* what;
    int x, y;
    Color32 expected;
    int tolerance;
};

// The turned quad reaches 14.1 from its centre along the axes, so its tip is near y 34 and pixel
// (48, 36) is inside. For pixel (39, 39) the offsets add up to 8.5 + 8.5 = 17, more than 14.1, so
// it stays navy.
const PixelCase SceneCases[] = {
    {"inside the filled rect", 8, 8, Red, 0},
    {"just right of the filled rect", 17, 8, Navy, 0},
    {"on the outline", 21, 10, Color32::White(), 0},
    {"inside the outline", 30, 10, Navy, 0},
    {"centre of the turned quad", 48, 48, Green, 0},
    // Unturned, (39,39) would be inside; turned 45 degrees its corner is outside.
    {"corner of the unturned quad", 39, 39, Navy, 0},
    {"tip of the turned quad", 48, 36, Green, 0},
    {"texture top-left", 70, 6, Red, 0},
    {"texture top-right", 90, 6, Green, 0},
    {"texture bottom-left", 70, 26, Blue, 0},
    {"texture bottom-right", 90, 26, Yellow, 0},
    {"half white over navy", 16, 80, Color32{128, 128, 160, 255}, 3},
    {"additive red over navy", 48, 80, Color32{255, 0, 64, 255}, 0},
    {"polygon near its red side", 66, 96, Red, 12},
    {"polygon near its blue side", 126, 96, Blue, 12},
    {"polygon middle", 96, 96, Color32{128, 0, 128, 255}, 12},
};

TEST_F(HeadlessWindowTest, HeadlessWindowUsesSoftwareRendererAtDefaultSize) {
    EXPECT_TRUE(_window->Headless());
    EXPECT_EQ(_window->RenderDriver(), "software");
    EXPECT_TRUE(_window->VideoDriver() == "offscreen" || _window->VideoDriver() == "dummy") << _window->VideoDriver();
    EXPECT_EQ(_window->DrawableSize(), glm::ivec2(1280, 720));
    EXPECT_EQ(Window::Current(), _window.get());
    // Only one window may exist at a time: with the fixture's still open, a second one is refused.
    EXPECT_THROW(Window(WindowDef{.headless = true}), RenderError);
}

TEST_F(HeadlessWindowTest, ResizeChangesDrawableSizeAndReadBack) {
    _window->SetSize(800, 600);
    EXPECT_EQ(_window->DrawableSize(), glm::ivec2(800, 600));
    GetRenderer().Clear(Red);
    Image frame = GetRenderer().ReadPixels();
    EXPECT_EQ(frame.Width(), 800);
    EXPECT_EQ(frame.Height(), 600);
    // The last pixel of the new size shows that clearing and reading both reach the far corner.
    EXPECT_TRUE(Near(frame.GetPixel(799, 599), Red, 0));
}

TEST_F(HeadlessWindowTest, PrimitivesInTargetReadBackExpectedColours) {
    Renderer& renderer = GetRenderer();
    Texture target = Texture::CreateTarget(renderer, 128, 128);
    // From here on drawing, OutputSize and ReadPixels all refer to the texture and not to the
    // window, so the image read back is 128 x 128.
    renderer.SetTarget(&target);
    EXPECT_FALSE(renderer.DrawsToWindow());
    EXPECT_EQ(renderer.OutputSize(), glm::ivec2(128, 128));
    DrawScene(renderer);
    Image pixels = renderer.ReadPixels();
    ASSERT_EQ(pixels.Width(), 128);
    ASSERT_EQ(pixels.Height(), 128);
    for (const PixelCase& c : SceneCases)
        EXPECT_TRUE(Near(pixels.GetPixel(c.x, c.y), c.expected, c.tolerance)) << c.what;
}

TEST_F(HeadlessWindowTest, TargetDrawnBackOntoWindowKeepsItsPixels) {
    Renderer& renderer = GetRenderer();
    Texture target = Texture::CreateTarget(renderer, 128, 128);
    renderer.SetTarget(&target);
    DrawScene(renderer);
    renderer.SetTarget(nullptr);
    EXPECT_TRUE(renderer.DrawsToWindow());
    renderer.Clear(Color32::Black());
    // BlendMode::None copies the target's pixels without mixing in the black behind them, so the
    // scene's colours and tolerances hold unchanged, only shifted by (100, 50).
    renderer.DrawTexture(target, RectF{100, 50, 128, 128}, Color32::White(), BlendMode::None);
    Image frame = renderer.ReadPixels();
    ASSERT_EQ(frame.Width(), 1280);
    for (const PixelCase& c : SceneCases)
        EXPECT_TRUE(Near(frame.GetPixel(100 + c.x, 50 + c.y), c.expected, c.tolerance)) << c.what;
    // One pixel up and left of the copy must still be black, so the picture starts exactly at
    // (100, 50).
    EXPECT_TRUE(Near(frame.GetPixel(99, 49), Color32::Black(), 0));
}

TEST_F(HeadlessWindowTest, TurnedAndMirroredTexturesKeepTheirOrientation) {
    Renderer& renderer = GetRenderer();
    // Quadrants of 2 x 2 texels: SDL's software triangles misplace texels of
    // textures only 2 texels wide.
    Image checker(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) checker.SetPixel(x, y, y < 2 ? (x < 2 ? Red : Green) : (x < 2 ? Blue : Yellow));
    Texture texture = Texture::FromImage(renderer, checker);
    // Drawn over (0,0)-(40,40); samples are the centres of its quadrants.
    const glm::vec2 tl{0, 0}, tr{40, 0}, br{40, 40}, bl{0, 40};
    struct Case {
        const char* what;
        // The corners are listed in the texture's order: its top-left, top-right, bottom-right and
        // bottom-left go to them in turn. Reordering the points is thus enough to mirror or turn
        // the picture.
        Quad corners;
        RectF uv;
        Color32 topLeft, topRight, bottomLeft, bottomRight;
    };
    // For the clockwise turn, the texture's red top-left ends at the screen's top-right and its
    // blue bottom-left at the top-left. The uv of the right half starts at 0.5 and is 0.5 wide, so
    // only green and yellow appear.
    const Case cases[] = {
        {"upright", {tl, tr, br, bl}, {0, 0, 1, 1}, Red, Green, Blue, Yellow},
        {"turned 90 degrees clockwise", RotatedRect({20, 20}, {40, 40}, 90), {0, 0, 1, 1}, Blue, Red, Yellow, Green},
        {"mirrored top to bottom", {bl, br, tr, tl}, {0, 0, 1, 1}, Blue, Yellow, Red, Green},
        {"mirrored left to right", {tr, tl, bl, br}, {0, 0, 1, 1}, Green, Red, Yellow, Blue},
        {"right half of the texture", {tl, tr, br, bl}, {0.5f, 0, 0.5f, 1}, Green, Green, Yellow, Yellow},
        // Not a rectangle: drawn as triangles, still texture top-left at the first corner.
        {"trapezoid", {glm::vec2{4, 0}, glm::vec2{36, 0}, br, bl}, {0, 0, 1, 1}, Red, Green, Blue, Yellow},
    };
    for (const Case& c : cases) {
        renderer.Clear(Color32::Black());
        renderer.DrawTexture(texture, c.corners, Color32::White(), BlendMode::Alpha, c.uv);
        Image pixels = renderer.ReadPixels();
        EXPECT_TRUE(Near(pixels.GetPixel(10, 10), c.topLeft, 0)) << c.what;
        EXPECT_TRUE(Near(pixels.GetPixel(30, 10), c.topRight, 0)) << c.what;
        EXPECT_TRUE(Near(pixels.GetPixel(10, 30), c.bottomLeft, 0)) << c.what;
        EXPECT_TRUE(Near(pixels.GetPixel(30, 30), c.bottomRight, 0)) << c.what;
        // Just right of the 40-pixel square, where nothing may be drawn.
        EXPECT_TRUE(Near(pixels.GetPixel(45, 20), Color32::Black(), 0)) << c.what;
    }
    // A tint multiplies the texture, and is not left behind for the next draw.
    renderer.Clear(Color32::Black());
    renderer.DrawTexture(texture, RotatedRect({20, 20}, {40, 40}, 90), Color32{255, 0, 0, 255});
    // Drawn without a tint straight after the red one. If the tint stayed on the texture, the
    // green probed at (80, 10) would come out black.
    renderer.DrawTexture(texture, RectF{50, 0, 40, 40});
    Image pixels = renderer.ReadPixels();
    EXPECT_TRUE(Near(pixels.GetPixel(30, 30), Color32{0, 0, 0, 255}, 0));    // green times red
    EXPECT_TRUE(Near(pixels.GetPixel(30, 10), Red, 0));
    EXPECT_TRUE(Near(pixels.GetPixel(80, 10), Green, 0));
}

TEST_F(HeadlessWindowTest, SetTargetRefusesPlainTexture) {
    Texture plain = Texture::FromImage(GetRenderer(), Image(4, 4, Red));
    // Only a texture made by CreateTarget can be drawn into; one uploaded from an image is
    // refused.
    EXPECT_THROW(GetRenderer().SetTarget(&plain), RenderError);
}

TEST_F(HeadlessWindowTest, FrameCaptureKeepsPresentedFrameForScreenshot) {
    Renderer& renderer = GetRenderer();
    // Nothing has been presented yet, so there is no frame to save.
    EXPECT_THROW(renderer.SaveLastFrame(std::filesystem::temp_directory_path() / "never.png"), ImageError);
    // Capture has to be on before Present, since that call is what keeps the frame.
    renderer.SetFrameCapture(true);
    renderer.SetClearColor(Blue);
    // Clear without an argument uses the colour set by SetClearColor, which is why blue is
    // expected in the corner of the saved picture.
    renderer.Clear();
    renderer.FillRect({10, 10, 5, 5}, Yellow);
    renderer.Present();
    // The next frame's drawing must not change the captured one.
    renderer.Clear(Red);

    auto path = std::filesystem::temp_directory_path() /
                ("render_screenshot_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png");
    renderer.SaveLastFrame(path);
    Image saved = Image::LoadPng(path);
    std::filesystem::remove(path);
    EXPECT_EQ(saved.Width(), 1280);
    EXPECT_EQ(saved.Height(), 720);
    EXPECT_TRUE(Near(saved.GetPixel(0, 0), Blue, 0));
    EXPECT_TRUE(Near(saved.GetPixel(12, 12), Yellow, 0));
}

TEST(TextureLifetime, TextureOutlivingItsWindowReadsNullAndDrawsNothing) {
    // Declared outside the block so that it outlives the window. The test does without the
    // fixture, whose own open window would make the ones created here fail.
    Texture survivor;
    {
        Window window(WindowDef{.headless = true});
        survivor = Texture::FromImage(window.GetRenderer(), Image(8, 8, Red));
        ASSERT_NE(survivor.Native(), nullptr);
    }
    // Once its window is gone the texture has no native handle but still knows its size. Updating
    // it throws, whereas drawing it is quietly skipped.
    EXPECT_EQ(survivor.Native(), nullptr);
    EXPECT_EQ(survivor.Width(), 8);
    EXPECT_THROW(survivor.Update(Image(8, 8)), RenderError);
    // A second window afterwards works, and the stale texture draws as a no-op.
    Window window(WindowDef{.headless = true});
    window.GetRenderer().Clear(Blue);
    window.GetRenderer().DrawTexture(survivor, RectF{0, 0, 8, 8});
    EXPECT_TRUE(Near(window.GetRenderer().ReadPixels().GetPixel(4, 4), Blue, 0));
}

TEST_F(HeadlessWindowTest, BadGeometryIsRefused) {
    Vertex two[] = {{{0, 0}}, {{1, 1}}};
    EXPECT_THROW(GetRenderer().DrawGeometry(nullptr, two), std::invalid_argument);
    Vertex three[] = {{{0, 0}}, {{1, 0}}, {{1, 1}}};
    // Three vertices allow the indices 0 to 2, so 3 is the first one out of range.
    int outOfRange[] = {0, 1, 3};
    EXPECT_THROW(GetRenderer().DrawGeometry(nullptr, three, outOfRange), std::invalid_argument);
    // A polygon needs at least three corners; the span passes only two of them.
    EXPECT_THROW(GetRenderer().FillConvexPolygon(std::span(three, 2)), std::invalid_argument);
}

}  // namespace
}  // namespace engine

namespace engine::test {
namespace {

// A texture drawn in its own memory shows the very pixels of one uploaded from an
// image, also where they are translucent or clear (the texture skips clear margins).
TEST_F(HeadlessWindowTest, TextureDrawnInPlaceShowsTheSamePixelsAsAnUploadedImage) {
    Renderer& renderer = GetRenderer();
    Image picture(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 4; x < 36 - y / 3; ++x)
            picture.SetPixel(x, y, Color32{uint8_t(x * 6), uint8_t(y * 8), uint8_t(255 - x * 3), uint8_t(60 + x * 4)});
    const Texture uploaded = Texture::FromImage(renderer, picture);
    const Texture drawn = Texture::Drawn(renderer, 40, 30, [&](std::span<uint8_t> rgba) {
        // The callback gets the texture's memory as 40 * 30 * 4 = 4800 bytes, in the layout Image
        // uses. The size is checked before the copy because std::copy would otherwise write past
        // the end.
        ASSERT_EQ(rgba.size(), picture.Pixels().size());
        std::copy(picture.Pixels().begin(), picture.Pixels().end(), rgba.begin());
    });
    // Both copies are drawn over the same opaque, non-black colour, so a translucent or clear
    // pixel handled differently changes the result and is not hidden by black.
    renderer.Clear(Color32{10, 20, 30, 255});
    renderer.DrawTexture(uploaded, RectF{0, 0, 40, 30});
    renderer.DrawTexture(drawn, RectF{100, 0, 40, 30});
    const Image frame = renderer.ReadPixels();
    // The second copy lies exactly 100 pixels to the right, so each pixel is compared with its
    // twin in the same frame, without tolerance.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(frame.GetPixel(x, y), frame.GetPixel(100 + x, y)) << x << "," << y;
}

}  // namespace
}  // namespace engine::test
