/*
 * Checks the blur against a slow but plain reference, and camera screenshots for their size, their
 * colour and the state they leave the camera in. The blur tests work on images in memory and need
 * no engine, while the camera tests open a headless host to have a renderer. GetBlurred accepts an
 * image or a render target and returns an opaque image in both cases. Screenshots must leave the
 * camera's own target texture in place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/graphics/camera.h"
#include "engine/host/host.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "tests/support/engine_fixture.h"
#include "ui/display/screenshot_and_blur.h"

namespace {

using engine::Color32;
using engine::Image;

/// A small image with varied colours and alphas.
Image Pattern(int width, int height) {
    // The casts wrap at 256, so neighbouring pixels can differ sharply: red at (6, 4) is 222 + 44
    // = 266, stored as 10. Alpha stays far below 255 at the sizes used, so an opaque result must
    // have been set by the blur.
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel(x, y, {uint8_t(x * 37 + y * 11), uint8_t(255 - x * 23), uint8_t(y * 53), uint8_t(x * 9)});
    return image;
}

/// The blur done the slow way: every window summed in full, edges clamped.
Image ReferenceBlur(const Image& image, int radius, int iterations) {
    const int w = image.Width(), h = image.Height();
    // Doubles keep the full value between passes, so rounding happens just once at the end. Alpha
    // is left out because the result is opaque.
    std::vector<double> pixels(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color32 c = image.GetPixel(x, y);
            double* p = &pixels[(size_t(y) * w + x) * 3];
            p[0] = c.r / 255.0, p[1] = c.g / 255.0, p[2] = c.b / 255.0;
        }
    // Blurs along one axis. Results go to a second buffer, since writing in place would feed
    // pixels already blurred into the next window.
    auto pass = [&](bool horizontal) {
        std::vector<double> next(pixels.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int ch = 0; ch < 3; ++ch) {
                    double sum = 0;
                    for (int d = -radius; d <= radius; ++d) {
                        // Positions outside the image repeat the edge pixel. With x = 0 and a
                        // radius of 2 the columns read are 0, 0, 0, 1, 2.
                        int sx = horizontal ? std::clamp(x + d, 0, w - 1) : x;
                        int sy = horizontal ? y : std::clamp(y + d, 0, h - 1);
                        sum += pixels[(size_t(sy) * w + sx) * 3 + ch];
                    }
                    // The divisor is the full window, repeated edge pixels included, so an area of
                    // one colour keeps its colour right up to the border.
                    next[(size_t(y) * w + x) * 3 + ch] = sum / (2 * radius + 1);
                }
        pixels = std::move(next);
    };
    // One iteration is a horizontal pass and then a vertical one, which together average a square.
    // With 0 iterations the pixels go through unchanged.
    for (int i = 0; i < iterations; ++i) {
        pass(true);
        pass(false);
    }
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double* p = &pixels[(size_t(y) * w + x) * 3];
            out.SetPixel(x, y, {uint8_t(std::lround(p[0] * 255)), uint8_t(std::lround(p[1] * 255)),
                                uint8_t(std::lround(p[2] * 255)), 255});
        }
    return out;
}

// Allows a difference of 1 per byte, as running sums and full sums may round differently. The
// sizes are compared first, because the loop uses the length of one image to index both.
void ExpectClose(const Image& actual, const Image& expected) {
    ASSERT_EQ(actual.Width(), expected.Width());
    ASSERT_EQ(actual.Height(), expected.Height());
    auto a = actual.Pixels(), e = expected.Pixels();
    for (size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(int(a[i]), int(e[i]), 1) << "byte " << i;
}

TEST(LinearBlurTest, RunningSumsMatchTheFullWindowEverywhere) {
    struct Case {
        int width, height, radius, iterations;
    };
    // The small sizes put the edges into nearly every window: a radius of 10 spans 21 pixels on an
    // image just 7 wide.
    const Case cases[] = {
        {7, 5, 1, 1}, {7, 5, 2, 2}, {7, 5, 10, 1},  // a window wider than the image
        {1, 6, 3, 1}, {6, 1, 2, 3},                 // one column, one row
        {1, 1, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " r" << c.radius << " i" << c.iterations);
        Image source = Pattern(c.width, c.height);
        ExpectClose(ScreenshotAndBlur::GetBlurred(source, c.radius, c.iterations),
                    ReferenceBlur(source, c.radius, c.iterations));
    }
}

TEST(LinearBlurTest, RadiusZeroKeepsColoursAndMakesEveryPixelOpaque) {
    Image source = Pattern(6, 4);
    Image opaque = source;
    // Pixels are four bytes with alpha last, so starting at 3 and stepping by 4 touches alpha
    // alone.
    for (size_t i = 3; i < opaque.Pixels().size(); i += 4) opaque.Pixels()[i] = 255;
    EXPECT_TRUE(std::ranges::equal(ScreenshotAndBlur::GetBlurred(source, 0, 1).Pixels(), opaque.Pixels()));
    // Negative radius counts as 0, no iterations only makes the copy opaque.
    EXPECT_TRUE(std::ranges::equal(ScreenshotAndBlur::GetBlurred(source, -5, 1).Pixels(), opaque.Pixels()));
    EXPECT_TRUE(std::ranges::equal(ScreenshotAndBlur::GetBlurred(source, 3, 0).Pixels(), opaque.Pixels()));
    EXPECT_TRUE(std::ranges::equal(ScreenshotAndBlur::GetBlurred(source, 3, -2).Pixels(), opaque.Pixels()));
    // An empty image comes back empty, even with a valid radius and iteration count.
    EXPECT_TRUE(ScreenshotAndBlur::GetBlurred(Image(), 3, 2).Empty());
}

TEST(LinearBlurTest, HugeRadiusStaysFastAndAveragesTheWholeLine) {
    Image row(3, 1);
    row.SetPixel(0, 0, {0, 0, 0, 255});
    row.SetPixel(1, 0, {90, 90, 90, 255});
    row.SetPixel(2, 0, {180, 180, 180, 255});
    // Beyond the image the edges repeat: the window holds about half of each end.
    Image blurred = ScreenshotAndBlur::GetBlurred(row, 2'000'000'000, 1);
    // At x = 0 the window holds 2,000,000,001 times 0, one 90 and 1,999,999,999 times 180, which
    // averages to about 90. Its width of 4,000,000,001 does not fit a 32-bit int, and visiting
    // every position would take far too long.
    for (int x = 0; x < 3; ++x) EXPECT_NEAR(blurred.GetPixel(x, 0).r, 90, 1) << x;
}

class ScreenshotAndBlurTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::HostOptions options;
        options.headless = true;
        options.width = 640;
        options.height = 360;
        _host = std::make_unique<engine::Host>(options);
        _camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        // Nothing else is in the scene, so a screenshot shows this colour everywhere and any pixel
        // can be checked.
        _camera->BackgroundColor = engine::Color::FromBytes(30, 160, 90);
    }
    void TearDown() override {
        // The host goes before the base teardown, so it does not outlive the engine state that is
        // cleared there.
        _host.reset();
        EngineTest::TearDown();
    }
    std::unique_ptr<engine::Host> _host;
    engine::Camera* _camera = nullptr;
};

TEST_F(ScreenshotAndBlurTest, DownSampleGivesAnImageForAnyValue) {
    struct Case {
        int downSample, width, height;
    };
    // Each side is divided on its own and kept at 1 or more: with 500, 640 / 500 gives 1 while 360
    // / 500 gives 0 and is raised to 1.
    const Case cases[] = {
        {1, 640, 360}, {4, 160, 90}, {3, 213, 120},  // integer division
        {0, 640, 360}, {-7, 640, 360},               // below 1: full size
        {500, 1, 1}, {1'000'000, 1, 1},              // past the size: one pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.downSample);
        Image shot = ScreenshotAndBlur::GetScreenshot(*_camera, c.downSample);
        EXPECT_EQ(shot.Width(), c.width);
        EXPECT_EQ(shot.Height(), c.height);
        EXPECT_EQ(shot.GetPixel(shot.Width() / 2, shot.Height() / 2), (Color32{30, 160, 90, 255}));
        // The camera had no target before the shot, so none may be left behind; otherwise it would
        // go on drawing into the screenshot's texture.
        EXPECT_EQ(_camera->TargetTexture, nullptr);
    }
}

TEST_F(ScreenshotAndBlurTest, CameraKeepsItsOwnTargetAndBadSizesAreRefused) {
    // The 8 x 8 target is far smaller than the requested shot, so a width of 240 shows that the
    // shot did not use it.
    auto own = std::make_shared<engine::Texture>(engine::Texture::CreateTarget(_host->GetWindow().GetRenderer(), 8, 8));
    _camera->TargetTexture = own;
    EXPECT_EQ(ScreenshotAndBlur::GetScreenshot(*_camera, 240, 180).Width(), 240);
    EXPECT_EQ(_camera->TargetTexture, own);
    // Covers zero, a negative side and one pixel more than the largest allowed side. Unlike a bad
    // down-sample value, an explicit size is not corrected but throws.
    for (auto [w, h] : {std::pair{0, 10}, {10, -1}, {engine::Image::MaxSide + 1, 10}})
        EXPECT_THROW(ScreenshotAndBlur::GetScreenshot(*_camera, w, h), engine::ImageError) << w << "x" << h;
}

TEST_F(ScreenshotAndBlurTest, BlurredRenderTargetIsReadBack) {
    engine::Renderer& renderer = _host->GetWindow().GetRenderer();
    engine::Texture target = engine::Texture::CreateTarget(renderer, 12, 8);
    renderer.SetTarget(&target);
    // Averaging a single colour gives that colour again, so exact values can be expected even in
    // the corner. Only alpha changes, from 100 to 255.
    renderer.Clear(Color32{10, 20, 250, 100});
    // Drawing goes back to the default target before the texture is read and later destroyed.
    renderer.SetTarget(nullptr);
    Image blurred = ScreenshotAndBlur::GetBlurred(target, 2, 2);
    ASSERT_EQ(blurred.Width(), 12);
    EXPECT_EQ(blurred.GetPixel(0, 7), (Color32{10, 20, 250, 255}));
    EXPECT_EQ(blurred.GetPixel(6, 4), (Color32{10, 20, 250, 255}));
}

}  // namespace
