#pragma once
// The live scene graph: root objects of every loaded scene, the component registry
// the frame loop walks, deferred destruction and scene changes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

/// Owns every scene object. One per process (World::Get()); tests call Reset().
class World {
public:
    static World& Get();

    /// Destroys every object at once (no deferral) and clears pending work. For tests
    /// and for quitting.
    void Reset();

    /// Root objects of all scenes, in creation order (kept-across-loads ones included).
    std::vector<GameObject*> Roots() const;

    /// Schedules `object` (and its children) for destruction at the end of the frame.
    /// It keeps working until then; handles read none afterwards.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    /// Destroys at once; never call it on an object whose callbacks are running.
    static void DestroyImmediate(GameObject* object);

    /// Keeps a root object (and its children) alive across scene loads.
    static void KeepAcrossLoads(GameObject* object);

    /// The scene id new root objects get.
    int CurrentSceneId() const { return _currentSceneId; }

    // Loop-side operations, in the order the frame calls them.
    void RunStarts();
    void RunPhysicsStep();
    void RunFrame();
    void RunAfterFrame();
    /// Frees everything Destroy() scheduled, repeatedly until nothing is left
    /// (OnDestroy may destroy more).
    void FlushDestroyed();

    /// Unloads the current scene's objects (all but the kept ones) at once and
    /// starts a new scene id.
    void UnloadCurrentScene();

    /// Components in registry order (null slots for destroyed ones until the flush).
    const std::vector<Component*>& Registry() const { return _registry; }

private:
    friend class GameObject;
    friend class Component;
    World() = default;

    void AddRoot(std::unique_ptr<GameObject> root);
    std::unique_ptr<GameObject> TakeRoot(GameObject* root);
    void Register(Component* component);
    void Unregister(Component* component);
    void QueueStart(Component* component) { _pendingStart.push_back(component->Anchor()); }
    void TearDown(GameObject& object);
    void TearDown(Component& component);
    void FreeObject(GameObject* object);
    /// True while a lifecycle callback of a component on `object` or below it runs
    /// (counted only where the checks are on).
    static bool CallbackRunsBelow(const GameObject& object);

    template <class F>
    void ForEachLive(F&& call);

    std::vector<std::unique_ptr<GameObject>> _roots;
    std::vector<Component*> _registry;
    size_t _nullSlots = 0;
    std::vector<std::shared_ptr<ObjectAnchor>> _pendingStart;
    std::vector<std::shared_ptr<ObjectAnchor>> _pendingDestroy;
    int _currentSceneId = 1;
};

/// Calls `call`, logging (not propagating) any exception, as the loop does for every
/// component callback.
void GuardedCall(const char* what, const Object* context, const std::function<void()>& call);

}  // namespace engine
