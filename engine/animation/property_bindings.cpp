/*
 * Resolves curve bindings to transforms and components once, then writes sampled values to them
 * whenever Apply runs. Bind sends each binding it finds an object for to BindTransform or
 * BindComponent, which store its index as the slot; Apply uses that slot to look into both values
 * and written. Transform slots are grouped by object, so a vector is read, changed in its animated
 * channels and set once. Targets are held through handles, which Apply resolves again before
 * writing.
 */
#include "engine/animation/property_bindings.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"

namespace engine {
namespace {

/// Float fields hold no references, so their reads and writes need none resolved.
class NoRefs : public RefResolver, public RefWriter {
public:
    Object* Resolve(const Json&) const override { return nullptr; }
    Json Reference(const Object*) override { return nullptr; }
};

/// "x" .. "w" (or "r" .. "a") after a dot: 0..3; -1 otherwise.
int Channel(const std::string& property, const std::string& prefix, const char* letters) {
    if (property.size() != prefix.size() + 1 || property.compare(0, prefix.size(), prefix) != 0) return -1;
    for (int i = 0; letters[i]; ++i)
        if (property.back() == letters[i]) return i;
    return -1;
}

}  // namespace

// Records the slot in the object's TransformTarget, which is created by the first property that
// matches. An unknown property returns false before a target is made. When two bindings name the
// same channel, the later slot replaces the earlier one.
bool PropertyBindings::BindTransform(GameObject& object, bool isRoot, const std::string& property, int slot) {
    int c;
    std::array<int, 3>* vector3 = nullptr;
    TransformTarget* target = nullptr;
    for (auto& t : _transforms)
        if (t.object.Get() == &object) target = &t;
    // target points into _transforms, and a push_back can move the elements. At most one happens
    // per call, before vector3 is taken from target.
    auto ensureTarget = [&] {
        if (!target) {
            _transforms.push_back({});
            target = &_transforms.back();
            target->object = &object;
            target->isRoot = isRoot;
        }
    };
    if ((c = Channel(property, "localRotation.", "xyzw")) >= 0) {
        ensureTarget();
        target->rotation[size_t(c)] = slot;
        // The root's slots are also kept apart, so that a caller can find the root's values while
        // Apply skips writing them.
        if (isRoot) _rootRotation[size_t(c)] = slot;
        return true;
    }
    if ((c = Channel(property, "localPosition.", "xyz")) >= 0) {
        ensureTarget();
        vector3 = &target->position;
        if (isRoot) _rootPosition[size_t(c)] = slot;
    } else if ((c = Channel(property, "localEulerAngles.", "xyz")) >= 0) {
        ensureTarget();
        vector3 = &target->euler;
    } else if ((c = Channel(property, "localScale.", "xyz")) >= 0) {
        ensureTarget();
        vector3 = &target->scale;
    } else {
        return false;
    }
    (*vector3)[size_t(c)] = slot;
    return true;
}

// Appends one target per accepted binding, so bindings to the same property are written in binding
// order and the last one wins.
bool PropertyBindings::BindComponent(GameObject& object, const CurveBinding& binding, int slot) {
    ComponentTarget target;
    target.slot = slot;
    if (binding.Component == "SpriteRenderer") {
        auto* sprite = object.GetComponent<SpriteRenderer>();
        int c = Channel(binding.Property, "m_Color.", "rgba");
        if (c < 0) c = Channel(binding.Property, "Color.", "rgba");
        if (!sprite || c < 0) return false;
        target.kind = Kind::SpriteColor;
        target.channel = c;
        target.component = sprite;
    } else if (binding.Component == "Camera") {
        auto* camera = object.GetComponent<Camera>();
        // Cameras are orthographic only: "field of view" has nothing to drive.
        if (!camera || (binding.Property != "orthographic size" && binding.Property != "Size")) return false;
        target.kind = Kind::CameraSize;
        target.component = camera;
    } else {
        Component* found = object.GetComponent(binding.Component);
        if (!found) return false;
        const TypeInfo* type = found->Type() ? found->Type() : Types::FindByInstance(*found);
        const FieldInfo* field = type->FindField(binding.Property);
        if (!field) return false;
        NoRefs refs;
        // The field's type is judged by writing its current value to JSON: 1.0 is a JSON float and
        // passes, while an integer, a bool or a string is refused.
        if (!field->write(*found, refs).is_number_float()) return false;  // only float fields animate
        target.kind = Kind::Field;
        target.component = found;
        target.field = field;
    }
    _components.push_back(std::move(target));
    return true;
}

void PropertyBindings::Bind(GameObject& root, std::span<const CurveBinding> bindings) {
    _slotCount = bindings.size();
    _bound.assign(bindings.size(), 0);
    _transforms.clear();
    _components.clear();
    _rootPosition = {-1, -1, -1};
    _rootRotation = {-1, -1, -1, -1};
    // Slots follow the binding index even past failures: if only the second of three paths is not
    // found, _bound becomes 1, 0, 1 and the third binding still uses slot 2.
    for (size_t i = 0; i < bindings.size(); ++i) {
        const CurveBinding& b = bindings[i];
        Transform* node = b.Path.empty() ? &root.GetTransform() : root.GetTransform().Find(b.Path);
        if (!node) continue;
        GameObject& object = node->Object();
        const bool ok = b.Component == "Transform" ? BindTransform(object, &object == &root, b.Property, int(i))
                                                   : BindComponent(object, b, int(i));
        _bound[i] = ok ? 1 : 0;
    }
}

void PropertyBindings::Apply(std::span<const float> values, std::span<const uint8_t> written, bool skipRoot) const {
    // A slot counts only if it is not -1, lies within written and is marked there. values has no
    // range check, so it must reach every slot marked in written.
    auto has = [&](int slot) { return slot >= 0 && size_t(slot) < written.size() && written[size_t(slot)]; };
    for (const TransformTarget& t : _transforms) {
        GameObject* object = t.object.Get();
        if (!object) continue;
        Transform& transform = object->GetTransform();
        const bool moveRoot = !(skipRoot && t.isRoot);
        if (moveRoot && (has(t.position[0]) || has(t.position[1]) || has(t.position[2]))) {
            glm::vec3 p = transform.LocalPosition();
            for (int c = 0; c < 3; ++c)
                if (has(t.position[size_t(c)])) p[c] = values[size_t(t.position[size_t(c)])];
            transform.SetLocalPosition(p);
        }
        if (moveRoot && (has(t.rotation[0]) || has(t.rotation[1]) || has(t.rotation[2]) || has(t.rotation[3]))) {
            glm::quat q = transform.LocalRotation();
            if (has(t.rotation[0])) q.x = values[size_t(t.rotation[0])];
            if (has(t.rotation[1])) q.y = values[size_t(t.rotation[1])];
            if (has(t.rotation[2])) q.z = values[size_t(t.rotation[2])];
            if (has(t.rotation[3])) q.w = values[size_t(t.rotation[3])];
            // Channels are written one by one, so the result need not have unit length: (0, 0, 3,
            // 4) has length 5 and becomes (0, 0, 0.6, 0.8). A length near zero cannot be divided
            // by, and the old rotation stays.
            const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
            if (length > 1e-6f) transform.SetLocalRotation(q / length);
        }
        if (has(t.euler[0]) || has(t.euler[1]) || has(t.euler[2])) {
            // Euler angles come after the quaternion, so they are read from the rotation just set,
            // and the angles written here have the last word.
            glm::vec3 e = transform.LocalEulerAngles();
            for (int c = 0; c < 3; ++c)
                if (has(t.euler[size_t(c)])) e[c] = values[size_t(t.euler[size_t(c)])];
            transform.SetLocalEulerAngles(e);
        }
        if (has(t.scale[0]) || has(t.scale[1]) || has(t.scale[2])) {
            glm::vec3 s = transform.LocalScale();
            for (int c = 0; c < 3; ++c)
                if (has(t.scale[size_t(c)])) s[c] = values[size_t(t.scale[size_t(c)])];
            transform.SetLocalScale(s);
        }
    }
    NoRefs refs;
    for (const ComponentTarget& t : _components) {
        if (!has(t.slot)) continue;
        Component* component = t.component.Get();
        if (!component || component->IsDestroying()) continue;
        const float v = values[size_t(t.slot)];
        switch (t.kind) {
            case Kind::SpriteColor: {
                // The cast depends on kind, which BindComponent sets to SpriteColor only with a
                // SpriteRenderer in hand.
                Color& tint = static_cast<SpriteRenderer*>(component)->Tint;
                (t.channel == 0 ? tint.r : t.channel == 1 ? tint.g : t.channel == 2 ? tint.b : tint.a) = v;
                break;
            }
            case Kind::CameraSize: static_cast<Camera*>(component)->Size = v; break;
            case Kind::Field: t.field->read(*component, Json(v), refs); break;
        }
    }
}

}  // namespace engine
