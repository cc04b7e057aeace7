#include "engine/physics/shape_builder.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/physics/convex_hull.h"

namespace engine {
namespace {

// Sizes below these are nothing to Box2D (and trip its internal checks).
constexpr float MinRadius = 1e-4f;
constexpr float MinArea = 1e-6f;

b2Vec2 B2(glm::vec2 v) { return {v.x, v.y}; }

bool Finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

/// Box2D rounds every polygon by a skin of b2_polygonRadius; moving the corners in by it
/// puts the rounded surface where the author drew the outline, so boxes rest on each
/// other instead of a skin's width apart. Shapes too thin to shrink keep their corners.
std::vector<glm::vec2> InsetBySkin(const std::vector<glm::vec2>& hull) {
    const float r = b2_polygonRadius;
    size_t n = hull.size();
    std::vector<glm::vec2> normals(n);
    for (size_t i = 0; i < n; ++i) {
        glm::vec2 e = hull[(i + 1) % n] - hull[i];
        normals[i] = glm::normalize(glm::vec2(e.y, -e.x));
    }
    std::vector<glm::vec2> out(n);
    for (size_t i = 0; i < n; ++i) {
        glm::vec2 a = normals[(i + n - 1) % n], b = normals[i];
        float d = 1.0f + glm::dot(a, b);
        if (d < 1e-3f) return hull;
        out[i] = hull[i] - r * (a + b) / d;
    }
    auto shrunk = ConvexHull(out, b2_maxPolygonVertices, b2_linearSlop, MinArea);
    return shrunk.size() == n ? shrunk : hull;
}

void AddHull(std::vector<std::unique_ptr<b2Shape>>& shapes, const std::vector<glm::vec2>& hull) {
    std::vector<b2Vec2> v;
    for (auto p : InsetBySkin(hull)) v.push_back(B2(p));
    auto polygon = std::make_unique<b2PolygonShape>();
    polygon->Set(v.data(), static_cast<int32>(v.size()));
    shapes.push_back(std::move(polygon));
}

}  // namespace

ShapeBuilder::ShapeBuilder(const glm::mat4& localToBody) : _m(localToBody) {}
ShapeBuilder::~ShapeBuilder() = default;

glm::vec2 ShapeBuilder::Map(glm::vec2 local) const {
    glm::vec4 p = _m * glm::vec4(local, 0.0f, 1.0f);
    return {p.x, p.y};
}

float ShapeBuilder::Stretch(glm::vec2 localDirection) const {
    glm::vec4 d = _m * glm::vec4(localDirection, 0.0f, 0.0f);
    return glm::length(glm::vec2(d.x, d.y));
}

void ShapeBuilder::AddCircle(glm::vec2 center, float radius) {
    float r = radius * std::max(Stretch({1, 0}), Stretch({0, 1}));
    glm::vec2 c = Map(center);
    if (!(r >= MinRadius) || !std::isfinite(r) || !Finite(c)) return;
    auto circle = std::make_unique<b2CircleShape>();
    circle->m_p = B2(c);
    circle->m_radius = r;
    _shapes.push_back(std::move(circle));
}

void ShapeBuilder::AddBox(glm::vec2 center, glm::vec2 size) {
    glm::vec2 h = glm::abs(size) * 0.5f;
    if (!(h.x > 0 && h.y > 0)) return;
    std::vector<glm::vec2> corners{center + glm::vec2(-h.x, -h.y), center + glm::vec2(h.x, -h.y),
                                   center + glm::vec2(h.x, h.y), center + glm::vec2(-h.x, h.y)};
    for (auto& p : corners) p = Map(p);
    // A box squashed by a zero scale is simply absent, not an authoring error.
    auto hull = ConvexHull(corners, b2_maxPolygonVertices, b2_linearSlop, MinArea);
    if (!hull.empty()) AddHull(_shapes, hull);
}

void ShapeBuilder::AddPolygon(const std::vector<glm::vec2>& points) {
    std::vector<glm::vec2> mapped;
    mapped.reserve(points.size());
    for (auto p : points) mapped.push_back(Map(p));
    auto hull = ConvexHull(mapped, b2_maxPolygonVertices, b2_linearSlop, MinArea);
    if (hull.empty()) {
        _degenerate = true;
        return;
    }
    AddHull(_shapes, hull);
}

void ShapeBuilder::AddCapsule(glm::vec2 a, glm::vec2 b, float radius) {
    glm::vec2 axis = b - a;
    float length = glm::length(axis);
    if (!(length > 0)) {
        AddCircle(a, radius);
        return;
    }
    glm::vec2 across(-axis.y / length, axis.x / length);
    float r = radius * Stretch(across);
    glm::vec2 pa = Map(a), pb = Map(b);
    if (!(r >= MinRadius) || !std::isfinite(r) || !Finite(pa) || !Finite(pb)) return;
    if (glm::length(pb - pa) < b2_linearSlop) {
        AddCircle((a + b) * 0.5f, radius);
        return;
    }
    // Two end circles and the rectangle between them, all in body space.
    for (glm::vec2 end : {pa, pb}) {
        auto circle = std::make_unique<b2CircleShape>();
        circle->m_p = B2(end);
        circle->m_radius = r;
        _shapes.push_back(std::move(circle));
    }
    glm::vec2 dir = glm::normalize(pb - pa);
    glm::vec2 n(-dir.y * r, dir.x * r);
    auto hull = ConvexHull({pa - n, pb - n, pb + n, pa + n}, b2_maxPolygonVertices, b2_linearSlop, MinArea);
    if (!hull.empty()) AddHull(_shapes, hull);
}

void ShapeBuilder::AddChain(const std::vector<glm::vec2>& points, bool loop) {
    std::vector<glm::vec2> v;
    v.reserve(points.size());
    for (auto p : points) {
        glm::vec2 q = Map(p);
        if (!Finite(q)) continue;
        // Box2D needs every edge longer than its slop.
        if (!v.empty() && glm::length(q - v.back()) <= b2_linearSlop) continue;
        v.push_back(q);
    }
    if (loop) {
        while (v.size() > 1 && glm::length(v.front() - v.back()) <= b2_linearSlop) v.pop_back();
        if (v.size() < 3) {
            _degenerate = !points.empty();
            return;
        }
        // Loop edges collide on their right side: counter-clockwise makes that the outside.
        if (SignedDoubleArea(v) < 0) std::reverse(v.begin(), v.end());
        std::vector<b2Vec2> b;
        for (auto p : v) b.push_back(B2(p));
        auto chain = std::make_unique<b2ChainShape>();
        chain->CreateLoop(b.data(), static_cast<int32>(b.size()));
        _shapes.push_back(std::move(chain));
        return;
    }
    if (v.size() < 2) {
        _degenerate = !points.empty();
        return;
    }
    // Chain edges are one-sided; a chain each way makes the line solid from both sides
    // while keeping the smooth sliding over its inner corners.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<b2Vec2> b;
        for (auto p : v) b.push_back(B2(p));
        if (pass == 1) std::reverse(b.begin(), b.end());
        b2Vec2 prev = b[0] + (b[0] - b[1]);
        b2Vec2 next = b.back() + (b.back() - b[b.size() - 2]);
        auto chain = std::make_unique<b2ChainShape>();
        chain->CreateChain(b.data(), static_cast<int32>(b.size()), prev, next);
        _shapes.push_back(std::move(chain));
    }
}

}  // namespace engine
