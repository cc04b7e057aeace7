#pragma once
// Flat shapes with an outline and a soft vertical shade: the game's art style.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/graphics/drawable.h"

namespace engine {

enum class ShapeKind { Rectangle, Circle, Polygon };

/// The filled area of a polygon whose sides may cross (a zigzag drawn as one outline):
/// `points` is the outline followed by the points where its sides cross, `indices`
/// three per triangle into `points`; each loop the crossings cut off is filled.
struct PolygonFill {
    std::vector<glm::vec2> points;
    std::vector<int> indices;
};

/// A filled shape in the object's local space: a rectangle of `Size` centred on the
/// object, a circle of `Radius`, or a simple polygon of `Points` (convex or not, in
/// order). The fill blends from `FillColor` at the top to `ShadeColor` at the bottom.
class ShapeRenderer : public TintedDrawable {
public:

    ShapeKind Kind = ShapeKind::Rectangle;
    glm::vec2 Size{1.0f, 1.0f};
    float Radius = 0.5f;
    std::vector<glm::vec2> Points;
    Color FillColor = Color::White();
    Color ShadeColor = Color::White();
    Color OutlineColor = Color::FromBytes(40, 40, 48);
    /// Outline width in world units; 0 draws none.
    float OutlineWidth = 0.04f;
    // Tint (from TintedDrawable) multiplies fill, shade and outline (fades and flashes).

    void Draw(const DrawContext& context) override;

    /// The outline points in local space (a circle as 32 segments).
    std::vector<glm::vec2> LocalOutline() const;

private:
    /// The polygon's fill, made anew only when its corners change: shapes keep their
    /// corners from frame to frame, and filling costs far more than drawing.
    const PolygonFill& CachedFill(const std::vector<glm::vec2>& outline);

    std::vector<glm::vec2> _filledOutline;
    PolygonFill _fill;
    bool _hasFill = false;
};

/// Triangle indices of a simple polygon (ear clipping); empty when it has fewer than
/// three points or no area. Corners that make no turn are left out.
std::vector<int> TriangulatePolygon(const std::vector<glm::vec2>& points);

/// The fill of `outline`, cut into simple loops where its sides cross; no triangles
/// when it has no area.
PolygonFill FillPolygon(const std::vector<glm::vec2>& outline);

}  // namespace engine
