/*
 * Walks a figure over a waypoint graph with a routine that handles one node per pass: approach,
 * arrive, dwell, leave, then start a new pass. During the approach the code only turns the figure
 * and measures how fast it moves; it sets the position itself only at creation and while settling
 * at a node. Leave hands the next node and target to the following pass through _currentPoint and
 * _targetPosition. InterruptLogic stops the pass, runs another routine and begins a fresh pass,
 * using _interruptedState to switch the walking animation off and on again.
 */
#include "gameplay/hazards/way_point_agent.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "foundation/random/ks_random.h"
#include "engine/core/smooth_damp.h"
#include "gameplay/hazards/way_point.h"
#include "gameplay/motion/smooth_damp.h"

glm::vec3 WayPointAgent::GetNewPosition(const WayPoint& point) const {
    glm::vec3 own = GetTransform().Position();
    glm::vec3 node = point.GetTransform().Position();
    const glm::vec3& zone = point.Zone();
    bool locked[3] = {_lockXPosition, _lockYPosition, _lockZPosition};
    glm::vec3 target;
    // The zone holds full widths, so a width of 4 gives offsets from -2 to 2. A locked axis draws
    // no random number.
    for (int axis = 0; axis < 3; ++axis)
        target[axis] = locked[axis] ? own[axis] : node[axis] + KSRandom::Range(-zone[axis], zone[axis]) * 0.5f;
    return target;
}

void WayPointAgent::OnCreate() {
    _animator = Owner().GetComponent<engine::Animator>();
    _currentPoint = _startPoint;
    if (WayPoint* start = _currentPoint.Get()) {
        // The figure is put right on its first target, so unless something moves it before the
        // walk starts, the first approach ends at once and it dwells at the start node.
        _targetPosition = GetNewPosition(*start);
        GetTransform().SetPosition(_targetPosition);
    }
}

void WayPointAgent::OnStart() {
    if (WayPoint* start = _startPoint.Get(); start && start->GetWayPointCollection()) StartWalk();
}

void WayPointAgent::OnFrame() {
    // LookAt divides by _rotationSpeed, and the approach needs a stopping distance above zero, so
    // both settings are put back to a small positive value if they are not.
    if (_rotationSpeed <= 0.0f) _rotationSpeed = 0.1f;
    if (_accuracy <= 0.0f) _accuracy = 0.01f;
    if (_currentBehavior) CurrentWayBehaviorUpdate(*_currentBehavior);
}

WayPoint* WayPointAgent::GetNextPoint(WayPoint* currentPoint) {
    // A node without paths is its own successor. A path whose handle is empty gives null, which
    // ends the walk at the start of the next pass.
    if (!currentPoint || currentPoint->PointPaths().empty()) return currentPoint;
    const auto& paths = currentPoint->PointPaths();
    return paths[static_cast<size_t>(KSRandom::Range(0, static_cast<int>(paths.size())))].GetWayPoint();
}

void WayPointAgent::StartWalk() { _walk = StartRoutine(UpdateAgent()); }

void WayPointAgent::StopWalk() {
    if (_walk) StopRoutine(_walk);
    _walk = {};
}

void WayPointAgent::LookAt(const glm::vec3& target, float speed) {
    // Within distance k of the target the turn rate depends on the distance, so a moving figure
    // does not circle its goal. With speed 2 and _rotationSpeed 1, k is 6.25, and at distance 2
    // the rate is 1 / 2 / 0.1 = 5 instead of 1.
    float k = speed / (_rotationSpeed * 0.32f);
    float d = glm::distance(GetTransform().Position(), _targetPosition);
    float rate = d < k && d > 0.0f ? _rotationSpeed / d / 0.1f : _rotationSpeed;
    glm::vec3 look = target - GetTransform().Position();
    // A zero vector cannot be normalized, so a figure exactly on the target keeps its rotation.
    if (glm::length(look) <= 0.0f) return;
    glm::quat wanted = glm::quatLookAtLH(glm::normalize(look), glm::vec3(0.0f, 1.0f, 0.0f));
    float t = std::clamp(rate * engine::Time::DeltaTime(), 0.0f, 1.0f);
    GetTransform().SetRotation(glm::slerp(GetTransform().Rotation(), wanted, t));
}

void WayPointAgent::Leave() {
    WayPoint* point = _currentPoint.Get();
    if (!point || point->PointPaths().empty()) return;
    const auto& paths = point->PointPaths();
    const WayPointPath& path = paths[static_cast<size_t>(KSRandom::Range(0, static_cast<int>(paths.size())))];
    std::string outState = path.OutStates().empty()
                               ? _defaultOutState
                               : path.OutStates()[static_cast<size_t>(
                                     KSRandom::Range(0, static_cast<int>(path.OutStates().size())))];
    // Two records of the same state: arrival switches off _lastOutStateName, while
    // _interruptedState is what an interruption switches off and later restores.
    _lastOutStateName = _interruptedState = outState;
    if (auto* animator = _animator.Get(); animator && !outState.empty()) animator->SetBool(outState, true);
    _currentPoint = GetNextPoint(point);
    if (WayPoint* next = _currentPoint.Get()) _targetPosition = GetNewPosition(*next);
}

