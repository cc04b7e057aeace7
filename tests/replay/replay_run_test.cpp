// A whole run recorded: every doll part, the vehicle and its parts and the camera's
// place leave moving curves, and the recording survives its files.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include <cmath>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "gameplay/doll/doll.h"
#include "gameplay/doll/doll_part.h"
#include "gameplay/vehicle/vehicle.h"
#include "replay/replay.h"
#include "replay/replay_manager.h"
#include "replay/replay_manager.h"
#include "tests/gameplay/run/run_fixture.h"

namespace runtest {
namespace {

/// How far a curve's values range.
float Spread(const ReplayCurve& curve) {
    // On an empty range minmax_element returns the end iterator twice, which must not be
    // dereferenced.
    if (curve.Keys().empty()) return 0;
    // Values of 3, 7 and 5 give 4: this is the distance between the extremes, not between the
    // first and the last key.
    auto [low, high] = std::minmax_element(curve.Keys().begin(), curve.Keys().end(),
                                           [](const ReplayKey& a, const ReplayKey& b) { return a.Value < b.Value; });
    return high->Value - low->Value;
}

using RunRecordingTest = RunSceneTest;

// Each case plays a run to its end, checks the recorded curves, sends them through the files and
// finally plays the loaded copy. The later stages use the curves of the earlier ones as the
// expected values, so the order matters.
TEST_F(RunRecordingTest, EveryPartOfTheRunLeavesMovingCurves) {
    struct Case {
        const char* level;
        const char* vehicle;
    } cases[] = {{"Simple Stairs", ""}, {"Saws", "Bike"}, {"Meteor Shower", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Each case starts over, so that no replay or setting from the level before is taken for
        // this one's.
        Restart();
        StartGame(0, [&](PlayerData& d) { d.BuyItem(c.vehicle); });
        // These are statics, set before LoadRun so that they hold when the run begins.
        Game::_vehicleName = c.vehicle;
        Game::LaunchWhenReady = 1.0f;
        Game* game = LoadRun(c.level);
        ASSERT_NE(game, nullptr);
        // Completion alone is not enough, since App::Replay is dereferenced right after; the wait
        // covers both.
        ASSERT_TRUE(StepUntil([&] { return game->IsCompleted() && App::Replay != nullptr; }, 120));
        const Replay& replay = *App::Replay;

        // The map holds plain pointers into the curves that App::Replay owns, so it is good only
        // while that replay stays. Two curves with the same path and property would leave just the
        // later one here.
        std::map<std::string, std::map<std::string, const ReplayCurve*>> byPath;
        for (const auto& curve : replay.Curves()) byPath[curve->GameObjectPath()][curve->PropertyName()] = curve.get();

        // Every doll part: where it is and how it turns; the run moves the doll.
        float dollTravel = 0;
        const auto parts = game->GetDoll()->Owner().GetComponentsInChildren<DollPart>(true);
        ASSERT_EQ(parts.size(), 14u);
        for (const DollPart* part : parts) {
            const std::string path = "Doll/" + part->ObjectName();
            ASSERT_TRUE(byPath.count(path)) << path << " is not recorded";
            for (const char* property : {"localPosition.x", "localPosition.y", "localRotation.z", "localRotation.w"})
                EXPECT_TRUE(byPath[path].count(property)) << path << " " << property;
            // The maximum over the parts is kept, so one part that travels more than 2 is enough.
            dollTravel = std::max(dollTravel, Spread(*byPath[path]["localPosition.x"]));
        }
        EXPECT_GT(dollTravel, 2.0f) << "a launched doll moves";

        const ReplayCurve* cameraX = nullptr;
        // The camera is found by its curves rather than by its path: it has both a size and a
        // position.
        for (const auto& [path, curves] : byPath)
            if (curves.count("orthographic size") && curves.count("localPosition.x")) cameraX = curves.at("localPosition.x");
        ASSERT_NE(cameraX, nullptr) << "the camera's place is recorded beside its size";
        EXPECT_GT(Spread(*cameraX), 1.0f) << "the camera follows the doll";

        // 15 samples a second of game time.
        const auto& keys = byPath["Doll/spine1"]["localPosition.x"]->Keys();
        ASSERT_GT(keys.size(), 30u);
        // n keys span n - 1 intervals: 46 keys ending at 3.0 s give 3 / 45, about 0.067. The check
        // above for more than 30 keys also keeps the divisor from being zero.
        EXPECT_NEAR(keys.back().Time / static_cast<float>(keys.size() - 1), 1.0f / 15, 0.01f);

        // Objects the level's spawners drop during the run join the recording.
        int spawned = 0;
        // Only spawned objects with at least one height key count, because an object that joins
        // has empty curves until the next sampling step.
        for (const auto& [path, curves] : byPath)
            if (path.find("/spawned") != std::string::npos && curves.count("localPosition.y") &&
                !curves.at("localPosition.y")->Keys().empty())
                ++spawned;
        const bool hasSpawners = App::ReplayData->SpawnedIds().has_value();
        // The comparison works both ways: a level with spawners must show spawned objects, and one
        // without must show none.
        EXPECT_EQ(spawned > 0, hasSpawners) << spawned << " spawned objects recorded";

        if (*c.vehicle) {
            ASSERT_NE(game->GetVehicle(), nullptr);
            const std::string vehicle = game->GetVehicle()->Owner().Name();
            int vehicleParts = 0;
            // Finding the name at position 0 is a prefix test. With the slash included, the
            // vehicle's own curves do not count, only those of objects below it.
            for (const auto& [path, curves] : byPath)
                if (path.rfind(vehicle + "/", 0) == 0 && curves.count("localPosition.x")) ++vehicleParts;
            EXPECT_GE(vehicleParts, 3) << "the vehicle's parts and wheels";
        }

        // The recording goes through its files whole.
        ASSERT_TRUE(ReplayManager::SaveReplay(std::string("Run on ") + c.level, replay, App::ReplayData.get()));
        const auto loaded = ReplayManager::LoadReplay(std::string("Run on ") + c.level);
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(loaded->Curves().size(), replay.Curves().size());
        // The curves are matched by index, so the files must keep their order as well as their
        // exact keys.
        for (std::size_t i = 0; i < replay.Curves().size(); ++i)
            EXPECT_EQ(loaded->Curves()[i]->Keys(), replay.Curves()[i]->Keys()) << replay.Curves()[i]->GameObjectPath();
        EXPECT_EQ(loaded->Events().size(), replay.Events().size());

        // Played back on a doll built anew below another top object, its parts stand
        // where they were recorded at every sample time.
        engine::GameObject* top = engine::GameObject::Create("Replay");
        const std::string dollName = App::ReplayData->DollName().empty() ? "Simple" : App::ReplayData->DollName();
        // The new doll hangs below "Replay" instead of the run's top object. Paths leave the top
        // object out, so "Doll/spine1" leads to the right part in both hierarchies.
        engine::Instantiate(*engine::Assets::LoadTemplate("Dolls/" + dollName), top);
        auto* player = top->AddComponent<ReplayManager>();
        player->SetReplay(loaded);
        player->Play(true);
        const std::vector<ReplayKey>& xs = byPath["Doll/spine1"]["localPosition.x"]->Keys();
        // Every seventh key is checked, and k indexes the curves of all the parts. That works
        // because the parts are sampled in the same steps, so equal indexes mean equal times.
        for (std::size_t k = 0; k < xs.size(); k += 7) {
            player->SetReplayTime(xs[k].Time);
            // The pose is read after a frame has run, not straight after the time is set.
            Step(1, 0.0);
            for (const DollPart* part : parts) {
                const std::string path = "Doll/" + part->ObjectName();
                const engine::Transform* shown = top->GetTransform().Find(path);
                ASSERT_NE(shown, nullptr) << path;
                const glm::vec3 at = shown->LocalPosition();
                const glm::quat turn = shown->LocalRotation();
                EXPECT_NEAR(at.x, byPath[path]["localPosition.x"]->Keys()[k].Value, 1e-4) << path << " key " << k;
                EXPECT_NEAR(at.y, byPath[path]["localPosition.y"]->Keys()[k].Value, 1e-4) << path << " key " << k;
                // The clip may hold a rotation as its negation (the short way round).
                const float dot = turn.z * byPath[path]["localRotation.z"]->Keys()[k].Value +
                                  turn.w * byPath[path]["localRotation.w"]->Keys()[k].Value;
                // For unit quaternions the dot product is 1 for the same rotation and -1 for its
                // negation: (0.6, 0.8) against (-0.6, -0.8) gives -0.36 - 0.64 = -1. The absolute
                // value accepts both.
                EXPECT_NEAR(std::abs(dot), 1.0f, 1e-4) << path << " key " << k;
            }
        }
        // The playback doll goes before the next case builds its own.
        engine::World::Destroy(top);
    }
}

}  // namespace
}  // namespace runtest
