/*
 * Owns the live object graph and drives component callbacks over it. Roots own their objects,
 * while the registry is a flat list of raw component pointers that the per-frame passes walk.
 * Destroy() only flags and queues; FlushDestroyed() later tears down and frees. Both queues hold
 * anchors, so an entry whose object has gone reads null and is skipped. RunStarts() comes before
 * the passes, which skip components that have not started.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/base/assert.h"
#include "engine/base/log.h"
#include "engine/core/routine.h"

namespace engine {

void GuardedCall(const char* what, const Object* context, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& error) {
        Log::Exception(std::string(what) + ": " + error.what(), context);
    } catch (...) {
        // A thrown value not derived from std::exception has no message to read, so only the label
        // is logged.
        Log::Exception(std::string(what) + ": unknown exception", context);
    }
}

bool World::CallbackRunsBelow(const GameObject& object) {
    bool running = false;
    object.VisitDepthFirst(true, [&](const GameObject& o) {
        for (auto& c : o.Components()) running = running || c->_callbacksRunning > 0;
        return !running;
    });
    return running;
}

World& World::Get() {
    static World* world = [] {
        Log::SetContextNamer([](const Object* o) { return o ? o->Name() : std::string(); });
        return new World();
    }();
    return *world;
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (auto& r : _roots) out.push_back(r.get());
    return out;
}

void World::AddRoot(std::unique_ptr<GameObject> root) {
    root->_parent = nullptr;
    _roots.push_back(std::move(root));
}

std::unique_ptr<GameObject> World::TakeRoot(GameObject* root) {
    auto it = std::find_if(_roots.begin(), _roots.end(), [root](auto& r) { return r.get() == root; });
    if (it == _roots.end()) return nullptr;
    // Moved out before the erase, which would otherwise destroy the object along with its slot.
    std::unique_ptr<GameObject> owned = std::move(*it);
    _roots.erase(it);
    return owned;
}

void World::Register(Component* component) {
    component->_registryIndex = _registry.size();
    _registry.push_back(component);
}

// Blanks the slot instead of erasing it, so the indices of other components and of a pass in
// progress stay valid. The index then becomes SIZE_MAX, which makes a second call do nothing.
void World::Unregister(Component* component) {
    if (component->_registryIndex < _registry.size() && _registry[component->_registryIndex] == component) {
        _registry[component->_registryIndex] = nullptr;
        ++_nullSlots;
    }
    component->_registryIndex = SIZE_MAX;
}

// Flags the whole subtree but queues only its top, as freeing that takes the rest along. The flag
// makes repeated calls return early, and ForEachLive() and RunStarts() skip the components from
// here on.
void World::Destroy(GameObject* object) {
    if (!object || object->_destroying) return;
    World& world = Get();
    object->VisitDepthFirst(true, [](const GameObject& o) {
        const_cast<GameObject&>(o)._destroying = true;
        for (auto& c : o.Components()) c->_destroying = true;
        return true;
    });
    world._pendingDestroy.push_back(object->Anchor());
}

void World::Destroy(Component* component) {
    if (!component || component->_destroying) return;
    component->_destroying = true;
    Get()._pendingDestroy.push_back(component->Anchor());
}

void World::DestroyImmediate(GameObject* object) {
    if (!object) return;
    FLING_ASSERT(!CallbackRunsBelow(*object),
                 "World::DestroyImmediate freed an object while one of its callbacks runs; use World::Destroy");
    World& world = Get();
    // Flagged before the tear-down, so that a callback calling Destroy() on this subtree returns
    // early instead of queueing it.
    object->VisitDepthFirst(true, [](const GameObject& o) {
        const_cast<GameObject&>(o)._destroying = true;
        for (auto& c : o.Components()) c->_destroying = true;
        return true;
    });
    world.FreeObject(object);
}

void World::KeepAcrossLoads(GameObject* object) {
    if (!object) return;
    if (object->_parent) {
        Log::Warning("Only root objects can be kept across scene loads: '" + object->Name() + "'", object);
        return;
    }
    // Scene id 0 marks the roots that UnloadCurrentScene() leaves alone.
    object->SetSceneIdRecursive(0);
}

void World::TearDown(Component& c) {
    c.TearDown();
    Unregister(&c);
}

void World::TearDown(GameObject& object) {
    // Children first, so a parent's OnDestroy still sees them gone, as when they go alone.
    for (auto& child : object._children) TearDown(*child);
    for (auto& c : object._components) TearDown(*c);
}

void World::FreeObject(GameObject* object) {
    TearDown(*object);
    // A callback during tear-down may have moved it; detach from wherever it is now.
    std::unique_ptr<GameObject> owned = object->Detach();
    owned.reset();
}

void World::FlushDestroyed() {
    // Each round takes the queue as it stands; what callbacks add meanwhile waits for the next
    // round. The limit ends a chain that keeps destroying new objects, and the remainder stays
    // queued.
    for (int round = 0; round < 100 && !_pendingDestroy.empty(); ++round) {
        auto pending = std::move(_pendingDestroy);
        _pendingDestroy.clear();
        for (auto& anchor : pending) {
            Object* o = anchor->object;
            if (!o) continue;  // already gone with its parent
            if (auto* object = dynamic_cast<GameObject*>(o)) {
                FreeObject(object);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                TearDown(*c);
                // Looked up after the tear-down, whose callback may have changed the list. Erasing
                // the entry deletes the component.
                auto& list = c->_owner->_components;
                auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
                if (it != list.end()) list.erase(it);
            }
        }
    }
    // Compacts only when more than 256 slots and over a quarter of them are null: 300 of 1000
    // gives 1200 > 1000 and compacts, 300 of 2000 does not. Survivors need their new index, or
    // Unregister() would miss them.
    if (_nullSlots > 256 && _nullSlots * 4 > _registry.size()) {
        std::erase(_registry, nullptr);
        for (size_t i = 0; i < _registry.size(); ++i) _registry[i]->_registryIndex = i;
        _nullSlots = 0;
    }
}

void World::UnloadCurrentScene() {
    std::vector<Handle<GameObject>> doomed;
    for (auto& r : _roots)
        if (r->_sceneId != 0) doomed.emplace_back(r.get());
    for (auto& h : doomed)
        if (h) Destroy(h.Get());
    FlushDestroyed();
    ++_currentSceneId;
}

void World::Reset() {
    // Kept objects go too; tear-down callbacks may log but must not resurrect.
    std::vector<Handle<GameObject>> all;
    for (auto& r : _roots) all.emplace_back(r.get());
    for (auto& h : all)
        if (h) Destroy(h.Get());
    FlushDestroyed();
    _roots.clear();
    _registry.clear();
    _nullSlots = 0;
    _pendingStart.clear();
    _pendingDestroy.clear();
    _currentSceneId = 1;
}

template <class F>
void World::ForEachLive(F&& call) {
    size_t count = _registry.size();  // components added during the pass wait for the next
    // Walked by index, since a callback that adds a component can reallocate the registry and
    // invalidate iterators.
    for (size_t i = 0; i < count; ++i) {
        Component* c = _registry[i];
        if (c && c->_live && c->_started && !c->_destroying) call(c);
    }
}

void World::RunStarts() {
    // At most 16 rounds, so OnStart callbacks that keep adding components cannot hold up the
    // frame; the rest wait for the next call.
    for (int round = 0; round < 16 && !_pendingStart.empty(); ++round) {
        auto pending = std::move(_pendingStart);
        _pendingStart.clear();
        for (auto& anchor : pending) {
            auto* c = static_cast<Component*>(anchor->object);
            if (!c || c->_started || !c->_live || c->_destroying) continue;
            // Set before the call, so a duplicate entry cannot start the component twice.
            c->_started = true;
            c->Call("OnStart", [c] { c->OnStart(); });
        }
    }
}

void World::RunPhysicsStep() {
    ForEachLive([](Component* c) { c->Call("OnPhysicsStep", [c] { c->OnPhysicsStep(); }); });
}

void World::RunFrame() {
    ForEachLive([](Component* c) { c->Call("OnFrame", [c] { c->OnFrame(); }); });
}

void World::RunAfterFrame() {
    ForEachLive([](Component* c) { c->Call("OnAfterFrame", [c] { c->OnAfterFrame(); }); });
}

}  // namespace engine