engine::Routine WayPointAgent::UpdateAgent() {
    WayPoint* point = _currentPoint.Get();
    if (!point) co_return;
    _currentBehavior = nullptr;
    // Drawn before the approach because its transition time sets the stopping distance. The
    // pointer refers into the node's own list, so that list must not change while it is in use.
    if (!point->Behaviors().empty())
        _currentBehavior =
            &point->Behaviors()[static_cast<size_t>(KSRandom::Range(0, static_cast<int>(point->Behaviors().size())))];
    float transition = _currentBehavior ? _currentBehavior->TransitionTime() : 0.0f;
    _isMoving = true;
    float speed = 0.0f;
    // Stops early by about the way the settling phase will cover: with _accuracy 0.1, speed 2 and
    // transition 0.25 the limit is 0.1 + 2 * 0.25 * 0.5 = 0.35.
    while (glm::distance(GetTransform().Position(), _targetPosition) > _accuracy + speed * transition * 0.5f) {
        LookAt(_targetPosition, speed);
        glm::vec3 before = GetTransform().Position();
        co_await engine::WaitEndOfFrame();
        float dt = engine::Time::DeltaTime();
        // A frame of zero time counts as standing still, which avoids a division by zero.
        speed = dt > 0.0f ? glm::distance(GetTransform().Position(), before) / dt : 0.0f;
        point = _currentPoint.Get();
        if (!point) co_return;
    }

    _isMoving = false;
    // The out-state ends here, so an interruption during the dwell has no walking state to switch
    // off or restore.
    _interruptedState.clear();
    engine::Animator* animator = _animator.Get();
    if (animator) {
        for (const auto& parameter : point->Parameters()) animator->SetFloat(parameter.Name(), parameter.Value());
        if (!_lastOutStateName.empty()) animator->SetBool(_lastOutStateName, false);
    }

    if (const WayPointBehavior* behavior = _currentBehavior) {
        float stateTime = KSRandom::Range(behavior->MinStateTime(), behavior->MaxStateTime());
        if (animator && !behavior->InState().empty()) {
            animator->SetBool(behavior->InState(), true);
            animator->Update(0.0f);
        }
        double began = engine::Time::GameTime();
        glm::vec3 velocity(0.0f);
        glm::vec3 spin(0.0f);
        // Half the transition, so the damping has mostly settled when the loop ends: 0.125 seconds
        // for a transition of 0.25. A transition of zero skips the loop.
        float smoothing = transition * 0.5f;
        while (engine::Time::GameTime() - began < transition) {
            float dt = engine::Time::DeltaTime();
            GetTransform().SetPosition(
                SmoothDamp(GetTransform().Position(), _targetPosition, velocity, smoothing, dt));
            glm::vec3 euler = GetTransform().EulerAngles();
            if (point->SetRotationX()) euler.x = engine::SmoothDampAngle(euler.x, point->RotationX(), spin.x, smoothing, dt);
            if (point->SetRotationY()) euler.y = engine::SmoothDampAngle(euler.y, point->RotationY(), spin.y, smoothing, dt);
            if (point->SetRotationZ()) euler.z = engine::SmoothDampAngle(euler.z, point->RotationZ(), spin.z, smoothing, dt);
            GetTransform().SetEulerAngles(euler);
            co_await engine::WaitEndOfFrame();
        }
        const auto& triggers = behavior->Triggers();
        if (!triggers.empty()) {
            for (;;) {
                const WayPointTrigger& trigger =
                    triggers[static_cast<size_t>(KSRandom::Range(0, static_cast<int>(triggers.size())))];
                float t = KSRandom::Range(trigger.MinDelay(), trigger.MaxDelay());
                co_await engine::WaitSeconds(t);
                if (stateTime < t) {
                    co_await engine::WaitSeconds(stateTime);
                    break;
                }
                // Each fired trigger takes its pause off the remaining time: 5 seconds less pauses
                // of 2 and 2 leaves 1, and a next draw above 1 leads to the end of the dwell
                // without firing.
                stateTime -= t;
                if (animator) animator->SetTrigger(trigger.Name());
            }
        } else {
            co_await engine::WaitSeconds(stateTime);
        }
        if (animator && !behavior->InState().empty()) animator->SetBool(behavior->InState(), false);
    }

    // At a dead end the walk finishes and the figure stays; _currentBehavior remains set, so its
    // per-frame update goes on.
    if (point->PointPaths().empty()) co_return;
    // Leave must come first, since the new pass reads the node and target it sets.
    Leave();
    StartWalk();
}

void WayPointAgent::InterruptLogic(engine::Routine routine, bool setNextPoint) {
    WayPoint* point = _currentPoint.Get();
    // Runs before Interrupt starts, so the out-state it switches on is the one Interrupt switches
    // off and restores afterwards. A figure still approaching keeps its present goal.
    if (setNextPoint && !_isMoving && point && !point->PointPaths().empty()) Leave();
    StartRoutine(Interrupt(std::move(routine)));
}

engine::Routine WayPointAgent::Interrupt(engine::Routine routine) {
    StopWalk();
    engine::Animator* animator = _animator.Get();
    if (animator && !_interruptedState.empty()) animator->SetBool(_interruptedState, false);
    co_await std::move(routine);
    // Fetched again because the animator may have gone while the routine ran.
    animator = _animator.Get();
    if (animator && !_interruptedState.empty()) animator->SetBool(_interruptedState, true);
    StartWalk();
}
