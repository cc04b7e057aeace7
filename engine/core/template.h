#pragma once
// Scene data: the parsed form of a scene or template file, and the making of live
// objects from it (and from live objects, for copies).
//
// File format (JSON):
//   scene:     { "objects": [ OBJECT, ... ] }
//   template:  { "object": OBJECT }
//   OBJECT:    { "name": "Saw", "id": 1, "active": true, "layer": 0,
//                "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//                "components": [ { "type": "Saw", "id": 2, "enabled": true,
//                                  "fields": { "Speed": 360, "Blade": { "ref": 3 } } } ],
//                "children": [ OBJECT, ... ] }
//   or a copy of another template, with optional overrides of name, active and placement:
//              { "template": "Props/Box", "name": "box 2", "position": [1, 0, 0] }
// Ids are unique within one file; { "ref": id } names an object or a component of the
// same file, null names none. Every entry is checked when the file is parsed, so an
// unknown component type or field fails there, naming the file and the entry.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/reflection.h"

namespace engine {

/// A scene or template file that cannot be used; the text names the file and entry.
class SceneDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Template;

struct ComponentTemplate {
    const TypeInfo* type = nullptr;
    int64_t id = 0;
    bool enabled = true;
    std::vector<std::pair<const FieldInfo*, Json>> fields;
    std::string entry;  // where it stands in the file, for errors

    /// The value scene data gives a field, or null when it keeps its code default.
    const Json* FieldValue(std::string_view field) const;
};

struct ObjectTemplate {
    std::string name;
    int64_t id = 0;
    bool active = true;
    int layer = 0;
    bool hasPosition = false, hasRotation = false, hasScale = false;
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
    std::vector<ComponentTemplate> components;
    std::vector<ObjectTemplate> children;
    /// Set for an entry that copies another template.
    std::shared_ptr<const Template> nested;
    std::string entry;

    /// The first component of the named type (or a type registered as derived), or null.
    const ComponentTemplate* FindComponent(std::string_view typeName) const;
};

/// A parsed scene or template.
struct Template {
    std::string source;  // file name, for errors
    std::vector<ObjectTemplate> roots;
    /// Objects outside a copied hierarchy that its fields refer to ({"ext": index}).
    std::vector<std::shared_ptr<ObjectAnchor>> externals;
    /// How many template files deep its copies of other templates go (0: none). Kept
    /// with the parsed file, so a chain stays bounded however much of it was cached.
    int chainDepth = 0;

    /// Loads nested templates by resource path; the Assets layer provides it.
    using TemplateLoader = std::function<std::shared_ptr<const Template>(const std::string& path)>;

    /// Parses scene data; throws SceneDataError naming `source` and the entry.
    static std::shared_ptr<Template> Parse(const Json& data, const std::string& source, const TemplateLoader& loader);
    static std::shared_ptr<Template> ParseText(const std::string& text, const std::string& source,
                                                const TemplateLoader& loader);

    /// Describes live objects (their registered fields) so they can be copied.
    static std::shared_ptr<Template> FromLive(const std::vector<const GameObject*>& roots);

    /// Makes the objects under `parent` (null: scene root). Every object is built and
    /// every reference set before any OnCreate runs. Throws SceneDataError when a field
    /// value cannot be read; what was built by then is destroyed.
    /// `prepare` runs on each new root before anything is activated (names, placement);
    /// with `activate` false the roots are left inactive.
    using Prepare = std::function<void(GameObject& root)>;
    std::vector<GameObject*> Instantiate(GameObject* parent = nullptr, const Prepare& prepare = nullptr,
                                         bool activate = true) const;
};

/// A copy of `original` with "(Clone)" appended to its name, under `parent`, placed
/// like the original in world space.
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
/// A copy of a template's root object, named after it with "(Clone)" appended.
GameObject* Instantiate(const Template& tmpl, GameObject* parent = nullptr);

}  // namespace engine
