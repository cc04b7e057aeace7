/*
 * Checks RoundedBox::Draw against a slow reference that works out each pixel by itself. PlainPixel
 * gets the edge coverage from Distance and mixes gradient, outline and alpha with Blend; the first
 * test compares it with the drawn image over a table of styles, the second covers empty and
 * oversized boxes. The match is exact, so a change of rounding in either of the two shows up as
 * wrong pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/rounded_box.h"

namespace engine {
namespace {

// The box worked out pixel by pixel from its distances, the plain way: what the
// drawing by spans must match exactly.
float Distance(float x, float y, float halfWidth, float halfHeight, float radius) {
    // Signed distance to the edge: negative inside, 0 on it, positive outside. With half sides of
    // 10, radius 4 and the point (9, 9), both q are 3, so the result is 4.243 - 4 = 0.243, just
    // outside the corner.
    const float qx = std::abs(x) - (halfWidth - radius);
    const float qy = std::abs(y) - (halfHeight - radius);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Rounds to nearest and expects t from 0 to 1, which keeps the result within a byte: 200 to 90 at
// 0.5 gives 145.
uint8_t Blend(uint8_t a, uint8_t b, float t) { return uint8_t(std::lround(float(a) + (float(b) - float(a)) * t)); }

Color32 Blend(Color32 a, Color32 b, float t) {
    return {Blend(a.r, b.r, t), Blend(a.g, b.g, t), Blend(a.b, b.b, t), Blend(a.a, b.a, t)};
}

Color32 PlainPixel(const RoundedBoxStyle& s, int x, int y) {
    const float hw = float(s.width) * 0.5f, hh = float(s.height) * 0.5f;
    // Radius and outline are limited to half the shorter side: a 33 x 21 box with radius 80 gets
    // 10.5.
    const float radius = std::clamp(s.radius, 0.0f, std::min(hw, hh));
    const float line = std::clamp(s.outlineWidth, 0.0f, std::min(hw, hh));
    // Measures from the box centre to the pixel's centre, hence the 0.5; column 0 of a 40 wide box
    // lies at -19.5.
    const float px = float(x) + 0.5f - hw, py = float(y) + 0.5f - hh;
    // The first row is exactly top and the last exactly bottom; a single row takes top and avoids
    // dividing by zero.
    const Color32 fill = Blend(s.top, s.bottom, s.height > 1 ? float(y) / float(s.height - 1) : 0.0f);
    // Coverage falls from 1 to 0 across one pixel, with 0.5 on the edge itself.
    const float outer = std::clamp(0.5f - Distance(px, py, hw, hh, radius), 0.0f, 1.0f);
    if (outer <= 0) return Color32::Transparent();
    Color32 color = fill;
    if (line > 0) {
        // The fill is a smaller box inside the outline, its radius reduced by the same width but
        // not below 0, as with radius 5 and outline 9.
        const float inner = std::clamp(0.5f - Distance(px, py, hw - line, hh - line, std::max(radius - line, 0.0f)),
                                       0.0f, 1.0f);
        color = Blend(s.outline, fill, inner);
    }
    // Coverage scales alpha alone; the colour channels are not premultiplied.
    color.a = uint8_t(std::lround(float(color.a) * outer));
    return color;
}

TEST(RoundedBoxTest, DrawsTheSamePixelsAsTheDistanceOfEveryPixel) {
    const Color32 top{250, 200, 40, 255}, bottom{200, 90, 10, 230}, ink{20, 20, 30, 255};
    const struct {
        const char* name;
        RoundedBoxStyle style;
    } cases[] = {
        {"panel with outline", {.width = 240, .height = 130, .radius = 24, .top = top, .bottom = bottom,
                                .outline = ink, .outlineWidth = 4}},
        {"no outline", {.width = 97, .height = 61, .radius = 13.5f, .top = top, .bottom = bottom}},
        {"square corners", {.width = 40, .height = 30, .radius = 0, .top = top, .bottom = top, .outline = ink,
                            .outlineWidth = 2}},
        {"pill", {.width = 180, .height = 40, .radius = 20, .top = top, .bottom = bottom, .outline = ink,
                  .outlineWidth = 3.5f}},
        {"outline wider than the radius", {.width = 60, .height = 50, .radius = 5, .top = top, .bottom = bottom,
                                           .outline = ink, .outlineWidth = 9}},
        {"all outline", {.width = 20, .height = 16, .radius = 6, .top = top, .bottom = bottom, .outline = ink,
                         .outlineWidth = 12}},
        {"radius over half the side", {.width = 33, .height = 21, .radius = 80, .top = top, .bottom = bottom}},
        {"one pixel high", {.width = 50, .height = 1, .radius = 3, .top = top, .bottom = bottom}},
        {"one pixel wide", {.width = 1, .height = 9, .radius = 0.4f, .top = top, .bottom = bottom, .outline = ink,
                            .outlineWidth = 0.3f}},
        {"translucent fill", {.width = 70, .height = 44, .radius = 11, .top = {255, 255, 255, 90},
                              .bottom = {0, 0, 0, 20}, .outline = {255, 0, 0, 128}, .outlineWidth = 1.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Image image = RoundedBox::Draw(c.style);
        ASSERT_EQ(image.Width(), c.style.width);
        ASSERT_EQ(image.Height(), c.style.height);
        // Mismatches are counted and the first is remembered, so a broken drawing gives one
        // message instead of thousands.
        int wrong = 0;
        std::string first;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                const Color32 want = PlainPixel(c.style, x, y), got = image.GetPixel(x, y);
                if (want == got) continue;
                if (wrong++ == 0) first = "at " + std::to_string(x) + "," + std::to_string(y);
            }
        EXPECT_EQ(wrong, 0) << "first wrong pixel " << first;
    }
}

TEST(RoundedBoxTest, EmptyAndOversizedBoxes) {
    EXPECT_TRUE(RoundedBox::Draw({.width = 0, .height = 10, .radius = 2}).Empty());
    EXPECT_TRUE(RoundedBox::Draw({.width = 10, .height = -3, .radius = 2}).Empty());
    // Sides above MaxSide are cut down to it. Top and bottom are equal, so the pixel checked
    // inside must have exactly that colour whatever its row.
    const Image big = RoundedBox::Draw({.width = RoundedBox::MaxSide + 500, .height = 8, .radius = 2,
                                        .top = {1, 2, 3, 255}, .bottom = {1, 2, 3, 255}});
    EXPECT_EQ(big.Width(), RoundedBox::MaxSide);
    EXPECT_EQ(big.GetPixel(RoundedBox::MaxSide / 2, 4), (Color32{1, 2, 3, 255}));
}

}  // namespace
}  // namespace engine
