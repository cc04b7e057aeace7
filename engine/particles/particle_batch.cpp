#include "engine/particles/particle_batch.h"

#include <array>
#include <cmath>

namespace engine {

/// Unit circle points for `segments` corners, made once.
struct ParticleBatch::CircleTable {
    std::array<glm::vec2, MaxSegments> points;
    int segments;
    explicit CircleTable(int n) : segments(n) {
        // Corner 0 on top (y points down on screen), the rest going around.
        for (int i = 0; i < n; ++i) {
            float a = 6.2831853f * float(i) / float(n) - 1.5707963f;
            points[size_t(i)] = {std::cos(a), std::sin(a)};
        }
    }
};

namespace {

using CircleTable = ParticleBatch::CircleTable;

/// Few corners for the many tiny particles, more as a disc grows on screen.
const CircleTable& TableFor(float radius) {
    static const CircleTable t4(4), t6(6), t8(8), t12(12), t16(16), t24(24);
    if (radius <= 1.5f) return t4;
    if (radius <= 4.0f) return t6;
    if (radius <= 8.0f) return t8;
    if (radius <= 16.0f) return t12;
    if (radius <= 32.0f) return t16;
    return t24;
}

Color32 Transparent(Color32 c) { return {c.r, c.g, c.b, 0}; }

}  // namespace

void ParticleBatch::Clear() {
    _vertices.clear();
    _sizes.clear();
}

// One polygon: a row rasterizer walks one span per row of the disc.
void ParticleBatch::Disc(glm::vec2 center, float radius, Color32 color, const CircleTable* table) {
    if (!table) table = &TableFor(radius);
    const int n = table->segments;
    for (int i = 0; i < n; ++i) _vertices.push_back({center + table->points[size_t(i)] * radius, color, {0, 0}});
    _sizes.push_back(n);
}

void ParticleBatch::Ring(std::span<const glm::vec2> outer, std::span<const glm::vec2> inner, Color32 color) {
    const size_t n = outer.size();
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        for (glm::vec2 p : {outer[i], outer[j], inner[j], inner[i]}) _vertices.push_back({p, color, {0, 0}});
        _sizes.push_back(4);
    }
}

void ParticleBatch::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    _vertices.insert(_vertices.end(), {a, b, c});
    _sizes.push_back(3);
}

void ParticleBatch::AddCircle(glm::vec2 center, float radius, Color32 fill, float outline, Color32 outlineColor,
                              float softness) {
    if (!(radius > 0.05f)) return;
    const CircleTable& table = TableFor(radius);
    const int n = table.segments;
    if (outline > 0 && outlineColor.a > 0) {
        if (radius - outline <= 0.05f) {
            Disc(center, radius, outlineColor);
            return;
        }
        if (fill.a == 255) {
            // An opaque fill hides an outline disc beneath it: two polygons instead of a ring.
            Disc(center, radius, outlineColor, &table);
            Disc(center, radius - outline, fill, &table);
            return;
        }
        // A ring, so that a see-through fill does not show the outline colour beneath it.
        std::array<glm::vec2, MaxSegments> outer, inner;
        for (int i = 0; i < n; ++i) {
            outer[size_t(i)] = center + table.points[size_t(i)] * radius;
            inner[size_t(i)] = center + table.points[size_t(i)] * (radius - outline);
        }
        Ring({outer.data(), size_t(n)}, {inner.data(), size_t(n)}, outlineColor);
        radius -= outline;
    }
    if (fill.a == 0) return;
    if (softness <= 0) {
        Disc(center, radius, fill, &table);
        return;
    }
    // A solid core and a ring that fades from the core's colour to clear at the rim;
    // the ring's colours vary, so it stays in triangles.
    const float core = radius * (1.0f - std::min(softness, 1.0f));
    if (core > 0) Disc(center, core, fill, &table);
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const Vertex innerI{center + table.points[size_t(i)] * core, fill, {0, 0}};
        const Vertex innerJ{center + table.points[size_t(j)] * core, fill, {0, 0}};
        const Vertex outerI{center + table.points[size_t(i)] * radius, Transparent(fill), {0, 0}};
        const Vertex outerJ{center + table.points[size_t(j)] * radius, Transparent(fill), {0, 0}};
        Triangle(innerI, outerI, outerJ);
        Triangle(innerI, outerJ, innerJ);
    }
}

void ParticleBatch::AddBox(glm::vec2 center, glm::vec2 halfAcross, glm::vec2 halfDown, Color32 fill, float outline,
                           Color32 outlineColor) {
    auto corners = [center](glm::vec2 a, glm::vec2 d) {
        return std::array<glm::vec2, 4>{center - a - d, center + a - d, center + a + d, center - a + d};
    };
    std::array<glm::vec2, 4> outer = corners(halfAcross, halfDown);
    if (outline > 0 && outlineColor.a > 0) {
        auto shrink = [outline](glm::vec2 half) {
            float length = std::sqrt(half.x * half.x + half.y * half.y);
            return length > outline ? half * ((length - outline) / length) : glm::vec2(0.0f);
        };
        halfAcross = shrink(halfAcross);
        halfDown = shrink(halfDown);
        if (halfAcross == glm::vec2(0.0f) || halfDown == glm::vec2(0.0f)) {
            Quad(outer, outlineColor);
            return;
        }
        std::array<glm::vec2, 4> inner = corners(halfAcross, halfDown);
        if (fill.a == 255) Quad(outer, outlineColor);
        else Ring(outer, inner, outlineColor);
        outer = inner;
    }
    if (fill.a == 0) return;
    Quad(outer, fill);
}

void ParticleBatch::Quad(const std::array<glm::vec2, 4>& corners, Color32 color) {
    for (glm::vec2 p : corners) _vertices.push_back({p, color, {0, 0}});
    _sizes.push_back(4);
}

void ParticleBatch::AddSpark(glm::vec2 head, glm::vec2 tail, float halfWidth, Color32 color) {
    glm::vec2 along = head - tail;
    float length = std::sqrt(along.x * along.x + along.y * along.y);
    if (length < 1e-3f || color.a == 0) return;
    glm::vec2 dir = along / length;
    glm::vec2 side{-dir.y * halfWidth, dir.x * halfWidth};
    // The widest point sits a width behind the head, so short sparks read as dots.
    glm::vec2 shoulder = head - dir * std::min(halfWidth, length * 0.5f);
    const Vertex tip{head, color, {0, 0}}, left{shoulder + side, color, {0, 0}}, right{shoulder - side, color, {0, 0}};
    Triangle(tip, left, right);
    Triangle(left, {tail, Transparent(color), {0, 0}}, right);
}

void ParticleBatch::Draw(Renderer& renderer, BlendMode blend) const {
    if (_sizes.empty()) return;
    renderer.DrawPolygons(_vertices, _sizes, blend);
}

}  // namespace engine
