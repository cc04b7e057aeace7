#include "engine/core/component.h"

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return _owner->GetTransform(); }

const std::string& Component::ObjectName() const { return _owner->Name(); }

void Component::SetName(std::string name) { _owner->SetName(std::move(name)); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_destroying || !_owner || !_owner->ActiveInHierarchy()) return;
    if (enabled) {
        if (!_created) {
            _created = true;
            GuardedCall("OnCreate", this, [this] { OnCreate(); });
        }
        if (_enabled && !_live && !_destroying) {
            _live = true;
            if (!_started) World::Get().QueueStart(this);
            GuardedCall("OnEnable", this, [this] { OnEnable(); });
        }
    } else if (_live) {
        _live = false;
        if (_hasRoutines) RoutineScheduler::Get().StopAll(this);
        GuardedCall("OnDisable", this, [this] { OnDisable(); });
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!_live) {
        Log::Warning("Routine couldn't be started because the component '" + ObjectName() + "' is inactive", this);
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
