/*
 * Builds and rearranges the tree of scene objects and keeps each object's _activeInHierarchy in
 * step with its own switch and its parent's state. SetActive and Reparent both end in
 * UpdateActiveInHierarchy, which passes changes down the subtree and on to the components'
 * lifecycle methods. Those run callbacks that may add, move or switch objects, so the loops around
 * them go over handle snapshots and check state again as they proceed. Ownership sits in the
 * parent's _children or, for roots, in the World, and Detach and Reparent carry it from one to the
 * other.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Handles, not raw pointers, because a callback may grow the vector or free an item during the
// walk; a handle to a freed item gives null.
template <class T>
std::vector<Handle<T>> Snapshot(const std::vector<std::unique_ptr<T>>& items) {
    std::vector<Handle<T>> out;
    out.reserve(items.size());
    for (auto& item : items) out.emplace_back(item.get());
    return out;
}

}  // namespace

GameObject::GameObject(std::string name) : _transform(*this) { _name = std::move(name); }

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    World& world = World::Get();
    if (parent) {
        raw->_parent = parent;
        raw->_sceneId = parent->_sceneId;
        raw->_activeInHierarchy = parent->_activeInHierarchy;
        parent->_children.push_back(std::move(object));
    } else {
        raw->_sceneId = world.CurrentSceneId();
        raw->_activeInHierarchy = true;
        world.AddRoot(std::move(object));
    }
    return raw;
}

// The component is owned, typed, stored and registered before Activate, since OnCreate may already
// ask for its object or look itself up with GetComponent.
void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->_owner = this;
    if (!raw->_type) raw->_type = Types::FindByInstance(*raw);
    _components.push_back(std::move(component));
    World::Get().Register(raw);
    raw->Activate();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    UpdateActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
}

void GameObject::ActivateComponents() {
    // Components added by a callback here are activated by Attach itself.
    auto snapshot = Snapshot(_components);
    for (auto& handle : snapshot)
        if (Component* c = handle.Get()) c->Activate();
}

void GameObject::DeactivateComponents() {
    auto snapshot = Snapshot(_components);
    for (auto& handle : snapshot)
        if (Component* c = handle.Get()) c->Deactivate();
}

// Only flags change here, with no callbacks. A switched-off child is skipped along with everything
// below it, whatever the switches there say; parents land in `woken` before their children.
void GameObject::MarkActiveInHierarchy(std::vector<Handle<GameObject>>& woken) {
    _activeInHierarchy = true;
    woken.emplace_back(this);
    for (auto& child : _children)
        if (child && child->_activeSelf && !child->_activeInHierarchy) child->MarkActiveInHierarchy(woken);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && _activeSelf;
    if (now == _activeInHierarchy) return;
    if (now) {
        // The whole subtree counts as active before any of it is created or enabled, so
        // a creation step that looks for its active children finds them.
        std::vector<Handle<GameObject>> woken;
        MarkActiveInHierarchy(woken);
        for (auto& object : woken) {
            GameObject* o = object.Get();
            if (!o || !o->_activeInHierarchy) continue;
            // A callback may have moved it or switched something above it off.
            if (!o->_activeSelf || (o->_parent && !o->_parent->_activeInHierarchy)) {
                o->_activeInHierarchy = false;
                o->DeactivateComponents();
                continue;
            }
            o->ActivateComponents();
        }
        return;
    }
    _activeInHierarchy = now;
    Handle<GameObject> self(this);
    DeactivateComponents();
    // OnDisable may have led to this object being freed, and its members can't be touched after
    // that.
    if (!self) return;
    auto children = Snapshot(_children);
    // Passes the current flag, not `now`: if OnDisable switched this object back on, the children
    // stay active.
    for (auto& child : children) {
        // A callback may have moved the child elsewhere or switched us again.
        if (child && child->_parent == this) child->UpdateActiveInHierarchy(_activeInHierarchy);
    }
}

// Takes this object out of whichever list owns it and hands the ownership to the caller; dropping
// the result would free the whole subtree.
std::unique_ptr<GameObject> GameObject::Detach() {
    if (_parent) {
        auto& siblings = _parent->_children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
        std::unique_ptr<GameObject> owned = std::move(*it);
        siblings.erase(it);
        _parent = nullptr;
        return owned;
    }
    return World::Get().TakeRoot(this);
}

void GameObject::SetSceneIdRecursive(int sceneId) {
    _sceneId = sceneId;
    for (auto& child : _children) child->SetSceneIdRecursive(sceneId);
}

namespace {
uint64_t g_hierarchyVersion = 0;
}  // namespace

uint64_t GameObject::HierarchyVersion() { return g_hierarchyVersion; }

void GameObject::Reparent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    ++g_hierarchyVersion;
    // Walks up from the new parent: with A over B over C, moving A under C visits C, B, then A and
    // is refused, as the three would otherwise own each other in a ring.
    for (GameObject* o = newParent; o; o = o->_parent) {
        if (o == this) {
            Log::Error("Cannot make '" + _name + "' a child of its own descendant '" + newParent->_name + "'", this);
            return;
        }
    }
    glm::vec3 worldPosition = _transform.Position();
    glm::quat worldRotation = _transform.Rotation();
    glm::vec3 worldScale = _transform.LossyScale();

    std::unique_ptr<GameObject> owned = Detach();
    if (newParent) {
        _parent = newParent;
        SetSceneIdRecursive(newParent->_sceneId);
        newParent->_children.push_back(std::move(owned));
    } else {
        // Scene 0 survives the move, so a kept object stays kept; any other joins the current
        // scene.
        SetSceneIdRecursive(_sceneId == 0 ? 0 : World::Get().CurrentSceneId());
        World::Get().AddRoot(std::move(owned));
    }
    _transform._dirty = false;  // force the walk: the new parent's placement applies below
    _transform.MarkDirty();
    if (worldPositionStays) {
        _transform.SetPosition(worldPosition);
        _transform.SetRotation(worldRotation);
        if (newParent) {
            glm::vec3 parentScale = newParent->_transform.LossyScale();
            // A zero parent scale can't be undone, so that axis gets 0 rather than a division by
            // zero. Otherwise a world scale of 6 under a parent scale of 2 gives a local scale of
            // 3.
            auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
            _transform.SetLocalScale({div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                                      div(worldScale.z, parentScale.z)});
        } else {
            _transform.SetLocalScale(worldScale);
        }
    }
    // Last, because it can run callbacks, which should find the object linked and placed.
    UpdateActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
}

int GameObject::SiblingIndex() const {
    if (!_parent) {
        auto roots = World::Get().Roots();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == this) return static_cast<int>(i);
        return 0;
    }
    auto& siblings = _parent->_children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::MoveToSiblingIndex(int index) {
    if (!_parent) return;  // roots keep creation order
    auto& siblings = _parent->_children;
    int from = SiblingIndex();
    // `to` is the index after the move: in A, B, C, D, moving A to 2 erases it first and inserts
    // it before D, giving B, C, A, D. The vector holds at least this object, so the upper bound is
    // never negative.
    int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) return;
    std::unique_ptr<GameObject> owned = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(owned));
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    for (auto& c : _components) {
        if (c->IsDestroying()) continue;
        const TypeInfo* type = c->Type() ? c->Type() : Types::FindByInstance(*c);
        if (type && type->IsA(typeName)) return c.get();
    }
    return nullptr;
}

int GameObject::SendMessage(std::string_view method, const MethodArg& arg) {
    int calls = 0;
    auto snapshot = Snapshot(_components);
    for (auto& handle : snapshot) {
        Component* c = handle.Get();
        if (!c || !c->Type()) continue;
        if (c->Type()->Call(*c, method, arg)) ++calls;
    }
    return calls;
}

// With "Ship/Gun/Tip", a root named Ship is asked for "Gun/Tip"; an inactive result is passed over
// and the next root tried. Without a slash, `first` is the whole text and the search takes the
// first active match, depth-first.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    std::string_view first = nameOrPath.substr(0, nameOrPath.find('/'));
    bool isPath = first.size() != nameOrPath.size();
    for (GameObject* root : World::Get().Roots()) {
        if (root->IsDestroying()) continue;
        if (isPath) {
            if (root->Name() != first) continue;
            Transform* found = root->GetTransform().Find(nameOrPath.substr(first.size() + 1));
            if (found && found->Object().ActiveInHierarchy()) return &found->Object();
        } else {
            GameObject* found = nullptr;
            root->VisitDepthFirst(false, [&](const GameObject& o) {
                if (o.Name() == nameOrPath && !o.IsDestroying()) found = const_cast<GameObject*>(&o);
                return found == nullptr;
            });
            if (found) return found;
        }
    }
    return nullptr;
}

}  // namespace engine
