#pragma once
// The editor's background grid: lines across its object's area, as many cells as its
// tiling asks for.

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/graphics/drawable.h"

/// Spans one unit of its object's space, centred on it (scale the object to the area it
/// covers, unrotated) with `Tiling` cells along x and y. Only the lines inside the view
/// are drawn, as thin screen rectangles that widen with the cells so they read at every
/// zoom and cost little however fine the grid.
class EditorGrid : public engine::Drawable {
public:
    /// Most cells along one axis; larger tilings are drawn at this.
    static constexpr int MaxCells = 2000;

    /// Cells along x and y.
    glm::vec2 Tiling() const { return _tiling; }
    /// Sets the cells along x and y.
    void SetTiling(glm::vec2 tiling) { _tiling = tiling; }
    /// Lines drawn in the last frame (both directions).
    int LineCount() const { return _lines; }

    void Draw(const engine::DrawContext& context) override;

private:
    friend void RegisterEditorTypes();

    glm::vec2 _tiling{100.0f, 100.0f};
    engine::Color _color = engine::Color::FromBytes(255, 255, 255, 40);
    /// Line width as a share of a cell (at least one pixel).
    float _lineShare = 0.04f;
    int _lines = 0;
};
