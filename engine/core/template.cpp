/*
 * Turns scene JSON or live objects into a tree of plain descriptions, and builds live objects from
 * such a tree. Parsing checks keys, types and ids and fetches copied templates through the
 * caller's loader, while FromLive fills the same structures from running objects.
 * Template::Instantiate then works in passes: Build makes the objects and notes their ids and
 * components, the fields are read once the ids of all roots are known, the prepare callback runs,
 * and the roots are activated last.
 */
#include "engine/core/template.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/world.h"

namespace engine {
namespace {

// Deepest nesting of objects in one file, of JSON inside one field value, and of
// template files copying each other. Each level of each costs stack in the parser
// and the builder, so hostile files are refused long before the stack runs out.
constexpr int MaxObjectDepth = 64;
constexpr int MaxFieldDepth = 32;
constexpr int MaxTemplateChain = 32;

// Template files being parsed on this thread, each inside the one before.
thread_local int t_templateChain = 0;

// Being noreturn lets a function such as ReadVec3 end in a Fail without a return value. A message
// reads: scene file 'a.json': 'layer' must be 0..31 at objects[0].
[[noreturn]] void Fail(const std::string& source, const std::string& entry, const std::string& what) {
    throw SceneDataError("scene file '" + source + "': " + what + " at " + entry);
}

// Whether `value` nests no deeper than `limit` arrays and objects; without
// recursion, so a value of any depth can be measured.
bool DepthWithin(const Json& value, int limit) {
    // Values still to visit, each with the number of containers around it. A plain number passes
    // at limit 0, [1] needs a limit of 1 and [[1]] a limit of 2.
    std::vector<std::pair<const Json*, int>> open{{&value, 0}};
    while (!open.empty()) {
        auto [j, depth] = open.back();
        open.pop_back();
        if (!j->is_structured()) continue;
        if (depth + 1 > limit) return false;
        for (const Json& inner : *j) open.emplace_back(&inner, depth + 1);
    }
    return true;
}

// The size is checked before the elements are read, so indexing stays in range. An error from a
// single number is thrown again with the key and entry added, since ReadFloatField knows neither.
glm::vec3 ReadVec3(const Json& j, const std::string& source, const std::string& entry, const char* key) {
    if (!j.is_array() || j.size() != 3) Fail(source, entry, std::string("'") + key + "' must be [x, y, z]");
    try {
        return {ReadFloatField(j[0]), ReadFloatField(j[1]), ReadFloatField(j[2])};
    } catch (const std::exception& e) {
        Fail(source, entry, std::string("'") + key + "': " + e.what());
    }
}

// Counts one more template file parsed inside the present one, for its scope.
class ChainStep {
public:
    // The destructor takes the step back even when the loader throws, so a failed load does not
    // use up depth for later ones on the same thread.
    ChainStep() { ++t_templateChain; }
    ~ChainStep() { --t_templateChain; }
    // A copy would count down a second time without having counted up.
    ChainStep(const ChainStep&) = delete;
    ChainStep& operator=(const ChainStep&) = delete;
};

// Refuses a misspelt key instead of ignoring it; "postion" would otherwise leave an object at the
// origin without a word. The value must already be known to be a JSON object, because it.key() has
// no meaning for a list.
void CheckKeys(const Json& j, std::initializer_list<const char*> allowed, const std::string& source,
               const std::string& entry) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : allowed) known = known || it.key() == k;
        if (!known) Fail(source, entry, "unknown key '" + it.key() + "'");
    }
}

