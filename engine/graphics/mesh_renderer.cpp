/*
 * Draws a triangle mesh by converting its vertices to screen space and handing them to the
 * renderer with the valid indices, and converts materials to and from JSON. Reading interns
 * materials: equal JSON yields the same object while one is alive, which lets MeshCombiner group
 * by pointer.
 */
#include "engine/graphics/mesh_renderer.h"

#include <map>

#include "engine/core/reflection.h"
#include "engine/graphics/sprite.h"

namespace engine {
namespace {

Color32 ToColor32(const Color& c) {
    return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}

}  // namespace

void MeshRenderer::Draw(const DrawContext& context) {
    if (!SharedMaterial || Vertices.empty() || Triangles.size() < 3) return;
    const Material& material = *SharedMaterial;
    const Texture* texture = material.Texture ? material.Texture->GetTexture(context.renderer) : nullptr;
    // Colours and UVs count only when their length matches the vertices exactly; a list of any
    // other length is ignored as a whole, so indexing by vertex stays in range.
    bool colored = Colors.size() == Vertices.size();
    bool mapped = Uvs.size() == Vertices.size();
    Color base = material.MainColor * Tint;
    glm::mat4 m = DrawMatrix();

    std::vector<Vertex> vertices;
    vertices.reserve(Vertices.size());
    for (size_t i = 0; i < Vertices.size(); ++i) {
        glm::vec2 s = context.ToScreen(glm::vec3(m * glm::vec4(Vertices[i], 0, 1)));
        Color c = colored ? Colors[i] * base : base;
        vertices.push_back({s, ToColor32(c), mapped ? Uvs[i] : glm::vec2(0, 0)});
    }
    std::vector<int> indices;
    indices.reserve(Triangles.size());
    int count = static_cast<int>(Vertices.size());
    auto valid = [count](int i) { return i >= 0 && i < count; };
    // Steps over whole triples, so one or two leftover indices are ignored. With 4 vertices, the
    // triple 0, 2, 4 is dropped because the highest valid index is 3.
    for (size_t t = 0; t + 2 < Triangles.size(); t += 3) {
        int a = Triangles[t], b = Triangles[t + 1], c = Triangles[t + 2];
        if (valid(a) && valid(b) && valid(c)) indices.insert(indices.end(), {a, b, c});
    }
    // An empty index list would make the renderer draw the vertices themselves as triangles.
    if (indices.empty()) return;
    context.renderer.DrawGeometry(texture, vertices, indices);
}

void FieldCodec<std::shared_ptr<Material>>::Read(const Json& j, std::shared_ptr<Material>& v,
                                                 const RefResolver& refs) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_object()) throw std::runtime_error("a material is {\"name\", \"color\", \"texture\"}");
    // Equal entries share one material so that static scenery can be merged by it.
    static std::map<std::string, std::weak_ptr<Material>> interned;
    // The key is the JSON text, so an entry that spells out the default white does not share with
    // one that omits "color".
    std::string key = j.dump();
    if (auto it = interned.find(key); it != interned.end())
        if (auto shared = it->second.lock()) {
            v = shared;
            return;
        }
    // All three keys are optional and keep the Material defaults when absent. `v` and the map are
    // set only at the end, so a throw on a bad value changes neither.
    auto material = std::make_shared<Material>();
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string()) throw std::runtime_error("a material's name is a text");
        material->Name = it->get<std::string>();
    }
    if (auto it = j.find("color"); it != j.end()) FieldCodec<Color>::Read(*it, material->MainColor, refs);
    if (auto it = j.find("texture"); it != j.end())
        FieldCodec<std::shared_ptr<Sprite>>::Read(*it, material->Texture, refs);
    // Sweeps out dead entries before adding one, which keeps the map from growing as scenes come
    // and go.
    for (auto it = interned.begin(); it != interned.end();) it = it->second.expired() ? interned.erase(it) : ++it;
    interned[key] = material;
    v = material;
}

Json FieldCodec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v, RefWriter& refs) {
    if (!v) return nullptr;
    Json j = Json::object();
    j["name"] = v->Name;
    j["color"] = FieldCodec<Color>::Write(v->MainColor, refs);
    if (v->Texture) j["texture"] = FieldCodec<std::shared_ptr<Sprite>>::Write(v->Texture, refs);
    return j;
}

}  // namespace engine
