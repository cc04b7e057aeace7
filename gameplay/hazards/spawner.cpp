/*
 * Draws a list of template indices up front and turns it into copies in one of two ways. In a live
 * run Spawn fills _ids and the Drop routine works through it with pauses; for a replay
 * SpawnForReplay takes a given list and builds it within one call. Both go through MakeCopy, where
 * the position in the list becomes the number in the copy's name, so the order of the list must
 * not change between run and replay.
 */
#include "gameplay/hazards/spawner.h"

#include <string>


#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/physics/rigidbody.h"
#include "foundation/random/ks_random.h"
#include "gameplay/run/run_context.h"
#include "replay/base_replay_element.h"
#include "replay/replay_manager.h"

std::vector<std::int32_t> Spawner::Spawn() {
    // A negative _amount counts as 0; cast straight to size_t it would become a huge length.
    _ids.assign(static_cast<size_t>(std::max(_amount, 0)), 0);
    for (auto& id : _ids) id = KSRandom::Range(0, TemplateCount());
    if (!_ids.empty() && TemplateCount() > 0) StartRoutine(Drop());
    return _ids;
}

// Returns null when the template's handle no longer leads to an object. The index is not checked
// here, so callers must pass one below TemplateCount().
engine::GameObject* Spawner::MakeCopy(int templateIndex, int number, glm::vec3 position, float angle) {
    engine::GameObject* original = _templates[static_cast<size_t>(templateIndex)].Get();
    if (!original) return nullptr;
    auto copyTemplate = engine::Template::FromLive({original});
    engine::GameObject* copy = copyTemplate
                                   ->Instantiate(&Owner(),
                                                 [&](engine::GameObject& made) {
                                                     made.SetName("spawned" + std::to_string(number));
                                                     made.GetTransform().SetPosition(position);
                                                     made.GetTransform().SetEulerAngles({0.0f, 0.0f, angle});
                                                 },
                                                 false)
                                   .front();
    copy->SetActive(true);
    return copy;
}

engine::Routine Spawner::Drop() {
    for (size_t i = 0; i < _ids.size(); ++i) {
        glm::vec3 at = GetTransform().Position();
        // The position is read again for each object, so drops follow a spawner that moves. A zone
        // 4 wide shifts x by -2 to 2.
        at.x += KSRandom::Range(-_zone.x / 2.0f, _zone.x / 2.0f);
        at.y += KSRandom::Range(-_zone.y / 2.0f, _zone.y / 2.0f);
        auto angle = static_cast<float>(KSRandom::Range(0, 359, true));
        float speed = KSRandom::Range(_minStartSpeed, _maxStartSpeed);
        if (engine::GameObject* copy = MakeCopy(_ids[i], static_cast<int>(i), at, angle)) {
            if (auto* body = copy->GetComponent<engine::Rigidbody>()) {
                // As a velocity change the throw ignores mass: a speed of 10 is 10 for light and
                // heavy bodies alike.
                body->AddForce({0.0f, -speed}, engine::ForceMode::VelocityChange);
                // Thrown rocks are fast and the doll's limbs are thin: continuous
                // collision against moving bodies too, not only against scenery.
                body->SetContinuousCollision(true);
            }
            // Looked up anew for each object, since the run may have changed during the pause.
            RunContext* run = RunContext::Current();
            if (auto* element = copy->GetComponent<BaseReplayElement>(); element && run && run->Recorder())
                run->Recorder()->AddElement(element);
        }
        co_await engine::WaitSeconds(KSRandom::Range(_minDelay, _maxDelay));
    }
}

void Spawner::SpawnForReplay(const std::vector<std::int32_t>& ids) {
    if (_amount <= 0) return;
    for (int i = 0; i < _amount; ++i) {
        // With _amount 10 and 7 indices, objects 0 to 6 are handled before the warning; indices
        // beyond _amount are ignored.
        if (static_cast<size_t>(i) >= ids.size()) {
            engine::Log::Warning("Spawner '" + Owner().Name() + "': the replay names " + std::to_string(ids.size()) +
                                 " objects of " + std::to_string(_amount) + "; the rest stay out");
            return;
        }
        std::int32_t id = ids[static_cast<size_t>(i)];
        auto angle = static_cast<float>(KSRandom::Range(0, 359, true));
        if (id < 0 || id >= TemplateCount()) {
            engine::Log::Warning("Spawner '" + Owner().Name() + "': the replay names template " + std::to_string(id) +
                                 " of " + std::to_string(TemplateCount()) + "; spawned" + std::to_string(i) +
                                 " is skipped");
            continue;
        }
        if (engine::GameObject* copy = MakeCopy(id, i, GetTransform().Position(), angle))
            if (auto* body = copy->GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
    }
}
