#pragma once
// The editor's background grid: lines across its object's area, as many cells as its
// tiling asks for.

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"

/// Spans one unit of its object's space (scale the object to the area it covers) with
/// `Tiling` cells along x and y, drawn as thin lines that widen with the cells so they
/// read at every zoom.
class EditorGrid : public engine::Component {
public:
    /// Most cells along one axis; larger tilings are drawn at this.
    static constexpr int MaxCells = 400;

    /// Cells along x and y.
    glm::vec2 Tiling() const { return _tiling; }
    /// Sets the cells along x and y and lays the lines out again.
    void SetTiling(glm::vec2 tiling);
    /// Lines drawn now (both directions).
    int LineCount() const { return _lines; }

protected:
    void OnCreate() override;

private:
    friend void RegisterEditorTypes();
    void Build();

    glm::vec2 _tiling{100.0f, 100.0f};
    engine::Color _color = engine::Color::FromBytes(255, 255, 255, 40);
    /// Line width as a share of a cell.
    float _lineShare = 0.04f;
    int _sortingOrder = -90;
    int _lines = 0;
};
