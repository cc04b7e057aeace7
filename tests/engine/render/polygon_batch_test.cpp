// Batches of convex polygons (particles) and single shaded ones (shapes) draw the same
// pixels as their triangle fans.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"

namespace engine {
namespace {

// Polygons lie end to end in vertices: sizes {3, 5} means corners 0 to 2, then 3 to 7. The sizes
// must add up to the vertex count.
struct Batch {
    std::vector<Vertex> vertices;
    std::vector<int> sizes;
};

// Overlapping regular polygons of 3 to 24 corners at fractional places, from under a
// pixel to 40 pixels across, some see-through, some outside the target, and shaded
// triangles between them.
Batch MakeBatch() {
    Batch b;
    uint32_t seed = 12345;
    // A generator with a fixed seed, so each run draws the same shapes. The step wraps modulo
    // 2^32, and the upper 24 bits over 2^24 give a float from 0 up to but not including 1, without
    // rounding.
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / 16777216.0f;
    };
    for (int k = 0; k < 300; ++k) {
        const int corners = 3 + int(next() * 22);
        // Centres reach 20 pixels beyond the 320 x 200 target on each side, so clipping is
        // exercised. Braces evaluate left to right, which fixes the order of the next() calls.
        const glm::vec2 centre{next() * 360 - 20, next() * 240 - 20};
        // Multiplying two random numbers favours small radii, within 0.3 to 20.3.
        const float radius = 0.3f + next() * next() * 20;
        const float turn = next() * 6.283f;
        const Color32 color{uint8_t(next() * 255), uint8_t(next() * 255), uint8_t(next() * 255),
                            uint8_t(k % 3 == 0 ? 255 : next() * 255)};
        // Every seventh shape becomes a triangle with a colour per corner: green 0, 80, 160 and
        // alpha 255, 155, 55. It ignores corners, which has already been drawn from the sequence.
        if (k % 7 == 0) {
            for (int i = 0; i < 3; ++i) {
                const float a = turn + 2.094f * float(i);
                b.vertices.push_back({centre + radius * glm::vec2{std::cos(a), std::sin(a)},
                                      Color32{color.r, uint8_t(80 * i), color.b, uint8_t(255 - 100 * i)}});
            }
            b.sizes.push_back(3);
            continue;
        }
        for (int i = 0; i < corners; ++i) {
            const float a = turn + 6.2831853f * float(i) / float(corners);
            b.vertices.push_back({centre + radius * glm::vec2{std::cos(a), std::sin(a)}, color});
        }
        b.sizes.push_back(corners);
    }
    return b;
}

Image Draw(bool own, bool asPolygons, const Batch& batch) {
    WindowDef def{.width = 320, .height = 200, .vsync = false, .headless = true};
    def.ownSoftwareRasterizer = own;
    Window window(def);
    Renderer& renderer = window.GetRenderer();
    Texture target = Texture::CreateTarget(renderer, 320, 200);
    renderer.SetTarget(&target);
    renderer.Clear(Color32{30, 60, 90, 255});
    if (asPolygons) {
        renderer.DrawPolygons(batch.vertices, batch.sizes);
    } else {
        // The fans themselves, one triangle at a time.
        size_t at = 0;
        for (int size : batch.sizes) {
            for (int i = 1; i + 1 < size; ++i) {
                const Vertex triangle[3] = {batch.vertices[at], batch.vertices[at + size_t(i)],
                                            batch.vertices[at + size_t(i) + 1]};
                renderer.DrawGeometry(nullptr, triangle);
            }
            at += size_t(size);
        }
    }
    Image pixels = renderer.ReadPixels();
    renderer.SetTarget(nullptr);
    return pixels;
}

int Differing(const Image& a, const Image& b, int tolerance) {
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const Color32 p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            // A pixel counts once however many channels differ. Both images must have the same
            // size.
            n += std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance || std::abs(p.b - q.b) > tolerance ||
                 std::abs(p.a - q.a) > tolerance;
        }
    return n;
}

TEST(PolygonBatchTest, APolygonBatchDrawsItsFansExactly) {
    const Batch batch = MakeBatch();
    // Overlapping see-through shapes make drawing order show in the pixels. Routes are compared
    // within one rasterizer, not between the two.
    const Image fans = Draw(true, false, batch);
    const Image polygons = Draw(true, true, batch);
    EXPECT_EQ(Differing(fans, polygons, 0), 0);
    // Through SDL's renderer too (where edges follow SDL's own coverage rules).
    EXPECT_EQ(Differing(Draw(false, true, batch), Draw(false, false, batch), 0), 0);
}

