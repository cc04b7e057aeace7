/*
 * Walks the scene once, sorts renderers marked StaticObject into collections, and combines these
 * only after the walk has ended. The chosen call type decides whether creation or start triggers
 * it, and the _batched flag makes further calls harmless.
 */
#include "gameplay/effects/static_batch_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"

void StaticBatchManager::OnCreate() {
    if (_batchCall == StaticBatchCallType::OnCreation) Batch();
}

void StaticBatchManager::OnStart() {
    if (_batchCall == StaticBatchCallType::BeforeFirstFrame) Batch();
}

void StaticBatchManager::Batch() {
    if (_batched) return;
    _batched = true;
    for (engine::GameObject* root : engine::World::Get().Roots())
        root->VisitDepthFirst(false, [this](const engine::GameObject& object) {
            for (const auto& component : object.Components()) {
                if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(component.get())) Add(*mesh);
                else if (auto* shape = dynamic_cast<engine::ShapeRenderer*>(component.get())) Add(*shape);
            }
            return true;
        });
    // A collection destroyed in the meantime reads as null and is skipped.
    for (auto& [key, collection] : _collections)
        if (collection) collection->Combine();
    _collections.clear();
}

void StaticBatchManager::Add(engine::MeshRenderer& mesh) {
    // Generated collection objects have a mesh renderer but no StaticObject, so the walk passes
    // over them if it reaches them.
    if (mesh.IsDestroying() || !mesh.Owner().GetComponent<StaticObject>()) return;
    if (!mesh.Enabled() || !mesh.SharedMaterial) return;
    CollectionFor(mesh.SharedMaterial, mesh).Add(&mesh);
}

void StaticBatchManager::Add(engine::ShapeRenderer& shape) {
    if (shape.IsDestroying() || !shape.Owner().GetComponent<StaticObject>() || !shape.Enabled()) return;
    CollectionFor(StaticBatchCollection::ShapesMaterial(), shape).Add(&shape);
}

StaticBatchCollection& StaticBatchManager::CollectionFor(const std::shared_ptr<engine::Material>& material,
                                                         const engine::Drawable& d) {
    // Materials are compared by address: two equal but separate instances form two groups.
    const GroupKey key{material.get(), d.SortingLayer, d.SortingOrder};
    auto it = _collections.find(key);
    // The id is the map size before insertion, so groups are numbered 0, 1, 2 in order of
    // discovery.
    if (it == _collections.end())
        it = _collections.emplace(key, StaticBatchCollection::Create(int(_collections.size()), material, &Owner())).first;
    return *it->second;
}
