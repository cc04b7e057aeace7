/*
 * Draws the grid as filled screen rectangles, one per line. The area comes from the object's
 * position and scale and is cut to the camera's view, and the first visible line is computed, so
 * the cost follows the lines in view and not the size of the grid.
 */
#include "editor/scene/editor_grid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/graphics/camera.h"

void EditorGrid::Draw(const engine::DrawContext& context) {
    // Reset before the early returns, so a frame that draws nothing reports 0.
    _lines = 0;
    const engine::Transform& t = GetTransform();
    const glm::vec3 centre = t.Position();
    const glm::vec3 size = t.LossyScale();
    // At least one cell keeps the step divisions below from dividing by zero.
    const int cellsX = std::clamp(static_cast<int>(std::lround(_tiling.x)), 1, MaxCells);
    const int cellsY = std::clamp(static_cast<int>(std::lround(_tiling.y)), 1, MaxCells);
    // Written as a negation so that NaN is refused too.
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) return;
    const float stepX = size.x / cellsX, stepY = size.y / cellsY;
    const float left = centre.x - size.x * 0.5f, bottom = centre.y - size.y * 0.5f;
    const float ppu = context.PixelsPerUnit();
    // A 1 unit cell at 50 pixels per unit gives 0.04 * 50 = 2 pixels; at 10 it would be 0.4 and is
    // raised to 1.
    const float width = std::max(1.0f, std::min(stepX, stepY) * _lineShare * ppu);
    const engine::Color32 color{engine::Color::ToByte(_color.r), engine::Color::ToByte(_color.g),
                               engine::Color::ToByte(_color.b), engine::Color::ToByte(_color.a)};

    // The view in world units, and the part of the grid inside it.
    const engine::RectF view = context.camera.PixelRect();
    // Screen y grows downwards, so the view's lower left corner is at y + height.
    const glm::vec3 a = context.camera.ScreenToWorld({view.x, view.y + view.height});
    const glm::vec3 b = context.camera.ScreenToWorld({view.x + view.width, view.y});
    const float top = bottom + size.y, right = left + size.x;
    const float x0 = std::max(left, a.x), x1 = std::min(right, b.x);
    const float y0 = std::max(bottom, a.y), y1 = std::min(top, b.y);
    if (x0 > x1 || y0 > y1) return;
    const glm::vec2 low = context.ToScreen({x0, y0, 0.0f});
    const glm::vec2 high = context.ToScreen({x1, y1, 0.0f});
    const float screenTop = std::min(low.y, high.y), screenBottom = std::max(low.y, high.y);
    const float screenLeft = std::min(low.x, high.x), screenRight = std::max(low.x, high.x);

    // With left -50, step 1 and x0 -3.4 this starts at ceil(46.6) = 47, the line at -3. Index
    // cellsX is included because n cells have n + 1 lines.
    for (int i = static_cast<int>(std::ceil((x0 - left) / stepX)); i <= cellsX; ++i) {
        const float x = left + stepX * static_cast<float>(i);
        if (x > x1) break;
        const float sx = context.ToScreen({x, 0.0f, 0.0f}).x;
        context.renderer.FillRect({sx - width * 0.5f, screenTop, width, screenBottom - screenTop}, color);
        ++_lines;
    }
    for (int j = static_cast<int>(std::ceil((y0 - bottom) / stepY)); j <= cellsY; ++j) {
        const float y = bottom + stepY * static_cast<float>(j);
        if (y > y1) break;
        const float sy = context.ToScreen({0.0f, y, 0.0f}).y;
        context.renderer.FillRect({screenLeft, sy - width * 0.5f, screenRight - screenLeft, width}, color);
        ++_lines;
    }
}
