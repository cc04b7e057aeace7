#include "engine/graphics/shape_renderer.h"

#include <cmath>

namespace engine {
namespace {

Color32 ToColor32(const Color& c) {
    return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}

float Cross(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

std::vector<int> TriangulatePolygon(const std::vector<glm::vec2>& points) {
    std::vector<int> out;
    int n = static_cast<int>(points.size());
    if (n < 3) return out;
    float area = 0;
    for (int i = 0; i < n; ++i) {
        const auto& a = points[i];
        const auto& b = points[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    if (std::abs(area) < 1e-9f) return out;
    std::vector<int> ring(n);
    for (int i = 0; i < n; ++i) ring[i] = area > 0 ? i : n - 1 - i;  // counter-clockwise
    int guard = 0;
    while (ring.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        int m = static_cast<int>(ring.size());
        for (int i = 0; i < m; ++i) {
            int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
            glm::vec2 a = points[ia], b = points[ib], c = points[ic];
            if (Cross(a, b, c) <= 0) continue;  // reflex corner
            bool empty = true;
            for (int k : ring)
                if (k != ia && k != ib && k != ic && InTriangle(points[k], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            ring.erase(ring.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) break;  // self-intersecting: draw what was clipped
    }
    if (ring.size() == 3) out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return out;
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
        std::vector<int> indices = TriangulatePolygon(local);
        context.renderer.DrawGeometry(nullptr, vertices, indices);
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