// Reads one object entry and recurses into its children, extending the entry path on the way, as
// in objects[0]/children[2]/components[1]. Roots start at depth 0, so the check refuses the first
// object at depth 65.
ObjectTemplate ParseObject(const Json& j, const std::string& source, const std::string& entry,
                            const Template::TemplateLoader& loader, int depth) {
    if (depth > MaxObjectDepth) Fail(source, entry, "objects nested more than " + std::to_string(MaxObjectDepth) + " deep");
    if (!j.is_object()) Fail(source, entry, "an object entry must be a JSON object");
    ObjectTemplate o;
    o.entry = entry;
    CheckKeys(j, {"name", "id", "active", "layer", "position", "rotation", "scale", "components", "children",
                  "template"},
              source, entry);
    // Handled before the other keys, so that the copied root's name and active state are in place
    // first and an explicit "name" or "active" further down replaces them.
    if (j.contains("template")) {
        if (!j["template"].is_string()) Fail(source, entry, "'template' must be a resource path");
        std::string path = j["template"].get<std::string>();
        if (path.find('\0') != std::string::npos) Fail(source, entry, "'template' holds a NUL character");
        if (!loader) Fail(source, entry, "no template loader for '" + path + "'");
        // Checked before the loader runs, because a template that copies itself, directly or
        // through others, would otherwise keep parsing itself until the stack is gone.
        if (t_templateChain >= MaxTemplateChain)
            Fail(source, entry,
                 "templates copy each other more than " + std::to_string(MaxTemplateChain) + " deep at '" + path + "'");
        try {
            ChainStep step;
            o.nested = loader(path);
        } catch (const SceneDataError& e) {
            // The innermost file already names itself and its entry; a chain adds
            // only the path it came through, so the message stays short.
            if (std::string_view(e.what()).find("templates copy each other") != std::string_view::npos) throw;
            Fail(source, entry, std::string("template '") + path + "' failed: " + e.what());
        } catch (const std::exception& e) {
            Fail(source, entry, std::string("template '") + path + "' failed: " + e.what());
        }
        if (!o.nested || o.nested->roots.size() != 1) Fail(source, entry, "template '" + path + "' not found");
        // The thread's counter sees only files being parsed right now. A template that the loader
        // already had parsed brings its depth in chainDepth instead: 31 is still accepted here, 32
        // is not.
        if (o.nested->chainDepth + 1 > MaxTemplateChain)
            Fail(source, entry,
                 "templates copy each other more than " + std::to_string(MaxTemplateChain) + " deep at '" + path + "'");
        o.name = o.nested->roots[0].name;
        o.active = o.nested->roots[0].active;
        if (j.contains("components") || j.contains("children"))
            Fail(source, entry, "a template copy cannot list components or children");
    }
    // Gives null for an absent key, so the field keeps its default. The contains test must come
    // first, since indexing a const Json with a missing key is not allowed. The pointer leads into
    // j and is good only while j lives.
    auto get = [&](const char* key) -> const Json* { return j.contains(key) ? &j[key] : nullptr; };
    if (auto* v = get("name")) {
        if (!v->is_string()) Fail(source, entry, "'name' must be text");
        o.name = v->get<std::string>();
    }
    if (auto* v = get("id")) {
        if (!v->is_number_integer()) Fail(source, entry, "'id' must be an integer");
        o.id = v->get<int64_t>();
    }
    if (auto* v = get("active")) {
        if (!v->is_boolean()) Fail(source, entry, "'active' must be true or false");
        o.active = v->get<bool>();
    }
    if (auto* v = get("layer")) {
        // The range is tested on the 64-bit value before it is narrowed; 4294967296 would
        // otherwise become layer 0 as an int.
        if (!v->is_number_integer() || v->get<int64_t>() < 0 || v->get<int64_t>() > 31)
            Fail(source, entry, "'layer' must be 0..31");
        o.layer = static_cast<int>(v->get<int64_t>());
    }
    // Placement keys also set a flag, because Build must tell "not given" from "given as the
    // default" when the entry copies a template.
    if (auto* v = get("position")) {
        o.position = ReadVec3(*v, source, entry, "position");
        o.hasPosition = true;
    }
    if (auto* v = get("rotation")) {
        o.rotation = Transform::FromEuler(ReadVec3(*v, source, entry, "rotation"));
        o.hasRotation = true;
    }
    if (auto* v = get("scale")) {
        o.scale = ReadVec3(*v, source, entry, "scale");
        o.hasScale = true;
    }
    if (auto* list = get("components")) {
        if (!list->is_array()) Fail(source, entry, "'components' must be a list");
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& c = (*list)[i];
            std::string centry = entry + "/components[" + std::to_string(i) + "]";
            if (!c.is_object()) Fail(source, centry, "a component entry must be a JSON object");
            CheckKeys(c, {"type", "id", "enabled", "fields"}, source, centry);
            if (!c.contains("type") || !c["type"].is_string()) Fail(source, centry, "missing component 'type'");
            ComponentTemplate cb;
            cb.entry = centry;
            std::string typeName = c["type"].get<std::string>();
            cb.type = Types::Find(typeName);
            if (!cb.type) Fail(source, centry, "unknown component '" + typeName + "'");
            // Refused here so that Build can call Create on the type of any parsed component
            // without asking again.
            if (!cb.type->create) Fail(source, centry, "component '" + typeName + "' cannot be made from data");
            if (c.contains("id")) {
                if (!c["id"].is_number_integer()) Fail(source, centry, "'id' must be an integer");
                cb.id = c["id"].get<int64_t>();
            }
            if (c.contains("enabled")) {
                if (!c["enabled"].is_boolean()) Fail(source, centry, "'enabled' must be true or false");
                cb.enabled = c["enabled"].get<bool>();
            }
            if (c.contains("fields")) {
                const Json& fields = c["fields"];
                if (!fields.is_object()) Fail(source, centry, "'fields' must be a JSON object");
                for (auto it = fields.begin(); it != fields.end(); ++it) {
                    const FieldInfo* f = cb.type->FindField(it.key());
                    if (!f) Fail(source, centry, "component '" + typeName + "' has no field '" + it.key() + "'");
                    if (!DepthWithin(it.value(), MaxFieldDepth))
                        Fail(source, centry,
                             "field '" + it.key() + "' is nested more than " + std::to_string(MaxFieldDepth) + " deep");
                    // The value is stored as raw JSON, because a reference can be resolved only
                    // when live objects exist. A value of the wrong kind therefore shows up in
                    // Instantiate, not while parsing. The FieldInfo pointer belongs to the type,
                    // which has to outlive the template.
                    cb.fields.emplace_back(f, it.value());
                }
            }
            o.components.push_back(std::move(cb));
        }
    }
    if (auto* list = get("children")) {
        if (!list->is_array()) Fail(source, entry, "'children' must be a list");
        for (size_t i = 0; i < list->size(); ++i)
            o.children.push_back(
                ParseObject((*list)[i], source, entry + "/children[" + std::to_string(i) + "]", loader, depth + 1));
    }
    return o;
}

