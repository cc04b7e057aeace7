/*
 * Collects renderers of one material and bakes them into a single mesh, after which the sources
 * are destroyed. The order is Create, then Add for each member, then one Combine, which empties
 * the list; calling it again would find fewer than two members and destroy the object. Both append
 * helpers transform points into this object's local space, bake tints into vertex colours and
 * shift indices past the vertices already present.
 */
#include "gameplay/effects/static_batch_collection.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

// The material is built on first use and then shared, so callers that group by material pointer
// see the same key for every shape.
const std::shared_ptr<engine::Material>& StaticBatchCollection::ShapesMaterial() {
    static const std::shared_ptr<engine::Material> material = [] {
        auto m = std::make_shared<engine::Material>();
        m->Name = "Static shapes";
        return m;
    }();
    return material;
}

StaticBatchCollection* StaticBatchCollection::Create(int id, const std::shared_ptr<engine::Material>& material,
                                                     engine::GameObject* parent) {
    auto* object = engine::GameObject::Create((material ? material->Name : std::string()) + " objects");
    if (parent) object->GetTransform().SetParent(&parent->GetTransform(), true);
    // Combine dereferences this renderer without a check, so a collection needs one beside it.
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SharedMaterial = material;
    auto* collection = object->AddComponent<StaticBatchCollection>();
    collection->_id = id;
    return collection;
}

void StaticBatchCollection::Add(engine::MeshRenderer* mesh) {
    // Exactly one handle of a member is set; Combine picks the mesh or shape branch by it.
    if (mesh) _objects.push_back({mesh, nullptr});
}

void StaticBatchCollection::Add(engine::ShapeRenderer* shape) {
    if (shape) _objects.push_back({nullptr, shape});
}

void StaticBatchCollection::Combine() {
    // Members may have died since they were added. Pruning comes before the count and before
    // front() is dereferenced: of two members with one dead, one remains, so this object goes and
    // the survivor keeps drawing itself.
    std::erase_if(_objects, [](const Member& m) { return !m.Alive(); });
    if (_objects.size() < 2) {
        engine::World::Destroy(&Owner());
        return;
    }
    engine::MeshRenderer* out = Owner().GetComponent<engine::MeshRenderer>();
    const engine::Drawable& first = _objects.front().mesh ? static_cast<const engine::Drawable&>(*_objects.front().mesh)
                                                          : static_cast<const engine::Drawable&>(*_objects.front().shape);
    out->MeshName = (out->SharedMaterial ? out->SharedMaterial->Name : std::string()) + " mesh";
    // The first member's sorting values stand for the whole group; StaticBatchManager puts both in
    // its group key, so its members agree on them.
    out->SortingLayer = first.SortingLayer;
    out->SortingOrder = first.SortingOrder;
    Owner().SetLayer(first.Owner().Layer());
    // The merged mesh lies in world space under an object at the origin; a parent
    // placed elsewhere is undone by drawing with the inverse of its own placement.
    const glm::mat4 toLocal = glm::inverse(GetTransform().LocalToWorld());
    // One mesh with a UV per vertex is enough to make AppendMesh write UVs for all meshes, using
    // (0, 0) where a mesh has none. This keeps the UV list in step with the vertices.
    bool mapped = false;
    for (const Member& m : _objects) mapped = mapped || (m.mesh && m.mesh->Uvs.size() == m.mesh->Vertices.size());

    for (const Member& member : _objects) {
        if (engine::MeshRenderer* m = member.mesh.Get()) {
            AppendMesh(*out, toLocal, *m, mapped);
            // Only the renderer is destroyed, after its geometry has been copied; the object
            // carrying it stays.
            engine::World::Destroy(m);
        } else if (engine::ShapeRenderer* shape = member.shape.Get()) {
            AppendShape(*out, toLocal, *shape);
            engine::World::Destroy(shape);
        }
    }
    _objects.clear();
}

void StaticBatchCollection::AppendMesh(engine::MeshRenderer& out, const glm::mat4& toLocal,
                                       const engine::MeshRenderer& m, bool mapped) {
    // If this object sits at x = 5 and a member's vertex at world x = 7, the stored x is 2, which
    // draws at 7 again.
    const glm::mat4 world = toLocal * m.DrawMatrix();
    // Taken before any vertex is pushed. With 4 vertices already present, triangle 0, 1, 2 becomes
    // 4, 5, 6.
    const int offset = int(out.Vertices.size());
    const int count = int(m.Vertices.size());
    const bool colored = m.Colors.size() == m.Vertices.size();
    const bool hasUvs = m.Uvs.size() == m.Vertices.size();
    for (int i = 0; i < count; ++i) {
        out.Vertices.push_back(glm::vec2(world * glm::vec4(m.Vertices[size_t(i)], 0, 1)));
        // Members may differ in tint but share one renderer after the merge, so the tint moves
        // into the vertices. Colours are used only when there is one per vertex; otherwise white
        // stands in.
        out.Colors.push_back((colored ? m.Colors[size_t(i)] : engine::Color::White()) * m.Tint);
        if (mapped) out.Uvs.push_back(hasUvs ? m.Uvs[size_t(i)] : glm::vec2(0, 0));
    }
    // Whole triangles only, each still naming its own member's vertices.
    for (size_t t = 0; t + 2 < m.Triangles.size(); t += 3) {
        const int a = m.Triangles[t], b = m.Triangles[t + 1], c = m.Triangles[t + 2];
        // An index outside its own mesh would land on a neighbour's vertices once shifted: with
        // offset 10, index -1 would become 9.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        out.Triangles.insert(out.Triangles.end(), {a + offset, b + offset, c + offset});
    }
}

