// Rows that are one colour fill as a flat span: a shade from top to bottom, a few texels
// stretched across the screen. They must come out as the stepped colours would.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "tests/engine/render/headless_window.h"

namespace engine {
namespace {

// Adds nothing to the headless window fixture. The type of its own gives these tests their own
// suite name, and each test still gets a fresh window.
class FlatRowsTest : public test::HeadlessWindowTest {};

// Colour from `top` at y 20 to `bottom` at y 220, plus `tiltPerPixel` levels of red per
// pixel to the right, at pixel centres, over black.
struct Shade {
    Color32 top, bottom;
    float tiltPerPixel;
    // Returns the exact level of channel k (0 to 3 for red, green, blue, alpha), neither rounded
    // nor clamped nor multiplied by alpha. For a red of 200 at the top and 40 at the bottom, y 120
    // gives t = 0.5 and so 120.
    float Channel(int k, float x, float y) const {
        const auto at = [k](Color32 c) { return float(k == 0 ? c.r : k == 1 ? c.g : k == 2 ? c.b : c.a); };
        const float t = (y - 20.0f) / 200.0f;
        return at(top) + (at(bottom) - at(top)) * t + (k == 0 ? tiltPerPixel * x : 0.0f);
    }
};

TEST_F(FlatRowsTest, ShadedPolygonsKeepTheirColoursAcrossWideRows) {
    Renderer& renderer = GetRenderer();
    // The flat spans under test belong to the engine's own rasterizer, so with any other one the
    // comparison would say nothing about them.
    ASSERT_TRUE(renderer.UsesOwnRasterizer());
    const struct Case {
        const char* what;
        Shade shade;
    } cases[] = {
        {"top to bottom, opaque", {{200, 80, 40, 255}, {40, 160, 221, 255}, 0.0f}},
        {"top to bottom, see-through", {{200, 80, 40, 140}, {40, 160, 221, 90}, 0.0f}},
        // Six levels of red across the row: too much to fill as one colour.
        {"tilted along the rows", {{100, 80, 40, 255}, {100, 160, 221, 255}, 0.01f}},
    };
    for (const Case& c : cases) {
        for (bool asTriangles : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (asTriangles ? ", as triangles" : ", as a polygon"));
            const float x0 = 10, x1 = 610;
            // Corner colours are rounded to whole levels before drawing: with the tilt, red 100.1
            // at x 10 becomes 100 and 106.1 at x 610 becomes 106. The drawn shade can therefore
            // differ slightly from the exact formula before a row is filled.
            auto corner = [&](float x, float y) {
                Color32 color;
                uint8_t* channels[] = {&color.r, &color.g, &color.b, &color.a};
                for (int k = 0; k < 4; ++k)
                    *channels[k] = uint8_t(std::lround(std::clamp(c.shade.Channel(k, x, y), 0.0f, 255.0f)));
                return Vertex{{x, y}, color};
            };
            const Vertex quad[] = {corner(x0, 20), corner(x1, 20), corner(x1, 220), corner(x0, 220)};
            renderer.Clear(Color32::Black());
            if (asTriangles) {
                // Both triangles share the diagonal from corner 0 to corner 2, so each row between
                // top and bottom crosses from one triangle into the other.
                const int triangles[] = {0, 1, 2, 2, 3, 0};
                renderer.DrawGeometry(nullptr, quad, triangles);
            } else {
                renderer.FillConvexPolygon(quad);
            }
            const Image frame = renderer.ReadPixels();
            int worst = 0;
            for (int y = 20; y < 220; ++y)
                for (int x = int(x0); x < int(x1); ++x) {
                    const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
                    const float a = c.shade.Channel(3, cx, cy) / 255.0f;
                    const Color32 p = frame.GetPixel(x, y);
                    // Over black the blend leaves colour * alpha / 255. Halfway down the
                    // see-through case, red 120 with alpha 115 is expected as about 54.
                    worst = std::max({worst, std::abs(int(p.r) - int(std::lround(c.shade.Channel(0, cx, cy) * a))),
                                      std::abs(int(p.g) - int(std::lround(c.shade.Channel(1, cx, cy) * a))),
                                      std::abs(int(p.b) - int(std::lround(c.shade.Channel(2, cx, cy) * a)))});
                }
            // Two levels leave room for the rounding of the corner colours and of the blend.
            EXPECT_LE(worst, 2);
        }
    }
}

TEST_F(FlatRowsTest, AFewTexelsStretchedAcrossDrawAsTheSameTexelsAtFullWidth) {
    Renderer& renderer = GetRenderer();
    // A vignette strip: every row one see-through colour; and a row of two colours.
    constexpr int Rows = 16, Wide = 500;
    Image narrow(4, Rows), wide(Wide, Rows);
    for (int y = 0; y < Rows; ++y) {
        // Alpha climbs by 17 a row, from 0 in the first to 255 in the last, so clear, translucent
        // and opaque rows are all covered.
        const Color32 c{uint8_t(16 + y), 14, uint8_t(200 - 9 * y), uint8_t(y * 255 / (Rows - 1))};
        // Row 5 changes colour at texel 2 of 4. Stretched to 500 pixels, a texel is 125 wide, so
        // the change falls at pixel 250, just where the wide image has it.
        for (int x = 0; x < 4; ++x) narrow.SetPixel(x, y, y == 5 && x >= 2 ? Color32{255, 0, 0, 200} : c);
        for (int x = 0; x < Wide; ++x) wide.SetPixel(x, y, y == 5 && x >= Wide / 2 ? Color32{255, 0, 0, 200} : c);
    }
    const Texture stretched = Texture::FromImage(renderer, narrow);
    const Texture copied = Texture::FromImage(renderer, wide);
    auto draw = [&](const Texture& texture, Color32 tint, BlendMode blend) {
        renderer.Clear(Color32::Black());
        // Stripes 20 wide with gaps of 20 put two different backgrounds under every row, so a span
        // that blends as though the background were one colour shows up.
        for (int x = 0; x < 620; x += 40) renderer.FillRect({float(x), 0, 20, 400}, Color32{90, 200, 60, 255});
        // The same rectangle serves both textures: the wide one keeps one texel per pixel across,
        // the narrow one is stretched 125 times, and both are 10 pixels tall per row.
        renderer.DrawTexture(texture, RectF{40, 30, float(Wide), Rows * 10.0f}, tint, blend);
        return renderer.ReadPixels();
    };
    for (BlendMode blend : {BlendMode::Alpha, BlendMode::Additive, BlendMode::None}) {
        for (Color32 tint : {Color32::White(), Color32{255, 255, 255, 128}, Color32{255, 128, 64, 200}}) {
            const Image a = draw(stretched, tint, blend), b = draw(copied, tint, blend);
            int differing = 0;
            // The area compared is larger than the drawn rectangle, so pixels spilled past its
            // edges count too. No tolerance is given: both ways must round alike.
            for (int y = 0; y < 400; ++y)
                for (int x = 0; x < 620; ++x) differing += a.GetPixel(x, y) != b.GetPixel(x, y);
            EXPECT_EQ(differing, 0) << "blend " << int(blend) << ", tint alpha " << int(tint.a);
        }
    }
}

}  // namespace
}  // namespace engine
