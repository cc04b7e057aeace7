#pragma once
// The convex hull of a point set, cut down to what a Box2D polygon can hold.

#include <vector>

#include <glm/glm.hpp>

namespace engine {

/// The convex hull of `points` in counter-clockwise order without collinear or
/// near-duplicate corners (closer than `minEdge`). When it has more than `maxCorners`
/// corners, the corners whose removal loses the least area go first. Empty when the
/// points enclose no area of at least `minArea`.
std::vector<glm::vec2> ConvexHull(const std::vector<glm::vec2>& points, int maxCorners, float minEdge,
                                  float minArea);

/// Twice the signed area of a polygon (positive when counter-clockwise).
float SignedDoubleArea(const std::vector<glm::vec2>& polygon);

}  // namespace engine
