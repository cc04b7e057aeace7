#pragma once
// One material's group of static meshes and the object that draws them merged.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/shape_renderer.h"

/// Marks its object's meshes and shapes as static scenery: they never move, so
/// StaticBatchManager may merge them with others of their material.
class StaticObject : public engine::Component {};

/// On a generated object "<material name> objects" with a MeshRenderer: the group's
/// members, merged by Combine into one mesh "<material name> mesh" in world space.
/// Outlined shapes join as the triangles they draw (fill shaded top to bottom, outline
/// as one quad per side), under the shared material ShapesMaterial.
class StaticBatchCollection : public engine::Component {
public:
    /// A new collection object for `material` under `parent` (world placement kept, so it
    /// stays at the origin, unturned and unscaled).
    static StaticBatchCollection* Create(int id, const std::shared_ptr<engine::Material>& material,
                                         engine::GameObject* parent);

    /// Adds a member mesh.
    void Add(engine::MeshRenderer* mesh);
    /// Adds a member shape.
    void Add(engine::ShapeRenderer* shape);
    /// The plain white material merged shapes are drawn with (their colours are in the
    /// vertices).
    static const std::shared_ptr<engine::Material>& ShapesMaterial();
    /// Merges the members into this object's mesh and removes their own renderers;
    /// with fewer than two members destroys this object and leaves the member alone.
    void Combine();

    /// The material identity the group is keyed by.
    int Id() const { return _id; }
    /// The members, in the order they were found.
    size_t Count() const { return _objects.size(); }

private:
    /// One member: a mesh or a shape.
    struct Member {
        engine::Handle<engine::MeshRenderer> mesh;
        engine::Handle<engine::ShapeRenderer> shape;
        bool Alive() const { return mesh || shape; }
    };
    void AppendMesh(engine::MeshRenderer& out, const glm::mat4& toLocal, const engine::MeshRenderer& m, bool mapped);
    void AppendShape(engine::MeshRenderer& out, const glm::mat4& toLocal, const engine::ShapeRenderer& s);

    std::vector<Member> _objects;
    int _id = 0;
};
