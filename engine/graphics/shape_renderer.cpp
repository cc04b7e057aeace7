#include "engine/graphics/shape_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <utility>

#include "engine/graphics/camera.h"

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
// The ring is a linked list walked onwards from the last ear, and an ear is tested only
// against the reflex corners near it (in a simple ring, when any corner lies in a
// candidate ear, a reflex one does), so a ring of small ears costs about linear time.
bool ClipEars(const std::vector<glm::vec2>& points, std::vector<int> ring, float flat, std::vector<int>& out) {
    if (RingArea(points, ring) < 0) std::reverse(ring.begin(), ring.end());  // counter-clockwise
    const int n = int(ring.size());
    std::vector<int> prev(static_cast<size_t>(n)), next(static_cast<size_t>(n));
    std::vector<char> alive(static_cast<size_t>(n), 1), reflex(static_cast<size_t>(n), 0), listed(static_cast<size_t>(n), 0);
    for (int k = 0; k < n; ++k) {
        prev[size_t(k)] = (k + n - 1) % n;
        next[size_t(k)] = (k + 1) % n;
    }
    int count = n;
    auto at = [&](int k) { return points[size_t(ring[size_t(k)])]; };
    auto turn = [&](int k) { return Cross(at(prev[size_t(k)]), at(k), at(next[size_t(k)])); };
    // The reflex corners in a grid over the ring, so that a small ear looks only at the
    // corners near it; points that are not numbers keep one plain list.
    glm::vec2 low = at(0), high = at(0);
    bool finite = true;
    for (int k = 0; k < n; ++k) {
        const glm::vec2 p = at(k);
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const int cells = finite ? std::max(1, int(std::sqrt(float(n)))) : 1;
    const glm::vec2 extent = glm::max(high - low, glm::vec2(1e-30f));
    auto cellOf = [&](float v, float lo, float size) {
        if (cells == 1) return 0;
        return std::clamp(int(std::floor((v - lo) / size * float(cells))), 0, cells - 1);
    };
    std::vector<std::vector<int>> grid(size_t(cells) * size_t(cells));
    int reflexCount = 0;  // live reflex corners: none left, every convex corner is an ear
    auto classify = [&](int k) {
        const bool was = reflex[size_t(k)];
        reflex[size_t(k)] = turn(k) <= 0;
        reflexCount += int(reflex[size_t(k)]) - int(was);
        if (reflex[size_t(k)] && !listed[size_t(k)]) {
            listed[size_t(k)] = 1;
            const glm::vec2 p = at(k);
            grid[size_t(cellOf(p.y, low.y, extent.y)) * size_t(cells) + size_t(cellOf(p.x, low.x, extent.x))].push_back(k);
        }
    };
    auto unlink = [&](int k) {
        alive[size_t(k)] = 0;
        if (reflex[size_t(k)]) --reflexCount;
        reflex[size_t(k)] = 0;
        next[size_t(prev[size_t(k)])] = next[size_t(k)];
        prev[size_t(next[size_t(k)])] = prev[size_t(k)];
        --count;
    };
    // Drops the corners that make no turn, starting from `work`, and those that the
    // drops leave without one; then sorts the corners they touched anew.
    std::vector<int> work;
    auto dropFlat = [&]() {
        std::vector<int> touched;
        while (!work.empty()) {
            const int k = work.back();
            work.pop_back();
            if (!alive[size_t(k)]) continue;
            touched.push_back(k);
            if (count > 3 && std::abs(turn(k)) <= flat) {
                work.push_back(prev[size_t(k)]);
                work.push_back(next[size_t(k)]);
                unlink(k);
            }
        }
        for (int k : touched) {
            if (alive[size_t(k)]) classify(k);
        }
    };
    for (int k = n - 1; k >= 0; --k) work.push_back(k);
    dropFlat();

    auto isEar = [&](int k) {
        if (reflex[size_t(k)]) return false;
        if (reflexCount == 0) return true;
        const glm::vec2 a = at(prev[size_t(k)]), b = at(k), c = at(next[size_t(k)]);
        const glm::vec2 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
        // One cell more on each side, so that rounding never hides a corner.
        const int x0 = std::max(cellOf(lo.x, low.x, extent.x) - 1, 0), x1 = std::min(cellOf(hi.x, low.x, extent.x) + 1, cells - 1);
        const int y0 = std::max(cellOf(lo.y, low.y, extent.y) - 1, 0), y1 = std::min(cellOf(hi.y, low.y, extent.y) + 1, cells - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                std::vector<int>& cell = grid[size_t(y) * size_t(cells) + size_t(x)];
                size_t keep = 0;
                bool empty = true;
                for (size_t i = 0; i < cell.size(); ++i) {
                    const int r = cell[i];
                    if (!alive[size_t(r)] || !reflex[size_t(r)]) {
                        listed[size_t(r)] = 0;  // gone or convex now: out of the grid
                        continue;
                    }
                    cell[keep++] = r;
                    if (!empty) continue;
                    const glm::vec2 p = at(r);
                    if (p == a || p == b || p == c) continue;
                    if (InTriangle(p, a, b, c)) empty = false;
                }
                cell.resize(keep);
                if (!empty) return false;
            }
        return true;
    };

    int k = 0;
    while (!alive[size_t(k)]) ++k;
    int misses = 0;
    while (count > 3) {
        if (!isEar(k)) {
            k = next[size_t(k)];
            if (++misses > count) return false;
            continue;
        }
        const int before = prev[size_t(k)], after = next[size_t(k)];
        out.insert(out.end(), {ring[size_t(before)], ring[size_t(k)], ring[size_t(after)]});
        unlink(k);
        work.push_back(after);
        work.push_back(before);
        dropFlat();
        misses = 0;
        k = alive[size_t(before)] ? before : (alive[size_t(after)] ? after : next[size_t(after)]);
        while (!alive[size_t(k)]) k = next[size_t(k)];
    }
    const int a = k, b = next[size_t(a)], c = next[size_t(b)];
    if (count == 3 && std::abs(Cross(at(a), at(b), at(c))) > flat) out.insert(out.end(), {ring[size_t(a)], ring[size_t(b)], ring[size_t(c)]});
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

// Whether any two sides of the ring cross, as the ordered search of SplitAtCrossings
// would find: the same pairs tested the same way, but only pairs whose sides share a
// cell of a grid over the ring, so an outline without crossings costs about linear time
// instead of testing every pair. Sides spread over too many cells, and points that are
// not numbers, fall back to every pair.
bool AnyCrossing(const std::vector<glm::vec2>& points, const std::vector<int>& r) {
    const int m = int(r.size());
    auto side = [&](int i, int j) {
        return Crossing(points[size_t(r[size_t(i)])], points[size_t(r[size_t(i + 1)])], points[size_t(r[size_t(j)])],
                        points[size_t(r[size_t((j + 1) % m)])]).has_value();
    };
    auto every = [&] {
        for (int i = 0; i < m; ++i)
            for (int j = i + 2; j < m; ++j) {
                if (i == 0 && j == m - 1) continue;
                if (side(i, j)) return true;
            }
        return false;
    };
    if (m < 32) return every();
    glm::vec2 low = points[size_t(r[0])], high = low;
    for (int k : r) {
        const glm::vec2 p = points[size_t(k)];
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return every();
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const int cells = int(std::ceil(2.0f * std::sqrt(float(m))));
    const glm::vec2 extent = glm::max(high - low, glm::vec2(1e-30f));
    const glm::vec2 margin = extent * 1e-6f;  // so that rounding never hides a crossing
    auto cellOf = [&](float v, float lo, float size) {
        return std::clamp(int(std::floor((v - lo) / size * float(cells))), 0, cells - 1);
    };
    // (cell, side) for every cell a side's box touches, sorted by cell: the sides that
    // share a cell stand next to each other, in ascending order.
    std::vector<std::pair<std::int64_t, int>> entries;
    const size_t maxEntries = size_t(16) * size_t(m);
    for (int i = 0; i < m; ++i) {
        const glm::vec2 a = points[size_t(r[size_t(i)])], b = points[size_t(r[size_t((i + 1) % m)])];
        const glm::vec2 lo = glm::min(a, b) - margin, hi = glm::max(a, b) + margin;
        const int x0 = cellOf(lo.x, low.x, extent.x), x1 = cellOf(hi.x, low.x, extent.x);
        const int y0 = cellOf(lo.y, low.y, extent.y), y1 = cellOf(hi.y, low.y, extent.y);
        if (entries.size() + size_t(x1 - x0 + 1) * size_t(y1 - y0 + 1) > maxEntries) return every();
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) entries.emplace_back(std::int64_t(y) * cells + x, i);
    }
    std::sort(entries.begin(), entries.end());
    for (size_t p = 0; p < entries.size();) {
        size_t end = p;
        while (end < entries.size() && entries[end].first == entries[p].first) ++end;
        for (size_t u = p; u < end; ++u)
            for (size_t v = u + 1; v < end; ++v) {
                const int i = entries[u].second, j = entries[v].second;
                if (j < i + 2 || (i == 0 && j == m - 1)) continue;
                if (side(i, j)) return true;
            }
        p = end;
    }
    return false;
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
        if (cuts >= MaxCuts || !AnyCrossing(points, r)) {
            loops.push_back(std::move(r));
            continue;
        }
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

const PolygonFill& ShapeRenderer::CachedFill(const std::vector<glm::vec2>& outline) {
    if (!_hasFill || outline != _filledOutline) {
        _fill = FillPolygon(outline);
        _filledOutline = outline;
        _hasFill = true;
    }
    return _fill;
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

    // Scratch lists kept between shapes: a frame draws hundreds of them.
    static thread_local std::vector<Vertex> vertices;
    static thread_local std::vector<glm::vec2> screen;
    vertices.clear();
    screen.clear();
    const Camera::ScreenMap toScreen = context.camera.ScreenMapping();
    for (auto& p : local) {
        glm::vec2 s = toScreen(glm::vec3(m * glm::vec4(p, 0, 1)));
        float t = span > 0 ? (top - p.y) / span : 0.0f;
        vertices.push_back({s, ToColor32(Color::Lerp(fill, shade, t))});
        screen.push_back(s);
    }
    if (Kind == ShapeKind::Polygon) {
        // Points where the sides cross join the fill; with no triangles there is no
        // fill (an empty index list would draw the corners themselves as triangles).
        const PolygonFill& fillShape = CachedFill(local);
        for (size_t i = local.size(); i < fillShape.points.size(); ++i) {
            const glm::vec2 p = fillShape.points[i];
            const float t = span > 0 ? (top - p.y) / span : 0.0f;
            vertices.push_back({toScreen(glm::vec3(m * glm::vec4(p, 0, 1))), ToColor32(Color::Lerp(fill, shade, t))});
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
