/*
 * Drives a component through its lifecycle callbacks with a few flags: _created lets OnDestroy
 * answer an OnCreate, and _live pairs OnEnable with OnDisable. The component's own switch arrives
 * through SetEnabled, while Activate, Deactivate and TearDown follow the state of its object. Each
 * flag changes before its callback runs, so a callback that re-enters these methods sees the new
 * state and isn't run a second time. Routines stop with the object, not with the switch.
 */
#include "engine/core/component.h"

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return Owner().GetTransform(); }

const std::string& Component::ObjectName() const {
    // The routine warning names the object even when there is none yet.
    static const std::string none;
    return _owner ? _owner->Name() : none;
}

void Component::SetName(std::string name) { Owner().SetName(std::move(name)); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // With an inactive object only the flag is kept; Activate reads it once the object wakes.
    if (_destroying || !_owner || !_owner->ActiveInHierarchy()) return;
    if (enabled) {
        Activate();
    } else {
        Disable();
    }
}

void Component::Activate() {
    if (_destroying || _owner->IsDestroying() || !_owner->ActiveInHierarchy()) return;
    if (!_created) {
        _created = true;
        Call("OnCreate", [this] { OnCreate(); });
    }
    // OnCreate may have disabled it, destroyed it or deactivated its object.
    if (_enabled && !_live && !_destroying && _owner->ActiveInHierarchy()) {
        // Set before the call, so an OnEnable that calls SetEnabled(false) finds _live true and
        // gets its OnDisable at once, nested inside OnEnable.
        _live = true;
        if (!_started) World::Get().QueueStart(this);
        Call("OnEnable", [this] { OnEnable(); });
    }
}

void Component::Disable() {
    if (!_live) return;
    _live = false;
    Call("OnDisable", [this] { OnDisable(); });
}

void Component::Deactivate() {
    StopAllRoutines();
    Disable();
}

void Component::TearDown() {
    Deactivate();
    StopAllRoutines();  // in case OnDisable started one
    if (_created) {
        _created = false;
        Call("OnDestroy", [this] { OnDestroy(); });
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    if (_destroying || !_owner || !_owner->ActiveInHierarchy()) {
        Log::Warning("Routine couldn't be started because the object '" + ObjectName() + "' is inactive", this);
        return {};
    }
    _hasRoutines = true;
    return RoutineScheduler::Get().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId routine) { RoutineScheduler::Get().Stop(routine); }

void Component::StopAllRoutines() {
    if (_hasRoutines) RoutineScheduler::Get().StopAll(this);
}

}  // namespace engine
