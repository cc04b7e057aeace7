#include "gameplay/effects/static_batch_collection.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

StaticBatchCollection* StaticBatchCollection::Create(int id, const std::shared_ptr<engine::Material>& material,
                                                     engine::GameObject* parent) {
    auto* object = engine::GameObject::Create((material ? material->Name : std::string()) + " objects");
    if (parent) object->GetTransform().SetParent(&parent->GetTransform(), true);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SharedMaterial = material;
    auto* collection = object->AddComponent<StaticBatchCollection>();
    collection->_id = id;
    return collection;
}

void StaticBatchCollection::Add(engine::MeshRenderer* mesh) {
    if (mesh) _objects.emplace_back(mesh);
}

void StaticBatchCollection::Combine() {
    std::erase_if(_objects, [](const auto& m) { return !m; });
    if (_objects.size() < 2) {
        engine::World::Destroy(&Owner());
        return;
    }
    engine::MeshRenderer* out = Owner().GetComponent<engine::MeshRenderer>();
    const engine::MeshRenderer& first = *_objects.front();
    out->MeshName = (out->SharedMaterial ? out->SharedMaterial->Name : std::string()) + " mesh";
    out->SortingLayer = first.SortingLayer;
    out->SortingOrder = first.SortingOrder;
    Owner().SetLayer(first.Owner().Layer());
    // The merged mesh lies in world space under an object at the origin; a parent
    // placed elsewhere is undone by drawing with the inverse of its own placement.
    const glm::mat4 toLocal = glm::inverse(GetTransform().LocalToWorld());
    bool mapped = false;
    for (const auto& m : _objects) mapped = mapped || m->Uvs.size() == m->Vertices.size();

    for (const auto& handle : _objects) {
        engine::MeshRenderer& m = *handle;
        const glm::mat4 world = toLocal * m.DrawMatrix();
        const int offset = int(out->Vertices.size());
        const int count = int(m.Vertices.size());
        const bool colored = m.Colors.size() == m.Vertices.size();
        const bool hasUvs = m.Uvs.size() == m.Vertices.size();
        for (int i = 0; i < count; ++i) {
            out->Vertices.push_back(glm::vec2(world * glm::vec4(m.Vertices[size_t(i)], 0, 1)));
            out->Colors.push_back((colored ? m.Colors[size_t(i)] : engine::Color::White()) * m.Tint);
            if (mapped) out->Uvs.push_back(hasUvs ? m.Uvs[size_t(i)] : glm::vec2(0, 0));
        }
        // Whole triangles only, each still naming its own member's vertices.
        for (size_t t = 0; t + 2 < m.Triangles.size(); t += 3) {
            const int a = m.Triangles[t], b = m.Triangles[t + 1], c = m.Triangles[t + 2];
            if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
            out->Triangles.insert(out->Triangles.end(), {a + offset, b + offset, c + offset});
        }
        engine::World::Destroy(&m);
    }
    _objects.clear();
}
