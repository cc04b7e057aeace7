#include "editor/scene/editor_grid.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/graphics/shape_renderer.h"

void EditorGrid::OnCreate() { Build(); }

void EditorGrid::SetTiling(glm::vec2 tiling) {
    _tiling = tiling;
    Build();
}

void EditorGrid::Build() {
    engine::GameObject& self = Owner();
    for (auto& child : self.Children())
        if (child->Name() == "grid line") engine::World::Destroy(child.get());
    const glm::vec3 scale = GetTransform().LossyScale();
    const int cellsX = std::clamp(static_cast<int>(std::lround(_tiling.x)), 1, MaxCells);
    const int cellsY = std::clamp(static_cast<int>(std::lround(_tiling.y)), 1, MaxCells);
    // Lines are made in world widths: the object is scaled to the area.
    const float cellWorld = std::min(scale.x / cellsX, scale.y / cellsY);
    const float width = cellWorld * _lineShare;
    _lines = 0;
    auto line = [&](float x, float y, float w, float h) {
        auto* object = engine::GameObject::Create("grid line", &self);
        object->GetTransform().SetLocalPosition({x, y, 0.0f});
        auto* shape = object->AddComponent<engine::ShapeRenderer>();
        shape->Kind = engine::ShapeKind::Rectangle;
        shape->Size = {w, h};
        shape->FillColor = _color;
        shape->ShadeColor = _color;
        shape->OutlineWidth = 0.0f;
        shape->SortingOrder = _sortingOrder;
        ++_lines;
    };
    for (int i = 0; i <= cellsX; ++i)
        line(-0.5f + static_cast<float>(i) / cellsX, 0.0f, scale.x > 0 ? width / scale.x : 0.0f, 1.0f);
    for (int j = 0; j <= cellsY; ++j)
        line(0.0f, -0.5f + static_cast<float>(j) / cellsY, 1.0f, scale.y > 0 ? width / scale.y : 0.0f);
}
