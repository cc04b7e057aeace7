/*
 * A looping tween varies the offset along the stroke, and each update turns that offset into a
 * world position for the body. The rest position is captured on start and is refreshed from the
 * parent object when one is set. Destruction kills the tween through its target.
 */
#include "gameplay/hazards/piston.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "foundation/random/ks_random.h"

#include "gameplay/run/run_context.h"

glm::vec2 Piston::TargetPosition() const {
    // Plain 2D rotation of the offset: at 90 degrees, (0, 5) becomes (-5, 0).
    float a = glm::radians(GetTransform().EulerAngles().z);
    glm::vec2 offset(Position.x * std::cos(a) - Position.y * std::sin(a), Position.x * std::sin(a) + Position.y * std::cos(a));
    return glm::vec2(_startPosition) + offset;
}

void Piston::OnStart() {
    Ground::OnStart();
    _rigidbody = Owner().GetComponent<engine::Rigidbody>();
    _startPosition = GetTransform().Position();
    // Must come before the tween is built, since its end value is Position + _movement. From a
    // zero offset, a stroke of 5 then runs from -2.5 to 2.5 instead of 0 to 5.
    if (_splitMovement) Position -= _movement * 0.5f;
    if (RunContext::IsPlayback()) return;
    engine::Handle<Piston> self(this);
    engine::Tweens::To<glm::vec3>([self] { return self ? self->Position : glm::vec3(0.0f); },
                                  [self](glm::vec3 position) {
                                      if (!self) return;
                                      self->Position = position;
                                      if (auto* parent = self->_parent.Get())
                                          self->_startPosition = parent->GetTransform().Position();
                                      if (auto* body = self->_rigidbody.Get()) body->MovePosition(self->TargetPosition());
                                  },
                                  Position + _movement, _time)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::Linear)
        .SetDelay(KSRandom::Range(0.0f, _randomDelay))
        .SetUpdate(engine::TweenUpdate::PhysicsStep)
        .SetTarget(this);
}

void Piston::OnDestroy() { engine::Tweens::Kill(this); }
