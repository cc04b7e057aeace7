#include "gameplay/run/static_scenery.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/shape_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/effects/static_batch_manager.h"
#include "gameplay/level/ground.h"

namespace {

// A list of what may stay rather than of what moves: a hazard added later is kept out
// without anyone remembering this file.
bool IsStill(const engine::Component& component) {
    return dynamic_cast<const engine::MeshRenderer*>(&component) ||
           dynamic_cast<const engine::ShapeRenderer*>(&component) ||
           dynamic_cast<const engine::Collider*>(&component) || dynamic_cast<const Ground*>(&component) ||
           dynamic_cast<const StaticObject*>(&component);
}

bool HoldsOnlyStill(const engine::GameObject& object) {
    for (const auto& component : object.Components())
        if (!IsStill(*component)) return false;
    return true;
}

// See-through shapes stay apart: where they overlap, one merged mesh does not blend
// exactly as the shapes drawn one by one.
bool IsOpaque(const engine::ShapeRenderer& shape) {
    const float alpha = shape.Tint.a * std::min({shape.FillColor.a, shape.ShadeColor.a,
                                                 shape.OutlineWidth > 0 ? shape.OutlineColor.a : 1.0f});
    return alpha >= 1.0f;
}

bool IsCandidate(const engine::GameObject& object) {
    const auto* mesh = object.GetComponent<engine::MeshRenderer>();
    const auto* shape = object.GetComponent<engine::ShapeRenderer>();
    if (shape && !IsOpaque(*shape)) return false;
    return mesh || shape;
}

void Collect(engine::GameObject& object, std::set<const engine::GameObject*>& found) {
    if (!object.ActiveSelf() || !HoldsOnlyStill(object)) return;
    if (!object.GetComponent<StaticObject>() && IsCandidate(object)) found.insert(&object);
    for (const auto& child : object.Children()) Collect(*child, found);
}

}  // namespace

std::size_t MarkStaticScenery(engine::GameObject& level) {
    if (!level.ActiveSelf()) return 0;
    for (const engine::GameObject* above = &level; above; above = above->Parent())
        if (above->GetComponent<engine::Rigidbody>()) return 0;
    std::set<const engine::GameObject*> found;
    for (const auto& child : level.Children()) Collect(*child, found);

    // A merged group draws after everything already made at its sorting layer and
    // order. A piece made before another drawing at its layer and order that stays apart
    // would swap places with it, so it stays apart too.
    using Key = std::pair<int, int>;
    std::set<Key> later;
    const auto& registry = engine::World::Get().Registry();
    std::vector<engine::GameObject*> marked;
    for (auto it = registry.rbegin(); it != registry.rend(); ++it) {
        const auto* drawable = dynamic_cast<const engine::Drawable*>(*it);
        if (!drawable || !drawable->IsActiveAndEnabled()) continue;
        const Key key{drawable->SortingLayer, drawable->SortingOrder};
        engine::GameObject& owner = drawable->Owner();
        if (found.count(&owner) && !later.count(key)) {
            if (!owner.GetComponent<StaticObject>()) marked.push_back(&owner);
            continue;
        }
        later.insert(key);
    }
    for (engine::GameObject* object : marked)
        if (!object->GetComponent<StaticObject>()) object->AddComponent<StaticObject>();
    return marked.size();
}

std::size_t BatchStaticScenery(engine::GameObject& level, engine::GameObject* parent) {
    const std::size_t marked = MarkStaticScenery(level);
    if (marked == 0) return marked;
    engine::GameObject* object = engine::GameObject::Create("Static batching", parent);
    object->AddComponent<StaticBatchManager>()->Batch();
    return marked;
}