// Objects and components share one set of ids, so an object and a component that both use 3 clash.
// Id 0 means no id and may repeat. Copied templates are not entered, since their ids are resolved
// separately.
void CollectIds(const ObjectTemplate& o, std::unordered_map<int64_t, std::string>& seen, const std::string& source) {
    auto add = [&](int64_t id, const std::string& entry) {
        if (id == 0) return;
        // emplace leaves an existing entry alone, so on a clash it->second still names the first
        // user of the id.
        auto [it, fresh] = seen.emplace(id, entry);
        if (!fresh) Fail(source, entry, "id " + std::to_string(id) + " is also used at " + it->second);
    };
    add(o.id, o.entry);
    for (auto& c : o.components) add(c.id, c.entry);
    for (auto& child : o.children) CollectIds(child, seen, source);
}

// The deepest chain of template copies under the object (objects nest at most
// MaxObjectDepth deep, so the recursion is bounded).
int ChainDepth(const ObjectTemplate& o) {
    // Copying a template without copies of its own gives 1, and copying that file in turn gives 2.
    int depth = o.nested ? o.nested->chainDepth + 1 : 0;
    for (const auto& child : o.children) depth = std::max(depth, ChainDepth(child));
    return depth;
}

/// Resolves {"ref": id} within one instantiation, and {"ext": i} to outside objects.
class IdResolver : public RefResolver {
public:
    // Filled by Build and complete only after all roots are built, so Resolve must not run before
    // then. The pointers are not owned.
    std::unordered_map<int64_t, Object*> ids;
    const std::vector<std::shared_ptr<ObjectAnchor>>* externals = nullptr;

