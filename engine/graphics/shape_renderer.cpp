#include "engine/graphics/shape_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>

namespace engine {
namespace {

Color32 ToColor32(const Color& c) {
    return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}

float Cross(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Twice the signed area of the ring (positive counter-clockwise).
float RingArea(const std::vector<glm::vec2>& points, const std::vector<int>& ring) {
    float area = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const glm::vec2 a = points[size_t(ring[i])], b = points[size_t(ring[(i + 1) % ring.size()])];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

// What counts as no area at the polygon's own scale, so that tiny shapes still fill.
float FlatArea(const std::vector<glm::vec2>& points) {
    glm::vec2 low = points[0], high = points[0];
    for (glm::vec2 p : points) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const glm::vec2 extent = high - low;
    const float size = std::max(extent.x, extent.y);
    return 1e-6f * size * size;
}

// Ear clipping of a simple ring into `out`; false when no ear is left (the sides cross).
// Corners that make no turn (doubled points, points along a side, spikes) bound no area
// and are dropped first, or they would block every ear that touches them.
bool ClipEars(const std::vector<glm::vec2>& points, std::vector<int> ring, float flat, std::vector<int>& out) {
    if (RingArea(points, ring) < 0) std::reverse(ring.begin(), ring.end());  // counter-clockwise
    while (ring.size() > 3) {
        const int m = int(ring.size());
        auto corner = [&](int i) {
            return std::array<glm::vec2, 3>{points[size_t(ring[size_t((i + m - 1) % m)])], points[size_t(ring[size_t(i)])],
                                            points[size_t(ring[size_t((i + 1) % m)])]};
        };
        bool removed = false;
        for (int i = 0; i < m && !removed; ++i) {
            const auto [a, b, c] = corner(i);
            if (std::abs(Cross(a, b, c)) <= flat) {
                ring.erase(ring.begin() + i);
                removed = true;
            }
        }
        if (removed) continue;
        for (int i = 0; i < m && !removed; ++i) {
            const auto [a, b, c] = corner(i);
            if (Cross(a, b, c) <= 0) continue;  // reflex corner
            bool empty = true;
            for (int k : ring) {
                const glm::vec2 p = points[size_t(k)];
                if (p == a || p == b || p == c) continue;
                if (InTriangle(p, a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.insert(out.end(), {ring[size_t((i + m - 1) % m)], ring[size_t(i)], ring[size_t((i + 1) % m)]});
            ring.erase(ring.begin() + i);
            removed = true;
        }
        if (!removed) return false;
    }
    if (ring.size() == 3 && std::abs(Cross(points[size_t(ring[0])], points[size_t(ring[1])], points[size_t(ring[2])])) > flat)
        out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return true;
}

// Where sides ab and cd cross inside both (touching ends do not count).
std::optional<glm::vec2> Crossing(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    const glm::vec2 r = b - a, s = d - c;
    const float denom = r.x * s.y - r.y * s.x;
    if (denom == 0) return std::nullopt;
    const glm::vec2 ac = c - a;
    const float t = (ac.x * s.y - ac.y * s.x) / denom;
    const float u = (ac.x * r.y - ac.y * r.x) / denom;
    constexpr float inside = 1e-5f;
    // Written so that points that are not numbers never cross.
    if (!(t > inside && t < 1 - inside && u > inside && u < 1 - inside)) return std::nullopt;
    return a + r * t;
}

// Cuts a ring whose sides cross into loops at the crossings, adding each crossing to
// `points`. Bounded: a polygon from a level file with hundreds of crossings keeps its
// last loops uncut rather than stalling the frame.
std::vector<std::vector<int>> SplitAtCrossings(std::vector<glm::vec2>& points, std::vector<int> ring) {
    constexpr int MaxCuts = 64;
    std::vector<std::vector<int>> pending{std::move(ring)}, loops;
    int cuts = 0;
    while (!pending.empty()) {
        std::vector<int> r = std::move(pending.back());
        pending.pop_back();
        const int m = int(r.size());
        std::optional<glm::vec2> cross;
        int i = 0, j = 0;
        for (i = 0; i < m && !cross && cuts < MaxCuts; ++i)
            for (j = i + 2; j < m && !cross; ++j) {
                if (i == 0 && j == m - 1) continue;  // neighbours through the first corner
                cross = Crossing(points[size_t(r[size_t(i)])], points[size_t(r[size_t(i + 1)])],
                                 points[size_t(r[size_t(j)])], points[size_t(r[size_t((j + 1) % m)])]);
            }
        if (!cross) {
            loops.push_back(std::move(r));
            continue;
        }
        --i, --j;  // the loops advanced past the crossing pair
        ++cuts;
        const int x = int(points.size());
        points.push_back(*cross);
        std::vector<int> outer(r.begin(), r.begin() + i + 1);
        outer.push_back(x);
        outer.insert(outer.end(), r.begin() + j + 1, r.end());
        std::vector<int> inner{x};
        inner.insert(inner.end(), r.begin() + i + 1, r.begin() + j + 1);
        pending.push_back(std::move(outer));
        pending.push_back(std::move(inner));
    }
    return loops;
}

}  // namespace

std::vector<int> TriangulatePolygon(const std::vector<glm::vec2>& points) {
    std::vector<int> out;
    if (points.size() < 3) return out;
    std::vector<int> ring(points.size());
    std::iota(ring.begin(), ring.end(), 0);
    const float flat = FlatArea(points);
    if (std::abs(RingArea(points, ring)) <= flat) return out;
    ClipEars(points, ring, flat, out);  // when stuck: draw what was clipped
    return out;
}

PolygonFill FillPolygon(const std::vector<glm::vec2>& outline) {
    PolygonFill fill{outline, {}};
    if (outline.size() < 3) return fill;
    std::vector<int> ring(outline.size());
    std::iota(ring.begin(), ring.end(), 0);
    const float flat = FlatArea(outline);
    for (const std::vector<int>& loop : SplitAtCrossings(fill.points, std::move(ring))) {
        if (loop.size() < 3 || std::abs(RingArea(fill.points, loop)) <= flat) continue;
        ClipEars(fill.points, loop, flat, fill.indices);
    }
    return fill;
}

std::vector<glm::vec2> ShapeRenderer::LocalOutline() const {
    switch (Kind) {
        case ShapeKind::Rectangle: {
            glm::vec2 h = Size * 0.5f;
            return {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
        }
        case ShapeKind::Circle: {
            std::vector<glm::vec2> out;
            constexpr int Segments = 32;
            for (int i = 0; i < Segments; ++i) {
                float a = 6.2831853f * i / Segments;
                out.push_back({Radius * std::cos(a), Radius * std::sin(a)});
            }
            return out;
        }
        case ShapeKind::Polygon: return Points;
    }
    return {};
}

void ShapeRenderer::Draw(const DrawContext& context) {
    std::vector<glm::vec2> local = LocalOutline();
    if (local.size() < 3) return;
    glm::mat4 m = DrawMatrix();
    float top = local[0].y, bottom = local[0].y;
    for (auto& p : local) {
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
    }
    float span = top - bottom;
    Color fill = FillColor * Tint, shade = ShadeColor * Tint;

    std::vector<Vertex> vertices;
    vertices.reserve(local.size());
    std::vector<glm::vec2> screen;
    screen.reserve(local.size());
    for (auto& p : local) {
        glm::vec2 s = context.ToScreen(glm::vec3(m * glm::vec4(p, 0, 1)));
        float t = span > 0 ? (top - p.y) / span : 0.0f;
        vertices.push_back({s, ToColor32(Color::Lerp(fill, shade, t))});
        screen.push_back(s);
    }
    if (Kind == ShapeKind::Polygon) {
        // Points where the sides cross join the fill; with no triangles there is no
        // fill (an empty index list would draw the corners themselves as triangles).
        PolygonFill fillShape = FillPolygon(local);
        for (size_t i = local.size(); i < fillShape.points.size(); ++i) {
            const glm::vec2 p = fillShape.points[i];
            const float t = span > 0 ? (top - p.y) / span : 0.0f;
            vertices.push_back({context.ToScreen(glm::vec3(m * glm::vec4(p, 0, 1))), ToColor32(Color::Lerp(fill, shade, t))});
        }
        if (!fillShape.indices.empty()) context.renderer.DrawGeometry(nullptr, vertices, fillShape.indices);
    } else {
        context.renderer.FillConvexPolygon(vertices);
    }
    if (OutlineWidth > 0) {
        float px = OutlineWidth * context.PixelsPerUnit() * std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1]);
        if (px < 1.0f) px = 1.0f;
        context.renderer.DrawLines(screen, true, ToColor32(OutlineColor * Tint), px);
    }
}

}  // namespace engine