// The triangles ShapeRenderer::Draw would draw, in world space. Its outline is as many
// pixels wide as its width in world units covers, so baking it in world units draws the
// same quads (outlines thinner than a pixel at a far zoom are the one difference).
void StaticBatchCollection::AppendShape(engine::MeshRenderer& out, const glm::mat4& toLocal,
                                        const engine::ShapeRenderer& s) {
    const std::vector<glm::vec2> local = s.LocalOutline();
    if (local.size() < 3) return;
    // Kept apart from the combined matrix because the outline width below is scaled by the shape's
    // own placement alone.
    const glm::mat4 draw = s.DrawMatrix();
    const glm::mat4 world = toLocal * draw;
    // The shading runs along the shape's local y, so it turns with the shape. With top 2 and
    // bottom -2, a point at y = 1 gets (2 - 1) / 4 = 0.25 of the way to the shade colour; a flat
    // shape gets plain fill.
    float top = local[0].y, bottom = local[0].y;
    for (const glm::vec2& p : local) {
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
    }
    const float span = top - bottom;
    const engine::Color fill = s.FillColor * s.Tint, shade = s.ShadeColor * s.Tint;
    const int base = int(out.Vertices.size());
    std::vector<glm::vec2> corners;
    corners.reserve(local.size());
    for (const glm::vec2& p : local) {
        corners.push_back(glm::vec2(world * glm::vec4(p, 0, 1)));
        out.Vertices.push_back(corners.back());
        out.Colors.push_back(engine::Color::Lerp(fill, shade, span > 0 ? (top - p.y) / span : 0.0f));
    }
    const int n = int(local.size());
    if (s.Kind == engine::ShapeKind::Polygon) {
        const engine::PolygonFill fillShape = engine::FillPolygon(local);
        // The outline corners are already in the mesh, so only points after them are added. This
        // relies on FillPolygon listing the outline first, in the same order, so that base + i
        // hits the right vertex.
        for (size_t i = local.size(); i < fillShape.points.size(); ++i) {
            const glm::vec2 p = fillShape.points[i];
            out.Vertices.push_back(glm::vec2(world * glm::vec4(p, 0, 1)));
            out.Colors.push_back(engine::Color::Lerp(fill, shade, span > 0 ? (top - p.y) / span : 0.0f));
        }
        for (int i : fillShape.indices) out.Triangles.push_back(base + i);
    } else {
        // A fan around corner 0, which suits convex outlines: five corners give (0,1,2), (0,2,3)
        // and (0,3,4).
        for (int i = 1; i + 1 < n; ++i) out.Triangles.insert(out.Triangles.end(), {base, base + i, base + i + 1});
    }
    if (!(s.OutlineWidth > 0)) return;
    // Scale is the length of the transformed x axis: an axis of (3, 4) gives 5, so a width of 0.1
    // becomes 0.5.
    const float width = s.OutlineWidth * std::sqrt(draw[0][0] * draw[0][0] + draw[0][1] * draw[0][1]);
    const engine::Color ink = s.OutlineColor * s.Tint;
    for (int i = 0; i < n; ++i) {
        // The modulo joins the last corner back to the first.
        const glm::vec2 a = corners[size_t(i)], b = corners[size_t((i + 1) % n)];
        const glm::vec2 d = b - a;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // Repeated corners give a side with no direction, and the division below would fail on it.
        if (length <= 0) continue;
        // The side facing the way the screen's (y down) normal does.
        const glm::vec2 side = glm::vec2{d.y, -d.x} * (width * 0.5f / length);
        // Each side gets four vertices of its own, since the fill's corners carry fill colours.
        // For a side from (0,0) to (4,0) and width 0.5, they lie at y = -0.25 and y = 0.25. They
        // follow the fill in the index list.
        const int at = int(out.Vertices.size());
        for (glm::vec2 p : {a + side, b + side, b - side, a - side}) {
            out.Vertices.push_back(p);
            out.Colors.push_back(ink);
        }
        for (int k : {0, 1, 2, 0, 2, 3}) out.Triangles.push_back(at + k);
    }
}
