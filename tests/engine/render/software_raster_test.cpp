/*
 * Checks the software rasterizer from two sides. Some tests go through a headless window and its
 * renderer: one scene is drawn with SDL's software renderer and with the own rasterizer and the
 * two images are compared within tolerances, then blending along shared edges and clipping are
 * checked on single pixels. The others build a SoftwareRaster straight over a PixelBuffer, without
 * a window, to feed it extreme numbers and to check a magnified texture pixel by pixel. Pixels in
 * those buffers are 32-bit words with alpha in the top byte, then red, green and blue.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <limits>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/software_raster.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"
#include "tests/engine/render/headless_window.h"

namespace engine {
namespace {

constexpr Color32 Navy{0, 0, 64, 255};

// Every blend mode, tints, scaled, mirrored and turned textures, shaded polygons and
// lines, all overlapping, into a 200 x 160 target.
Image DrawMixedScene(const WindowDef& def) {
    // Declared before the textures, so it is destroyed after them; they are made from its renderer
    // and must not outlive it.
    Window window(def);
    Renderer& renderer = window.GetRenderer();
    Texture target = Texture::CreateTarget(renderer, 200, 160);
    renderer.SetTarget(&target);
    renderer.Clear(Navy);

    Image sprite(16, 16);
    // Columns 0 to 3 are fully clear; from there alpha climbs from 92 at x = 4 to 235 at x = 15,
    // so one sprite exercises skipped, blended and nearly opaque texels. Red and green change with
    // x and y, which makes a wrong texel or a swapped axis show up as a wrong colour.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            sprite.SetPixel(x, y, Color32{uint8_t(x * 16), uint8_t(y * 16), 200, uint8_t(x < 4 ? 0 : 40 + x * 13)});
    Texture texture = Texture::FromImage(renderer, sprite);

    // Each rectangle is shifted by (20, 10) from the one before and overlaps it, so every blend
    // mode here works on colours left by earlier calls. Changing the order changes the picture.
    renderer.FillRect({10, 10, 60, 40}, Color32{255, 200, 0, 255});
    renderer.FillRect({30, 20, 60, 40}, Color32{255, 255, 255, 100});
    renderer.FillRect({50, 30, 60, 40}, Color32{200, 0, 0, 180}, BlendMode::Additive);
    renderer.FillRect({70, 40, 60, 40}, Color32{128, 255, 128, 255}, BlendMode::Modulate);
    renderer.DrawTexture(texture, RectF{120, 10, 64, 48});
    renderer.DrawTexture(texture, RectF{120, 70, 32, 32}, Color32{255, 128, 64, 200});
    // The corners start at the right (x = 184) and run to the left (x = 152), which mirrors the
    // texture.
    renderer.DrawTexture(texture, Quad{glm::vec2{184, 110}, glm::vec2{152, 110}, glm::vec2{152, 150}, glm::vec2{184, 150}});
    renderer.DrawTexture(texture, RotatedRect({40, 120}, {48, 48}, 30), Color32{255, 255, 255, 160});
    Vertex shaded[] = {{{90, 100}, Color32{255, 0, 0, 255}}, {{140, 100}, Color32{0, 255, 0, 200}},
                       {{140, 150}, Color32{0, 0, 255, 255}}, {{90, 150}, Color32{255, 255, 0, 120}}};
    renderer.FillConvexPolygon(shaded);
    const glm::vec2 line[] = {{5, 155}, {60, 90}, {110, 155}};
    renderer.DrawLines(line, false, Color32{255, 255, 255, 200}, 3);
    // Has to come before the target is reset, while the 200 x 160 texture is still the one being
    // drawn into.
    Image pixels = renderer.ReadPixels();
    renderer.SetTarget(nullptr);
    return pixels;
}

TEST(SoftwareRasterTest, OwnRasterizerDrawsWhatSdlsSoftwareRendererDraws) {
    WindowDef sdl{.headless = true};
    sdl.ownSoftwareRasterizer = false;
    const Image expected = DrawMixedScene(sdl);
    // Leaves ownSoftwareRasterizer at its default, so the probe also checks that the own
    // rasterizer is what a plain headless window gets. Without that check the test could compare
    // SDL with itself and pass.
    WindowDef own{.headless = true};
    {
        Window probe(own);
        ASSERT_TRUE(probe.GetRenderer().UsesOwnRasterizer());
    }
    const Image actual = DrawMixedScene(own);
    ASSERT_EQ(actual.Width(), expected.Width());
    // Colours must agree to rounding. Pixels may differ where the two sample a
    // stretched texture at a different texel or follow slightly different coverage
    // rules at an edge: few, and (but for edges) by little.
    int differing = 0, far = 0;
    for (int y = 0; y < expected.Height(); ++y)
        for (int x = 0; x < expected.Width(); ++x) {
            const Color32 a = actual.GetPixel(x, y), e = expected.GetPixel(x, y);
            // The largest error of the four channels. The bytes are promoted to int before
            // subtracting, so a negative difference keeps its sign until abs.
            const int off = std::max({std::abs(a.r - e.r), std::abs(a.g - e.g), std::abs(a.b - e.b), std::abs(a.a - e.a)});
            differing += off > 3;
            far += off > 96;
        }
    const int pixels = expected.Width() * expected.Height();
    // With 32000 pixels the limits are 1280 and 320. A pixel that is off by more than 96 counts
    // towards both.
    EXPECT_LT(differing, pixels / 25) << differing << " pixels differ";
    EXPECT_LT(far, pixels / 100) << far << " pixels differ widely";
    // Set the variable to a path prefix to get three PNGs for looking at a failure. Differences
    // are multiplied by 4, so an error of 4 shows as 16; alpha is left out of the picture.
    if (const char* dump = std::getenv("FLING_DUMP_DIFF")) {
        Image diff(expected.Width(), expected.Height(), Color32::Black());
        for (int y = 0; y < expected.Height(); ++y)
            for (int x = 0; x < expected.Width(); ++x) {
                const Color32 a = actual.GetPixel(x, y), e = expected.GetPixel(x, y);
                diff.SetPixel(x, y, Color32{uint8_t(std::abs(a.r - e.r) * 4), uint8_t(std::abs(a.g - e.g) * 4),
                                            uint8_t(std::abs(a.b - e.b) * 4), 255});
            }
        diff.SavePng(std::string(dump) + "-diff.png");
        actual.SavePng(std::string(dump) + "-own.png");
        expected.SavePng(std::string(dump) + "-sdl.png");
    }
}

// Gives the window tests a suite of their own, because GoogleTest does not let TEST and TEST_F
// share a suite name.
class SoftwareRasterWindowTest : public test::HeadlessWindowTest {};

TEST_F(SoftwareRasterWindowTest, TrianglesSharingAnEdgeBlendEachPixelOnce) {
    Renderer& renderer = GetRenderer();
    ASSERT_TRUE(renderer.UsesOwnRasterizer());
    renderer.Clear(Color32::Black());
    // A turned quad is two triangles; at half alpha a pixel blended twice would show.
    renderer.FillQuad(RotatedRect({100, 100}, {120, 70}, 33), Color32{255, 255, 255, 128});
    const Vertex fan[] = {{{300, 100}, Color32{255, 255, 255, 128}}, {{360, 60}, Color32{255, 255, 255, 128}},
                          {{390, 130}, Color32{255, 255, 255, 128}}, {{330, 170}, Color32{255, 255, 255, 128}},
                          {{280, 150}, Color32{255, 255, 255, 128}}};
    renderer.FillConvexPolygon(fan);
    const Image frame = renderer.ReadPixels();
    int covered = 0;
    for (int y = 0; y < 220; ++y)
        for (int x = 0; x < 420; ++x) {
            const uint8_t r = frame.GetPixel(x, y).r;
            // White at alpha 128 over black gives 128. A second blend on the same pixel would give
            // about 192, and a gap along a shared edge is caught by the count below only if it is
            // large.
            ASSERT_TRUE(r == 0 || r == 128) << "pixel (" << x << ", " << y << ") is " << int(r);
            covered += r == 128;
        }
    // The quad covers about 8400 pixels and the fan about 6850, so neither shape alone can reach
    // 9000: both must have been drawn.
    EXPECT_GT(covered, 9000);
}

TEST_F(SoftwareRasterWindowTest, ClipLimitsDrawingUntilReset) {
    Renderer& renderer = GetRenderer();
    renderer.Clear(Color32::Black());
    // Covers pixels 10 to 29 on both axes; 30 is already outside, which is why the checks below
    // look at x = 9 and x = 30.
    renderer.SetClipRect(RectF{10, 10, 20, 20});
    renderer.FillRect({0, 0, 100, 100}, Color32{255, 0, 0, 255});
    Image sprite(4, 4, Color32{0, 255, 0, 255});
    Texture texture = Texture::FromImage(renderer, sprite);
    renderer.DrawTexture(texture, RotatedRect({50, 50}, {80, 80}, 10));
    renderer.SetClipRect(std::nullopt);
    // Lies wholly outside the old clip, so it appears only if the reset took effect.
    renderer.FillRect({200, 200, 5, 5}, Color32{0, 0, 255, 255});
    const Image frame = renderer.ReadPixels();
    EXPECT_EQ(frame.GetPixel(9, 20), Color32::Black());
    EXPECT_EQ(frame.GetPixel(30, 20), Color32::Black());
    EXPECT_EQ(frame.GetPixel(20, 20), (Color32{0, 255, 0, 255}));   // turned texture inside the clip
    EXPECT_EQ(frame.GetPixel(25, 12), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(frame.GetPixel(10, 10), (Color32{255, 0, 0, 255}));  // in the clip, left of the turned texture
    // Both the red rectangle and the turned texture reach this pixel; the clip alone keeps it
    // black.
    EXPECT_EQ(frame.GetPixel(60, 60), Color32::Black());
    EXPECT_EQ(frame.GetPixel(202, 202), (Color32{0, 0, 255, 255}));  // after the reset
}

TEST(SoftwareRasterTest, WildCoordinatesAreDrawnSafely) {
    PixelBuffer buffer;
    buffer.Resize(64, 64);
    std::fill(buffer.pixels.begin(), buffer.pixels.end(), 0xFF000000u);
    SoftwareRaster raster(buffer.View(), PixelClip{0, 0, 64, 64});
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Spans -1e30 to 1e30, far beyond what an int can hold. Converting such a float to int is
    // undefined in C++, so the rectangle has to be limited to the clip first; the whole buffer
    // should still turn red.
    raster.FillRect({-1e30f, -1e30f, 2e30f, 2e30f}, Color32{255, 0, 0, 255}, BlendMode::Alpha);
    EXPECT_EQ(buffer.pixels[0], 0xFFFF0000u);
    raster.FillRect({nan, 0, 10, 10}, Color32::White(), BlendMode::Alpha);
    raster.FillRect({0, 0, inf, inf}, Color32{0, 255, 0, 255}, BlendMode::None);
    // The product of two such coordinates is 1e40, above the largest float (about 3.4e38).
    const Vertex huge[] = {{{-1e20f, -1e20f}}, {{1e20f, 5}}, {{5, 1e20f}}};
    raster.DrawTriangles(nullptr, huge, {}, BlendMode::Alpha);
    // The first three vertices include a NaN corner; the last three are a single point, a triangle
    // of zero area.
    const Vertex bad[] = {{{nan, 0}}, {{10, 10}}, {{0, 10}}, {{3, 3}}, {{3, 3}}, {{3, 3}}};
    raster.DrawTriangles(nullptr, bad, {}, BlendMode::Alpha);
    PixelBuffer texels;
    texels.Resize(2, 2);
    texels.pixels = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    // The source rectangle spans rows -5 to -2, entirely above the 2 x 2 texture, and is about 1e9
    // texels wide.
    raster.CopyRect(texels, {-5, -5, 1e9f, 3}, {0, 0, 64, 64}, true, false, Color32::White(), BlendMode::Alpha);
    // The texture's u runs from -1e9 to 1e9 along the 64-pixel top edge, about 31 million texels
    // per pixel.
    const Vertex textured[] = {{{0, 0}, Color32::White(), {-1e9f, 0}}, {{64, 0}, Color32::White(), {1e9f, 0}},
                               {{0, 64}, Color32::White(), {0, 1e9f}}};
    raster.DrawTriangles(&texels, textured, {}, BlendMode::Alpha);
    SUCCEED();  // nothing read or written outside the buffers (the sanitizer build checks)
}

TEST(SoftwareRasterTest, AMagnifiedTextureShowsEachTexelOverItsBlockOfPixels) {
    // 3 x 2 texels blown up to 9 x 4 pixels, also mirrored: each texel covers a 3 x 2
    // block, a clear texel leaves the background showing.
    constexpr uint32_t Red = 0xFFFF0000u, Blue = 0xFF0000FFu, Green = 0xFF00FF00u, White = 0xFFFFFFFFu, Clear = 0u;
    // Opaque and unlike every texel colour, so a pixel left untouched can be told from one that
    // was drawn.
    constexpr uint32_t Back = 0xFF202020u;
    PixelBuffer texels;
    texels.Resize(3, 2);
    texels.pixels = {Red, Clear, Blue, Green, White, Clear};
    texels.FindVisibleTexels();
    for (bool mirror : {false, true}) {
        SCOPED_TRACE(mirror);
        PixelBuffer frame;
        frame.Resize(9, 4);
        std::fill(frame.pixels.begin(), frame.pixels.end(), Back);
        SoftwareRaster raster(frame.View(), PixelClip{0, 0, 9, 4});
        raster.CopyRect(texels, {0, 0, 3, 2}, {0, 0, 9, 4}, mirror, false, Color32::White(), BlendMode::Alpha);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 9; ++x) {
                // Mirroring flips columns only. For x = 4, y = 3 with mirror on, u = 2 - 1 = 1 and
                // the row is 1, so index 4 is expected: White.
                const int u = mirror ? 2 - x / 3 : x / 3;
                const uint32_t texel = texels.pixels[size_t((y / 2) * 3 + u)];
                EXPECT_EQ(frame.pixels[size_t(y * 9 + x)], texel == Clear ? Back : texel) << x << ", " << y;
            }
    }
}

}  // namespace
}  // namespace engine
