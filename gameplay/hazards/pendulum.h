#pragma once
// A body that swings back and forth about its pivot.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace engine {
class Rigidbody;
}

/// Swings its (kinematic) body from +_angle to -_angle and back, easing at the
/// extremes, in physics steps so it shoves whatever it meets. Only in a run: in the
/// editor and the replay viewer it stays as placed.
class Pendulum : public engine::Component {
public:
    Pendulum() = default;

    /// The current swing angle in degrees about z.
    float Angle = 0.0f;

    // Scene data.
    /// "_time": seconds from one extreme to the other.
    float _time = 3.0f;
    /// "_randomDelay": upper bound of the random start delay, seconds.
    float _randomDelay = 0.0f;
    /// "_angle": the extreme angle, degrees.
    float _angle = 45.0f;
    /// "_gizmosRadius": size of the authoring marker only.
    float _gizmosRadius = 1.0f;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::Rigidbody> _rigidbody;
};
