/*
 * On start the owner's collider becomes a trigger and the template is copied into child arrows,
 * which are scattered only during a run. The first doll part to enter starts a routine that shoots
 * them in list order.
 */
#include "gameplay/hazards/arrows_launcher.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "foundation/random/ks_random.h"
#include "gameplay/doll/doll_part.h"
#include "gameplay/hazards/arrow.h"
#include "gameplay/hazards/arrow_copies.h"
#include "gameplay/run/run_context.h"

void ArrowsLauncher::OnStart() {
    if (auto* collider = Owner().GetComponent<engine::Collider>()) collider->SetTrigger(true);
    if (!_arrowTemplate) return;
    _arrows = MakeArrows(*_arrowTemplate, &Owner(), _arrowsCount);
    if (!RunContext::Current()) return;
    for (auto& arrow : _arrows) {
        // The zone is centred on the launcher, so a width of 10 gives x between -5 and 5.
        float x = _widthSpawn ? KSRandom::Range(-_spawnZone.x / 2.0f, _spawnZone.x / 2.0f) : 0.0f;
        float y = _heightSpawn ? KSRandom::Range(-_spawnZone.y / 2.0f, _spawnZone.y / 2.0f) : 0.0f;
        arrow->GetTransform().SetLocalPosition({x, y, 0.0f});
        arrow->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, _arrowsAngle});
    }
}

void ArrowsLauncher::OnTriggerEnter(engine::Collider& other) {
    if (_fired || !other.Owner().GetComponent<DollPart>()) return;
    _fired = true;
    if (auto* collider = Owner().GetComponent<engine::Collider>()) collider->SetEnabled(false);
    StartRoutine(Volley());
}

engine::Routine ArrowsLauncher::Volley() {
    for (size_t i = 0; i < _arrows.size(); ++i) {
        // The wait precedes the first arrow too: a delay of 0.5 shoots at about 0.5, 1.0 and 1.5
        // seconds.
        co_await engine::WaitSeconds(_arrowsDelay);
        if (Arrow* arrow = _arrows[i].Get()) arrow->Shoot();
    }
}
