/*
 * Loads copies of an arrow template and, once the run launches, shoots them in order from a
 * routine. The frame update and that routine share two fields: the update writes the range flag
 * the routine waits on, and the routine advances the index that tells the update which arrows are
 * still loaded.
 */
#include "gameplay/hazards/bow_turrel.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/hazards/arrow.h"
#include "gameplay/hazards/arrow_copies.h"
#include "gameplay/run/run_context.h"

void BowTurrel::OnStart() {
    engine::GameObject* loaded = _arrowTransform ? _arrowTransform.Get() : &Owner();
    if (_arrowTemplate) {
        // The copies go under the turret's parent, not the turret, so turning the turret does not
        // carry them; OnFrame places them instead.
        _arrows = MakeArrows(*_arrowTemplate, Owner().Parent(), _shoots);
        for (auto& arrow : _arrows) {
            arrow->GetTransform().SetPosition(loaded->GetTransform().Position());
            arrow->GetTransform().SetRotation(loaded->GetTransform().Rotation());
        }
    }
    RunContext* run = RunContext::Current();
    if (!run) {
        for (auto& arrow : _arrows) {
            if (auto* collider = arrow->Owner().GetComponent<engine::Collider>()) collider->SetEnabled(false);
            if (auto* body = arrow->Owner().GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
        }
        return;
    }
    engine::Handle<BowTurrel> self(this);
    _startFlingout = run->Launched().Add([self] {
        if (self) self->OnStartFlingout();
    });
}

void BowTurrel::OnDestroy() { _startFlingout.Remove(); }

void BowTurrel::OnFrame() {
    if (!RunContext::Current()) return;
    engine::GameObject* loaded = _arrowTransform ? _arrowTransform.Get() : &Owner();
    // Starts at the next arrow to fire, because resetting the pose of one already shot would pull
    // it back to the bow.
    for (size_t i = static_cast<size_t>(std::max(_index, 0)); i < _arrows.size(); ++i) {
        if (Arrow* arrow = _arrows[i].Get()) {
            arrow->GetTransform().SetPosition(loaded->GetTransform().Position());
            arrow->GetTransform().SetRotation(loaded->GetTransform().Rotation());
        }
    }
    auto doll = RunContext::DollPoint();
    glm::vec2 p(GetTransform().Position());
    _inRadius = doll && glm::distance(p, *doll) <= _radius;
    // The added 90 makes the unrotated turret face +y: a doll straight above gives -90 + 90 = 0.
    if (_autoAim && doll)
        GetTransform().SetEulerAngles({0.0f, 0.0f, glm::degrees(std::atan2(p.y - doll->y, p.x - doll->x)) + 90.0f});
}

void BowTurrel::OnStartFlingout() { StartRoutine(Fire()); }

engine::Routine BowTurrel::Fire() {
    for (size_t i = 0; i < _arrows.size(); ++i) {
        // The delay runs before the range check, so a doll that arrives after it has elapsed is
        // shot at without a further full wait.
        co_await engine::WaitSeconds(_shootFrequency);
        while (!_inRadius) co_await engine::WaitNextFrame();
        if (Arrow* arrow = _arrows[i].Get()) arrow->Shoot();
        _index = static_cast<int>(i) + 1;
    }
}
