/*
 * During a run, sets the starting angle and lets a looping tween drive the body's rotation. The
 * tween is registered under this component, which is how destruction finds and kills it.
 */
#include "gameplay/hazards/pendulum.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "foundation/random/ks_random.h"
#include "gameplay/run/run_context.h"

void Pendulum::OnStart() {
    if (!RunContext::Current()) return;
    _rigidbody = Owner().GetComponent<engine::Rigidbody>();
    Angle = _angle;
    GetTransform().SetEulerAngles({0.0f, 0.0f, _angle});
    engine::Handle<Pendulum> self(this);
    // The tween reads and writes Angle, so that must already hold the starting extreme: with
    // _angle at 45 it runs from 45 to -45, covering 90 degrees in _time seconds.
    engine::Tweens::To<float>([self] { return self ? self->Angle : 0.0f; },
                              [self](float angle) {
                                  if (!self) return;
                                  self->Angle = angle;
                                  if (auto* body = self->_rigidbody.Get()) body->MoveRotation(angle);
                              },
                              -_angle, _time)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutQuad)
        .SetDelay(KSRandom::Range(0.0f, _randomDelay))
        .SetUpdate(engine::TweenUpdate::PhysicsStep)
        .SetTarget(this);
}

void Pendulum::OnDestroy() { engine::Tweens::Kill(this); }