    Object* Resolve(const Json& entry) const override {
        if (entry.is_null()) return nullptr;
        if (!entry.is_object()) throw std::runtime_error("a reference must be {\"ref\": id} or null");
        if (entry.contains("ref")) {
            const Json& id = entry["ref"];
            if (!id.is_number_integer()) throw std::runtime_error("a reference id must be an integer");
            auto it = ids.find(id.get<int64_t>());
            if (it == ids.end()) throw std::runtime_error("no object or component with id " + id.dump());
            return it->second;
        }
        if (entry.contains("ext") && externals) {
            const Json& index = entry["ext"];
            // A parsed file leaves the externals empty, so even index 0 is refused there; the
            // entries come from FromLive.
            if (!index.is_number_unsigned() || index.get<size_t>() >= externals->size())
                throw std::runtime_error("bad outside reference");
            return (*externals)[index.get<size_t>()]->object;
        }
        throw std::runtime_error("a reference must be {\"ref\": id} or null");
    }
};

// A component that exists but still has its code defaults. Both pointers are borrowed: the
// component belongs to its object, the description to the template being instantiated.
struct PendingFields {
    Component* component;
    const ComponentTemplate* tmpl;
};

GameObject* Build(const ObjectTemplate& o, GameObject* parent, IdResolver& refs, std::vector<PendingFields>& pending,
                  const Template& owner);

// Makes one object with its components and children, and returns it inactive; setting its final
// active state is up to the caller. Fields are not read here, only queued in pending.
GameObject* Build(const ObjectTemplate& o, GameObject* parent, IdResolver& refs, std::vector<PendingFields>& pending,
                  const Template& owner) {
    GameObject* object;
    // The nested call uses its own resolver, so both files may use id 1 for different objects.
    // Taking the first result is valid because ParseObject accepts only templates with exactly one
    // root.
    if (o.nested) {
        // A copied template has its own ids; it is built (and its fields set) on its own,
        // and left inactive like everything else until the whole file is made.
        object = o.nested->Instantiate(parent, nullptr, false).front();
        object->SetName(o.name);
    } else {
        object = GameObject::Create(o.name, parent);
    }
    // A copy keeps the placement of its template's root unless the entry gives its own. A plain
    // object gets all three values, defaults included.
    if (o.hasPosition || !o.nested) object->GetTransform().SetLocalPosition(o.position);
    if (o.hasRotation || !o.nested) object->GetTransform().SetLocalRotation(o.rotation);
    if (o.hasScale || !o.nested) object->GetTransform().SetLocalScale(o.scale);
    if (!o.nested) object->SetLayer(o.layer);
    if (o.id) refs.ids[o.id] = object;
    // Children are made while the object is still inactive; activation happens last.
    object->SetActive(false);
    for (auto& cb : o.components) {
        std::unique_ptr<Component> c = cb.type->Create();
        c->SetEnabled(cb.enabled);
        // Ownership moves into the object, so the raw pointer is kept for the id table and for
        // setting the fields later.
        Component* raw = object->AddComponent(std::move(c));
        if (cb.id) refs.ids[cb.id] = raw;
        pending.push_back({raw, &cb});
    }
    for (auto& child : o.children) {
        GameObject* made = Build(child, object, refs, pending, owner);
        // The parent is still inactive at this point, so the child's own state is set without
        // starting it early.
        made->SetActive(child.active);
    }
    return object;
}

