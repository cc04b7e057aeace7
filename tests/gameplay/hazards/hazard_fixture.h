#pragma once
// A physics world for the hazards: the doll fixture's floors and dolls, plain boxes and
// balls, and a run controller that stays out of the way (its set-up never runs) but is
// there for the hazards that act only in a run, with a recorder for replay events.

#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/run/game.h"
#include "replay/replay_manager.h"
#include "tests/gameplay/doll/doll_fixture.h"

namespace hazardtest {

class HazardTest : public dolltest::DollTest {
protected:
    /// A run controller whose own set-up is switched off, with a recorder.
    Game* MakeRun() {
        auto* go = engine::GameObject::Create("Game");
        auto* recorder = go->AddComponent<ReplayManager>();
        auto* game = go->AddComponent<Game>();
        game->SetEnabled(false);
        game->_replayManager = recorder;
        return game;
    }

    /// Starts recording on the run's recorder.
    static void Record(Game& game) { game.GetReplayManager()->StartRecord(nullptr, 15, 0.0f); }

    /// How many events named `method` the run has recorded.
    static int Recorded(Game& game, const std::string& method) {
        int n = 0;
        if (auto replay = game.GetReplayManager()->RecordingReplay())
            for (auto& e : replay->Events()) n += e->MethodName() == method ? 1 : 0;
        return n;
    }

    /// A dynamic box of `size` and `mass` at `center`.
    static engine::Rigidbody* Box(glm::vec2 center, glm::vec2 size = {0.5f, 0.5f}, float mass = 1.0f,
                                  const std::string& name = "box") {
        auto* go = engine::GameObject::Create(name);
        go->GetTransform().SetPosition({center, 0});
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetMass(mass);
        return body;
    }

    /// A dynamic ball of `radius` at `center`.
    static engine::Rigidbody* Ball(glm::vec2 center, float radius = 0.25f, float mass = 1.0f,
                                   const std::string& name = "ball") {
        auto* go = engine::GameObject::Create(name);
        go->GetTransform().SetPosition({center, 0});
        go->AddComponent<engine::CircleCollider>()->SetRadius(radius);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetMass(mass);
        return body;
    }

    /// Counts the doll's scored part hits while it lives.
    struct HitCounter {
        int hits = 0;
        engine::Subscription token;
        explicit HitCounter(Doll& doll) {
            token = doll.PartHit.Add([this](DollPart*, std::int32_t) { ++hits; });
        }
    };
};

}  // namespace hazardtest
