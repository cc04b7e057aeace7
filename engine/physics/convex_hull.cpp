/*
 * Builds a convex polygon from loose points in three stages. ConvexHull() sorts the finite points
 * and runs two chain passes, then Clean() removes short edges and nearly flat corners, and last a
 * loop sheds corners until the limit is met. Clean() runs again after each shed corner, because
 * its neighbours now form new edges. A result with fewer than three corners or too little area
 * comes back empty.
 */
#include "engine/physics/convex_hull.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Positive when o, a, b turn left, and twice the triangle's area: (0,0), (1,0), (0,1) gives 1.
float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

/// Drops corners closer than `minEdge` to the previous one and corners on a straight line.
void Clean(std::vector<glm::vec2>& hull, float minEdge) {
    bool changed = true;
    while (changed && hull.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < hull.size() && hull.size() >= 3; ++i) {
            glm::vec2 prev = hull[(i + hull.size() - 1) % hull.size()];
            glm::vec2 next = hull[(i + 1) % hull.size()];
            float edge = glm::length(hull[i] - prev);
            float chord = glm::length(next - prev);
            // The cross product over the chord is the corner's height above the line between its
            // neighbours. With minEdge 0.01, a height below 0.001 counts as straight.
            bool tooClose = edge < minEdge;
            // A corner that sticks out less than a fraction of the minimum edge is a line.
            bool straight = chord > 0 && std::fabs(Cross(prev, hull[i], next)) / chord < minEdge * 0.1f;
            if (tooClose || straight) {
                hull.erase(hull.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                // Restarts the scan, since the erased corner's neighbours must be measured against
                // each other.
                break;
            }
        }
    }
}

}  // namespace

float SignedDoubleArea(const std::vector<glm::vec2>& polygon) {
    float area = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        glm::vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - a.y * b.x;
    }
    return area;
}

std::vector<glm::vec2> ConvexHull(const std::vector<glm::vec2>& input, int maxCorners, float minEdge, float minArea) {
    std::vector<glm::vec2> points;
    points.reserve(input.size());
    // NaN has to go before the sort, whose comparison needs a consistent order.
    for (glm::vec2 p : input)
        if (std::isfinite(p.x) && std::isfinite(p.y)) points.push_back(p);
    if (points.size() < 3) return {};

    // Andrew's monotone chain.
    std::sort(points.begin(), points.end(), [](glm::vec2 a, glm::vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    std::vector<glm::vec2> hull(points.size() * 2);
    size_t k = 0;
    // Lower chain, left to right; popping on <= 0 also drops duplicates and collinear points.
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // Upper chain, right to left; `lower` keeps it from popping the rightmost point.
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The upper chain ends on the starting point again, so the last entry is dropped.
    hull.resize(k > 0 ? k - 1 : 0);

    Clean(hull, minEdge);
    while (static_cast<int>(hull.size()) > maxCorners) {
        size_t cheapest = 0;
        float least = INFINITY;
        for (size_t i = 0; i < hull.size(); ++i) {
            glm::vec2 prev = hull[(i + hull.size() - 1) % hull.size()];
            glm::vec2 next = hull[(i + 1) % hull.size()];
            float lost = std::fabs(Cross(prev, hull[i], next));
            if (lost < least) {
                least = lost;
                cheapest = i;
            }
        }
        hull.erase(hull.begin() + static_cast<std::ptrdiff_t>(cheapest));
        Clean(hull, minEdge);
    }
    if (hull.size() < 3 || SignedDoubleArea(hull) * 0.5f < minArea) return {};
    return hull;
}

}  // namespace engine