/// Assigns ids to live objects and writes their references.
class LiveWriter : public RefWriter {
public:
    // Must hold the whole copied hierarchy before the first Reference call; an object missing from
    // it is taken for an outside one.
    std::unordered_map<const Object*, int64_t> ids;
    std::vector<std::shared_ptr<ObjectAnchor>>* externals = nullptr;

    // Inside the copied set an object becomes a ref, so the copy points at its own counterpart.
    // Outside it becomes an ext with the index just appended, 0 for the first, so the copy shares
    // the original's target.
    Json Reference(const Object* object) override {
        if (!object) return nullptr;
        if (auto it = ids.find(object); it != ids.end()) return Json{{"ref", it->second}};
        externals->push_back(object->Anchor());
        return Json{{"ext", externals->size() - 1}};
    }
};

// Numbers an object, then its components, then its children: a root with two components takes 1 to
// 3 and its first child 4.
void AssignIds(const GameObject& o, LiveWriter& w, int64_t& next) {
    w.ids[&o] = next++;
    for (auto& c : o.Components()) w.ids[c.get()] = next++;
    for (auto& child : o.Children()) AssignIds(*child, w, next);
}

// Records a live object in full, even one that came from a template, so nested stays empty.
// Transforms are taken as local values, which keeps children in place relative to their parent.
// Objects and components already being destroyed are left out.
ObjectTemplate Describe(const GameObject& o, LiveWriter& w) {
    ObjectTemplate b;
    b.name = o.Name();
    b.id = w.ids[&o];
    b.active = o.ActiveSelf();
    b.layer = o.Layer();
    b.hasPosition = b.hasRotation = b.hasScale = true;
    b.position = o.GetTransform().LocalPosition();
    b.rotation = o.GetTransform().LocalRotation();
    b.scale = o.GetTransform().LocalScale();
    b.entry = o.Name();
    for (auto& c : o.Components()) {
        if (c->IsDestroying()) continue;
        ComponentTemplate cb;
        cb.type = c->Type();
        if (!cb.type || !cb.type->create) continue;  // unregistered components are not copied
        cb.id = w.ids[c.get()];
        cb.enabled = c->Enabled();
        cb.entry = b.entry + "/" + cb.type->name;
        for (auto& f : cb.type->fields) cb.fields.emplace_back(&f, f.write(*c, w));
        b.components.push_back(std::move(cb));
    }
    for (auto& child : o.Children())
        if (!child->IsDestroying()) b.children.push_back(Describe(*child, w));
    return b;
}

}  // namespace

// A field set to JSON null gives a pointer to that null value; only an absent field gives a null
// pointer.
const Json* ComponentTemplate::FieldValue(std::string_view field) const {
    for (auto& [f, value] : fields)
        if (f->name == field) return &value;
    return nullptr;
}

// For a copied template the search goes down the chain of copies first. Children are not searched.
const ComponentTemplate* ObjectTemplate::FindComponent(std::string_view typeName) const {
    if (nested && !nested->roots.empty()) {
        if (auto* c = nested->roots[0].FindComponent(typeName)) return c;
    }
    for (auto& c : components)
        if (c.type->IsA(typeName)) return &c;
    return nullptr;
}

