#pragma once
// The properties a set of curve bindings drives, found once below the animated
// object and written together, so that the components of one vector or rotation
// land in a single transform update.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/object.h"

namespace engine {

class Camera;
class Component;
class GameObject;
class SpriteRenderer;
struct FieldInfo;

/// Slot i drives the property of binding i. Bindings whose object, component or
/// property does not exist stay unbound and are skipped; targets destroyed later are
/// skipped too.
class PropertyBindings {
public:
    /// Resolves `bindings` below `root`, replacing any earlier ones.
    void Bind(GameObject& root, std::span<const CurveBinding> bindings);
    size_t Size() const { return _slotCount; }
    bool IsBound(size_t slot) const { return slot < _bound.size() && _bound[slot]; }

    /// Writes values[i] to slot i's property for every slot with written[i] set. With
    /// `skipRoot`, the root object's own position and rotation are left alone (root
    /// motion moves it instead).
    void Apply(std::span<const float> values, std::span<const uint8_t> written, bool skipRoot = false) const;

    /// Slots of the root object's "localPosition.x|y|z" and "localRotation.x|y|z|w"
    /// (-1 where none).
    const std::array<int, 3>& RootPositionSlots() const { return _rootPosition; }
    const std::array<int, 4>& RootRotationSlots() const { return _rootRotation; }

private:
    /// The transform properties of one object, by component slot (-1: not animated).
    struct TransformTarget {
        Handle<GameObject> object;
        bool isRoot = false;
        std::array<int, 3> position{-1, -1, -1};
        std::array<int, 4> rotation{-1, -1, -1, -1};
        std::array<int, 3> euler{-1, -1, -1};
        std::array<int, 3> scale{-1, -1, -1};
    };
    enum class Kind { SpriteColor, CameraSize, Field };
    struct ComponentTarget {
        int slot = -1;
        Kind kind = Kind::Field;
        int channel = 0;
        Handle<Component> component;
        const FieldInfo* field = nullptr;
    };

    bool BindTransform(GameObject& object, bool isRoot, const std::string& property, int slot);
    bool BindComponent(GameObject& object, const CurveBinding& binding, int slot);

    size_t _slotCount = 0;
    std::vector<uint8_t> _bound;
    std::vector<TransformTarget> _transforms;
    std::vector<ComponentTarget> _components;
    std::array<int, 3> _rootPosition{-1, -1, -1};
    std::array<int, 4> _rootRotation{-1, -1, -1, -1};
};

}  // namespace engine
