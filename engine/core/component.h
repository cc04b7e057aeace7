#pragma once
// Behaviour attached to a scene object, with the lifecycle the frame loop drives.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/assert.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
struct TypeInfo;

/// Calls `call`, logging (not propagating) any exception; defined with the world.
void GuardedCall(const char* what, const Object* context, const std::function<void()>& call);

/// Base of every component. The lifecycle, in order:
///   OnCreate      once, when the component is added to an active object, or when its
///                 object first becomes active in the hierarchy;
///   OnEnable      each time it becomes enabled and active;
///   OnStart       once, before its first frame step (at the start of the next frame);
///   OnPhysicsStep every physics step, OnFrame every frame, OnAfterFrame after every
///                 frame's steps, while enabled, active and started;
///   OnDisable     each time it stops being enabled and active (destruction included);
///   OnDestroy     once, when destroyed, if OnCreate ran.
class Component : public Object {
public:
    ~Component() override;

    /// The object it is on. Reaching it before the component is added to one (from its
    /// constructor) is a programmer error: do that work in OnCreate.
    GameObject& Owner() const {
        FLING_ASSERT(_owner != nullptr, "a component reached its object before it was added to one");
        return *_owner;
    }
    Transform& GetTransform() const;

    /// The component's own switch; it runs only while also active in the hierarchy.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy (OnEnable has run).
    bool IsActiveAndEnabled() const { return _live; }

    /// The registered type of this component (null for unregistered test types).
    const TypeInfo* Type() const { return _type; }

    /// The component's name is its object's name.
    void SetName(std::string name) override;

    /// Starts a resumable routine owned by this component. It belongs to the component's
    /// object: it stops when that object is deactivated or destroyed (or the component
    /// destroyed), and goes on while only the component is disabled. Starting one on an
    /// inactive or destroyed object logs a warning and does nothing.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId routine);
    void StopAllRoutines();

    /// The object's name, for log contexts (empty before it is added to one).
    const std::string& ObjectName() const;

protected:
    Component() = default;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnAfterFrame() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class GameObject;
    friend struct TypeInfo;

    // The lifecycle moves only through these, whichever path asks (adding, the
    // component's switch, the object's activation, destruction).
    /// Its object became (or is) active: OnCreate once, then OnEnable if enabled.
    void Activate();
    /// Its own switch went off: OnDisable if live; routines go on.
    void Disable();
    /// Its object went inactive: routines stop, then OnDisable if live.
    void Deactivate();
    /// It is being freed: as Deactivate, then OnDestroy once if OnCreate ran.
    void TearDown();
    /// Runs one of its lifecycle callbacks, logging what it throws; where the checks
    /// are on it counts the calls running, so that freeing it from inside one asserts.
    /// Inline, so that Release calls the callback exactly as a plain guarded call.
    template <class F>
    void Call(const char* what, F&& callback) {
        FLING_CHECKED(++_callbacksRunning);
        GuardedCall(what, this, std::forward<F>(callback));
        FLING_CHECKED(--_callbacksRunning);
    }

    GameObject* _owner = nullptr;
    const TypeInfo* _type = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _live = false;     // OnEnable ran, OnDisable not yet
    bool _started = false;
    bool _hasRoutines = false;
    size_t _registryIndex = SIZE_MAX;
    int _callbacksRunning = 0;  // kept up only where the checks are on
};

}  // namespace engine