// Each form allows just its own top-level key, so a file with both "object" and "objects" is
// refused.
std::shared_ptr<Template> Template::Parse(const Json& data, const std::string& source, const TemplateLoader& loader) {
    auto bp = std::make_shared<Template>();
    bp->source = source;
    if (!data.is_object()) Fail(source, "top", "the file must hold a JSON object");
    if (data.contains("object")) {
        CheckKeys(data, {"object"}, source, "top");
        bp->roots.push_back(ParseObject(data["object"], source, "object", loader, 0));
    } else if (data.contains("objects")) {
        CheckKeys(data, {"objects"}, source, "top");
        const Json& list = data["objects"];
        if (!list.is_array()) Fail(source, "objects", "'objects' must be a list");
        for (size_t i = 0; i < list.size(); ++i)
            bp->roots.push_back(ParseObject(list[i], source, "objects[" + std::to_string(i) + "]", loader, 0));
    } else {
        Fail(source, "top", "expected \"object\" (a template) or \"objects\" (a scene)");
    }
    // One table serves all roots, because a reference may cross from one root object to another.
    std::unordered_map<int64_t, std::string> seen;
    for (auto& r : bp->roots) CollectIds(r, seen, source);
    for (auto& r : bp->roots) bp->chainDepth = std::max(bp->chainDepth, ChainDepth(r));
    return bp;
}

std::shared_ptr<Template> Template::ParseText(const std::string& text, const std::string& source,
                                                const TemplateLoader& loader) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // and is reported as a SceneDataError like other bad data.
    Json data = Json::parse(text, nullptr, false);
    if (data.is_discarded()) throw SceneDataError("scene file '" + source + "': not valid JSON");
    return Parse(data, source, loader);
}

std::shared_ptr<Template> Template::FromLive(const std::vector<const GameObject*>& roots) {
    auto bp = std::make_shared<Template>();
    bp->source = roots.empty() ? std::string("copy") : "copy of '" + roots[0]->Name() + "'";
    LiveWriter w;
    w.externals = &bp->externals;
    // Ids start at 1 because 0 means none. All roots are numbered before any is described, so a
    // link from the first root to the second becomes a ref and not an outside reference.
    int64_t next = 1;
    for (auto* r : roots) AssignIds(*r, w, next);
    for (auto* r : roots) bp->roots.push_back(Describe(*r, w));
    return bp;
}

std::vector<GameObject*> Template::Instantiate(GameObject* parent, const Prepare& prepare, bool activate) const {
    IdResolver refs;
    refs.externals = &externals;
    std::vector<PendingFields> pending;
    std::vector<GameObject*> made;
    try {
        for (auto& r : roots) made.push_back(Build(r, parent, refs, pending, *this));
        // Runs after the last root is built, so a field in objects[0] may refer to an id that
        // first appears in objects[1].
        for (auto& p : pending) {
            for (auto& [field, value] : p.tmpl->fields) {
                try {
                    field->read(*p.component, value, refs);
                } catch (const std::exception& e) {
                    Fail(source, p.tmpl->entry, "field '" + field->name + "': " + e.what());
                }
            }
        }
    } catch (...) {
        for (auto* m : made) World::DestroyImmediate(m);
        throw;
    }
    if (prepare)
        for (auto* m : made) prepare(*m);
    // Build adds one object per root in order, so made[i] belongs to roots[i].
    if (activate)
        for (size_t i = 0; i < made.size(); ++i) made[i]->SetActive(roots[i].active);
    return made;
}

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
    auto bp = Template::FromLive({&original});
    // The copy lands where the original stands in the world.
    glm::vec3 position = original.GetTransform().Position();
    glm::quat rotation = original.GetTransform().Rotation();
    // The description holds local values, so world placement is set again under the new parent. An
    // original at local x 1 under a parent at x 5 stands at 6; without this, a copy at the scene
    // root would land at 1.
    return bp->Instantiate(parent, [&](GameObject& copy) {
        copy.SetName(original.Name() + "(Clone)");
        copy.GetTransform().SetPosition(position);
        copy.GetTransform().SetRotation(rotation);
    }).front();
}

GameObject* Instantiate(const Template& tmpl, GameObject* parent) {
    // Also guarantees that front() below has an object to return.
    if (tmpl.roots.size() != 1) throw SceneDataError("'" + tmpl.source + "' is not a template of one object");
    return tmpl.Instantiate(parent, [](GameObject& copy) { copy.SetName(copy.Name() + "(Clone)"); }).front();
}

}  // namespace engine
