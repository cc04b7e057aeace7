// Shaded (per-vertex colour) triangles: the game's outlined shapes and ground are drawn
// this way, so the own rasterizer's fast span must give SDL's colours at every slope.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"

namespace engine {
namespace {

struct ShadedCase {
    const char* what;
    Vertex corners[3];
};

Image Draw(const ShadedCase& c, bool own) {
    WindowDef def{.width = 320, .height = 200, .vsync = false, .headless = true};
    def.ownSoftwareRasterizer = own;
    Window window(def);
    Renderer& renderer = window.GetRenderer();
    Texture target = Texture::CreateTarget(renderer, 320, 200);
    renderer.SetTarget(&target);
    renderer.Clear(Color32{20, 40, 90, 255});
    renderer.DrawGeometry(nullptr, c.corners);
    Image pixels = renderer.ReadPixels();
    renderer.SetTarget(nullptr);
    return pixels;
}

TEST(ShadedTrianglesTest, OwnRasterizerShadesAsSdlDoes) {
    const ShadedCase cases[] = {
        {"opaque ground shade",
         {{{0, 20}, Color32{140, 100, 70, 255}}, {{320, 60}, Color32{120, 90, 60, 255}}, {{160, 200}, Color32{60, 40, 30, 255}}}},
        {"see-through puff",
         {{{40, 10}, Color32{240, 230, 210, 220}}, {{300, 40}, Color32{240, 230, 210, 0}}, {{90, 190}, Color32{200, 190, 170, 120}}}},
        {"a long sliver",
         {{{0, 99}, Color32{255, 0, 0, 255}}, {{320, 100}, Color32{0, 0, 255, 255}}, {{0, 101}, Color32{0, 255, 0, 255}}}},
    };
    for (const ShadedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Image expected = Draw(c, false);
        const Image actual = Draw(c, true);
        int differing = 0, inside = 0;
        for (int y = 0; y < expected.Height(); ++y)
            for (int x = 0; x < expected.Width(); ++x) {
                const Color32 a = actual.GetPixel(x, y), e = expected.GetPixel(x, y);
                const int off =
                    std::max({std::abs(a.r - e.r), std::abs(a.g - e.g), std::abs(a.b - e.b), std::abs(a.a - e.a)});
                differing += off > 3;
                inside += !(e == Color32{20, 40, 90, 255});
            }
        ASSERT_GT(inside, 0);
        // Only coverage at the edges may differ between the two.
        EXPECT_LE(differing, std::max(8, inside / 20)) << differing << " of " << inside << " pixels differ";
    }
}

// Inside a shaded triangle every pixel takes the colour interpolated at its centre, each
// channel in its own place.
TEST(ShadedTrianglesTest, EveryChannelIsInterpolatedAtPixelCentres) {
    WindowDef def{.width = 320, .height = 200, .vsync = false, .headless = true};
    Window window(def);
    Renderer& renderer = window.GetRenderer();
    ASSERT_TRUE(renderer.UsesOwnRasterizer());
    Texture target = Texture::CreateTarget(renderer, 320, 200);
    renderer.SetTarget(&target);
    renderer.Clear(Color32::Black());
    // Red rises to the right, green downward, blue falls to the right; opaque, and then
    // see-through over black.
    for (uint8_t alpha : {uint8_t(255), uint8_t(128)}) {
        const Vertex corners[] = {{{0, 0}, Color32{0, 0, 255, alpha}},
                                  {{640, 0}, Color32{255, 0, 0, alpha}},
                                  {{0, 400}, Color32{0, 255, 255, alpha}}};
        renderer.Clear(Color32::Black());
        renderer.DrawGeometry(nullptr, corners);
        const Image pixels = renderer.ReadPixels();
        int worst = 0;
        for (int y = 0; y < 200; y += 7)
            for (int x = 0; x < 320; x += 5) {
                const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
                const float r = 255.0f * cx / 640.0f, g = 255.0f * cy / 400.0f, b = 255.0f - r;
                const float a = float(alpha) / 255.0f;
                const Color32 p = pixels.GetPixel(x, y);
                worst = std::max({worst, std::abs(int(p.r) - int(std::lround(r * a))),
                                  std::abs(int(p.g) - int(std::lround(g * a))),
                                  std::abs(int(p.b) - int(std::lround(b * a)))});
            }
        EXPECT_LE(worst, 2) << "alpha " << int(alpha);
    }
    renderer.SetTarget(nullptr);
}

}  // namespace
}  // namespace engine
