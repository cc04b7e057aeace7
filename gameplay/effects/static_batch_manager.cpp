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
        for (engine::MeshRenderer* mesh : root->GetComponentsInChildren<engine::MeshRenderer>()) Add(*mesh);
    for (auto& [key, collection] : _collections)
        if (collection) collection->Combine();
    _collections.clear();
}

void StaticBatchManager::Add(engine::MeshRenderer& mesh) {
    if (mesh.IsDestroying() || !mesh.Owner().GetComponent<StaticObject>()) return;
    if (!mesh.Enabled() || !mesh.SharedMaterial) return;
    const GroupKey key{mesh.SharedMaterial.get(), mesh.SortingLayer, mesh.SortingOrder};
    auto it = _collections.find(key);
    if (it == _collections.end())
        it = _collections
                 .emplace(key, StaticBatchCollection::Create(int(_collections.size()), mesh.SharedMaterial, &Owner()))
                 .first;
    it->second->Add(&mesh);
}
