#pragma once
// A body that slides back and forth along a stroke, and is ground to stand on.

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "gameplay/level/ground.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

/// Strokes its kinematic body along _movement (turned with the piston) and back,
/// linearly, in physics steps so it shoves the doll. It moves in the editor too, but not
/// in the replay viewer, where the recording places it. A piston is ground (it raises
/// dust and takes its replay path like any ground), though the level colouring leaves
/// its own colour.
class Piston : public Ground {
public:
    Piston() = default;

    /// The current offset along the stroke (before turning).
    glm::vec3 Position{0.0f};

    // Scene data.
    /// "_time": seconds of one stroke.
    float _time = 0.4f;
    /// "_randomDelay": upper bound of the random start delay, seconds.
    float _randomDelay = 0.5f;
    /// "_movement": the stroke in the piston's own frame.
    glm::vec3 _movement{0.0f, 5.0f, 0.0f};
    /// "_splitMovement": the stroke is centred on the rest position.
    bool _splitMovement = false;
    /// "_parent": an object whose position replaces the rest position at every step.
    engine::Handle<engine::GameObject> _parent;

    /// Where the body goes for the current Position: the rest position plus the offset
    /// turned by the piston's angle.
    glm::vec2 TargetPosition() const;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::Rigidbody> _rigidbody;
    glm::vec3 _startPosition{0.0f};
};
