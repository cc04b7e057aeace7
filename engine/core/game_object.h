#pragma once
// A scene object: a name, a transform, components and ordered children.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

struct MethodArg;

/// A node of the scene graph. It owns its components and children; everyone else
/// holds Handle<GameObject>. Create objects with GameObject::Create, free them with
/// World::Destroy (deferred to the end of the frame).
class GameObject : public Object {
public:
    ~GameObject() override;

    /// A new active object at the root of the current scene, or under `parent`.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    /// Changes each time any object moves to another parent: lets systems that order
    /// objects by depth (physics) skip the walk while nothing moved.
    static uint64_t HierarchyVersion();

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    GameObject* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Switches the object; components below it get OnCreate/OnEnable or OnDisable
    /// as their active state changes.
    void SetActive(bool active);

    /// Physics layer, 0..31.
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    /// Scene this object belongs to (0: kept across scene loads).
    int SceneId() const { return _sceneId; }

    /// Adds a component of type T; its OnCreate/OnEnable run at once when the
    /// object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    /// Adds an already-made component (the scene loader creates them by type name).
    Component* AddComponent(std::unique_ptr<Component> component) {
        Component* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (!c->IsDestroying())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// The first live component whose registered type is `typeName` or derives from it,
    /// or null: what scene data and animation bindings name a component by.
    Component* GetComponent(std::string_view typeName) const;
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (!c->IsDestroying())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Self first, then descendants depth-first in child order; inactive objects
    /// only with `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitDepthFirst(includeInactive, [&](const GameObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitDepthFirst(includeInactive, [&](const GameObject& o) {
            for (auto* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    /// Self first, then each ancestor up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o; o = o->_parent)
            if (includeInactive || o->_activeInHierarchy)
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const GameObject* o = this; o; o = o->_parent)
            if (includeInactive || o->_activeInHierarchy)
                for (auto* t : o->GetComponents<T>()) out.push_back(t);
        return out;
    }

    /// Calls the registered method `method` on every component of this object that
    /// has it; returns how many did. Only methods registered with their type can be
    /// reached this way.
    int SendMessage(std::string_view method, const MethodArg& arg);

    /// Finds an active object in the current scenes by name or by "/" path from a root.
    static GameObject* Find(std::string_view nameOrPath);

    /// Visits self and descendants depth-first in child order while `visit` returns true.
    template <class F>
    bool VisitDepthFirst(bool includeInactive, F&& visit) const {
        if (!includeInactive && !_activeInHierarchy) return true;
        if (!visit(*this)) return false;
        for (auto& child : _children)
            if (!child->VisitDepthFirst(includeInactive, visit)) return false;
        return true;
    }

private:
    friend class World;
    friend class Transform;
    GameObject(std::string name);

    void Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive);
    /// Marks this object and its switched-on descendants active, collecting them in order.
    void MarkActiveInHierarchy(std::vector<Handle<GameObject>>& woken);
    void ActivateComponents();
    void DeactivateComponents();
    void Reparent(GameObject* newParent, bool worldPositionStays);
    int SiblingIndex() const;
    void MoveToSiblingIndex(int index);
    std::unique_ptr<GameObject> Detach();
    void SetSceneIdRecursive(int sceneId);

    Transform _transform;
    GameObject* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    int _layer = 0;
    int _sceneId = 1;
};

}  // namespace engine