TEST(PolygonBatchTest, ShadedPolygonsFillAsTheirFans) {
    // A shape's gradient (colour affine in position, drawn in one pass) and corners of
    // unrelated colours (left to the fan), from 4 to 32 corners, opaque and see-through.
    Batch shaded;
    uint32_t seed = 777;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / 16777216.0f;
    };
    for (int k = 0; k < 120; ++k) {
        const int corners = 4 + int(next() * 29);
        const glm::vec2 centre{next() * 320, next() * 200};
        const float radius = 2.0f + next() * 40;
        const bool gradient = k % 2 == 0;
        const bool star = k % 5 == 0;  // concave: its fan is no polygon of its own
        const uint8_t alpha = k % 3 == 0 ? uint8_t(90) : uint8_t(255);
        for (int i = 0; i < corners; ++i) {
            const float a = next() * 0.1f + 6.2831853f * float(i) / float(corners);
            const float r = star && i % 2 == 1 ? radius * 0.4f : radius;
            const glm::vec2 p = centre + r * glm::vec2{std::cos(a), std::sin(a)};
            const float t = (p.y - centre.y + radius) / (2 * radius);  // top to bottom
            const Color32 color = gradient ? Color32{uint8_t(200 - 120 * t), uint8_t(60 + 150 * t), 90, alpha}
                                           : Color32{uint8_t(next() * 255), uint8_t(next() * 255),
                                                     uint8_t(next() * 255), alpha};
            shaded.vertices.push_back({p, color});
        }
        shaded.sizes.push_back(corners);
    }
    const Image fans = Draw(true, false, shaded);
    WindowDef def{.width = 320, .height = 200, .vsync = false, .headless = true};
    Window window(def);
    Renderer& renderer = window.GetRenderer();
    Texture target = Texture::CreateTarget(renderer, 320, 200);
    renderer.SetTarget(&target);
    renderer.Clear(Color32{30, 60, 90, 255});
    // Each as a convex polygon, and as a mesh of fan triangles (the way a shape baked
    // into a level's mesh comes).
    auto drawAll = [&](bool asMesh) {
        renderer.Clear(Color32{30, 60, 90, 255});
        size_t at = 0;
        for (int size : shaded.sizes) {
            const auto corners = std::span<const Vertex>(shaded.vertices).subspan(at, size_t(size));
            if (asMesh) {
                std::vector<int> fan;
                for (int i = 1; i + 1 < size; ++i) fan.insert(fan.end(), {0, i, i + 1});
                renderer.DrawGeometry(nullptr, corners, fan);
            } else {
                renderer.FillConvexPolygon(corners);
            }
            at += size_t(size);
        }
        return renderer.ReadPixels();
    };
    const Image filled = drawAll(false);
    const Image mesh = drawAll(true);
    renderer.SetTarget(nullptr);
    // The same pixels; colours to rounding (one plane instead of one per triangle).
    EXPECT_EQ(Differing(fans, filled, 2), 0);
    EXPECT_EQ(Differing(fans, mesh, 2), 0);
    EXPECT_EQ(Differing(filled, mesh, 0), 0) << "a shape and its mesh draw alike";
}

TEST(PolygonBatchTest, BadBatchesAreRefused) {
    WindowDef def{.width = 64, .height = 64, .vsync = false, .headless = true};
    Window window(def);
    Renderer& renderer = window.GetRenderer();
    const Vertex corners[4] = {{{0, 0}}, {{10, 0}}, {{10, 10}}, {{0, 10}}};
    const int tooFew[] = {2};
    // 4 + 3 asks for seven corners where four exist.
    const int tooMany[] = {4, 3};
    EXPECT_THROW(renderer.DrawPolygons(corners, tooFew), std::invalid_argument);
    EXPECT_THROW(renderer.DrawPolygons(corners, tooMany), std::invalid_argument);
    const Vertex wild[4] = {{{NAN, 0}}, {{1e30f, 0}}, {{10, -1e30f}}, {{0, 10}}};
    const int four[] = {4};
    // NaN and huge coordinates must neither throw nor crash; what they draw is not checked.
    renderer.DrawPolygons(wild, four);
    SUCCEED();
}

}  // namespace
}  // namespace engine
