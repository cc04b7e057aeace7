#pragma once
// A figure that wanders over a waypoint graph, driven by its animation.

#include <string>

#include <glm/glm.hpp>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class WayPoint;
struct WayPointBehavior;

/// A walker. While approaching a node its animation carries it (the walker only steers
/// and watches the distance); at the node it sets the node's animation parameters,
/// dwells in a behaviour drawn at random (settling onto its target, firing triggers),
/// then leaves by a random path with one of the path's out-states on. Derived walkers
/// may choose the next node differently, add per-frame logic for a behaviour, or
/// interrupt the walk with a routine of their own.
class WayPointAgent : public engine::Component {
public:
    WayPointAgent() = default;

    /// True while approaching a target.
    bool IsMoving() const { return _isMoving; }
    /// The node it is heading for or standing at.
    WayPoint* CurrentPoint() const { return _currentPoint.Get(); }
    /// The point it steers to.
    const glm::vec3& TargetPosition() const { return _targetPosition; }

    /// The next node after `currentPoint`: the target of a path drawn uniformly.
    virtual WayPoint* GetNextPoint(WayPoint* currentPoint);
    /// Called every frame while a behaviour is chosen; nothing here.
    virtual void CurrentWayBehaviorUpdate(const WayPointBehavior& behavior) {}
    /// Pauses the walk, runs `routine` to its end, then walks on. With `setNextPoint`,
    /// a walker standing at a node with paths first picks where it goes next.
    void InterruptLogic(engine::Routine routine, bool setNextPoint);

    /// A target inside `point`'s zone, keeping the walker's own coordinate on locked axes.
    glm::vec3 GetNewPosition(const WayPoint& point) const;

    // Scene data.
    engine::Handle<WayPoint> _startPoint;
    std::string _defaultOutState;
    float _rotationSpeed = 1.0f;
    float _accuracy = 0.1f;
    bool _lockXPosition = false;
    bool _lockYPosition = false;
    bool _lockZPosition = false;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    /// The walker's animation state machine.
    engine::Animator* GetAnimator() const { return _animator.Get(); }

private:
    engine::Routine UpdateAgent();
    engine::Routine Interrupt(engine::Routine routine);
    void StartWalk();
    void StopWalk();
    void LookAt(const glm::vec3& target, float speed);
    /// Picks an out-state and the next node, as when leaving a node.
    void Leave();

    engine::Handle<engine::Animator> _animator;
    bool _isMoving = false;
    engine::Handle<WayPoint> _currentPoint;
    const WayPointBehavior* _currentBehavior = nullptr;
    glm::vec3 _targetPosition{0.0f};
    std::string _lastOutStateName;
    std::string _interruptedState;
    engine::RoutineId _walk;
};
