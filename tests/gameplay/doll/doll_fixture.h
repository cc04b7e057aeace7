#pragma once
// A physics world with the doll templates: floors, walls and stairs marked as ground,
// dolls made from "Dolls/<name>" and placed in a pose, and an optional run controller
// with a score panel so that points can be read.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "engine/base/files.h"
#include "engine/base/random.h"
#include "engine/audio/audio_source.h"
#include "engine/core/assets.h"
#include "engine/graphics/drawable.h"
#include "gameplay/audio/random_audio.h"
#include "gameplay/physics/migration_coefficients.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "gameplay/doll/doll.h"
#include "gameplay/doll/doll_part.h"
#include "gameplay/doll/doll_pose.h"
#include "gameplay/level/ground.h"
#include "gameplay/run/game.h"
#include "gameplay/run/score_panel.h"
#include "tests/gameplay/run/idle_game.h"
#include "replay/replay.h"
#include "replay/replay_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace dolltest {

/// Every point the score panel took, in order.
struct ScoreEntry {
    std::int32_t amount;
    ScoreType type;
};

class DollTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Files::SetDataFolder(_dataFolder.Path());
        RegisterGameTypes();
        engine::PhysicsWorld::Get().Reset();
        engine::Tweens::Reset();
        engine::Time::SetTimeScale(1.0f);
        engine::Random::InitState(1227);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Files::SetDataFolder({});
        engine::PhysicsWorld::Get().Reset();
        engine::Tweens::Reset();
        engine::Time::SetTimeScale(1.0f);
    }

    /// Runs `steps` frames of exactly one physics step each.
    static void Physics(int steps) { Step(steps, engine::Time::FixedDeltaTime); }

    /// A static box marked as ground, centred at `center`.
    static engine::GameObject* Floor(glm::vec2 center, glm::vec2 size, const std::string& name = "floor") {
        auto* go = engine::GameObject::Create(name);
        go->GetTransform().SetPosition({center, 0});
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        go->AddComponent<Ground>();
        return go;
    }

    /// Steps going down to the right from (x, y): `count` steps of `rise` by `run` metres.
    static void Stairs(float x, float y, int count, float run, float rise) {
        for (int i = 0; i < count; ++i) {
            const float top = y - rise * static_cast<float>(i);
            const float left = x + run * static_cast<float>(i);
            Floor({left + run * 0.5f, top - 5.0f}, {run, 10.0f}, "step " + std::to_string(i));
        }
        Floor({x + run * static_cast<float>(count) + 30.0f, y - rise * static_cast<float>(count) - 5.0f}, {60.0f, 10.0f},
              "stairs foot");
    }

    /// A copy of "Dolls/<name>" in the pose "Poses/NoVehicle/<pose>" (none: as built).
    static Doll* MakeDoll(const std::string& name = "Simple", const std::string& pose = "1 Standing",
                          glm::vec2 shift = {0.0f, 0.0f}) {
        auto tmpl = engine::Assets::LoadTemplate("Dolls/" + name);
        EXPECT_TRUE(tmpl) << name;
        if (!tmpl) return nullptr;
        engine::GameObject* root = engine::Instantiate(*tmpl);
        auto* doll = root->GetComponent<Doll>();
        if (!pose.empty()) {
            DollPose p = DollPose::Load("Poses/NoVehicle/" + pose);
            Shift(p, shift);
            p.Set(*doll);
        } else {
            root->GetTransform().SetPosition({shift, 0});
        }
        return doll;
    }

    /// Launches the doll where it stands, with no push: the arrow is put away first.
    static void LaunchInPlace(Doll& doll) {
        Step(1);
        doll.ArrowEnd->SetActive(false);
        doll.StartSimulate(0.0f);
    }

    /// Moves every placement of a pose by `shift`.
    static void Shift(DollPose& pose, glm::vec2 shift) {
        pose._position += glm::vec3(shift, 0);
        for (auto& p : pose._positions) p += glm::vec3(shift, 0);
    }

    /// A live run controller with a score panel, so that the doll scores. The controller
    /// is switched off at once: its set-up (which builds a level) never starts.
    ScorePanel* MakeGame() {
        game = runtest::MakeIdleGame(1227);
        return game->_scorePanel.Get();
    }

    /// The run controller's recorder, recording from now on.
    ReplayManager* Record() {
        auto* recorder = game->Owner().AddComponent<ReplayManager>();
        game->_replayManager = recorder;
        recorder->StartRecord(nullptr, 15, 0.0f);
        return recorder;
    }

    /// The recorded events as "path method parameter" lines; the sounds' "Play" only when
    /// asked for.
    static std::vector<std::string> Events(const ReplayManager& recorder, bool withSounds = false) {
        std::vector<std::string> lines;
        for (const auto& event : recorder.RecordingReplay()->Events()) {
            if (event->MethodName() == "Play" && !withSounds) continue;
            std::string line = event->GameObjectPath() + " " + event->MethodName();
            if (const auto* text = std::get_if<std::string>(&event->MethodParameter())) line += " " + *text;
            if (const auto* number = std::get_if<float>(&event->MethodParameter())) line += " " + std::to_string(*number);
            lines.push_back(line);
        }
        return lines;
    }

    Game* game = nullptr;

    static engine::Rigidbody* Body(Doll& doll, const std::string& part) { return doll.Part(part)->Body(); }

private:
    enginetest::TempFolder _dataFolder;
};

}  // namespace dolltest
