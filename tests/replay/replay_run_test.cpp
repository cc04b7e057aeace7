// A whole run recorded: every doll part, the vehicle and its parts and the camera's
// place leave moving curves, and the recording survives its files.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "gameplay/doll/doll.h"
#include "gameplay/doll/doll_part.h"
#include "gameplay/vehicle/vehicle.h"
#include "replay/replay.h"
#include "replay/replay_manager.h"
#include "tests/gameplay/run/run_fixture.h"

namespace runtest {
namespace {

/// How far a curve's values range.
float Spread(const ReplayCurve& curve) {
    if (curve.Keys().empty()) return 0;
    auto [low, high] = std::minmax_element(curve.Keys().begin(), curve.Keys().end(),
                                           [](const ReplayKey& a, const ReplayKey& b) { return a.Value < b.Value; });
    return high->Value - low->Value;
}

using RunRecordingTest = RunSceneTest;

TEST_F(RunRecordingTest, EveryPartOfTheRunLeavesMovingCurves) {
    struct Case {
        const char* level;
        const char* vehicle;
    } cases[] = {{"Simple Stairs", ""}, {"Saws", "Bike"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Restart();
        StartGame(0, [&](PlayerData& d) { d.BuyItem(c.vehicle); });
        Game::_vehicleName = c.vehicle;
        Game::LaunchWhenReady = 1.0f;
        Game* game = LoadRun(c.level);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(StepUntil([&] { return game->IsCompleted() && App::Replay != nullptr; }, 120));
        const Replay& replay = *App::Replay;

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
            dollTravel = std::max(dollTravel, Spread(*byPath[path]["localPosition.x"]));
        }
        EXPECT_GT(dollTravel, 2.0f) << "a launched doll moves";

        const ReplayCurve* cameraX = nullptr;
        for (const auto& [path, curves] : byPath)
            if (curves.count("orthographic size") && curves.count("localPosition.x")) cameraX = curves.at("localPosition.x");
        ASSERT_NE(cameraX, nullptr) << "the camera's place is recorded beside its size";
        EXPECT_GT(Spread(*cameraX), 1.0f) << "the camera follows the doll";

        // 15 samples a second of game time.
        const auto& keys = byPath["Doll/spine1"]["localPosition.x"]->Keys();
        ASSERT_GT(keys.size(), 30u);
        EXPECT_NEAR(keys.back().Time / static_cast<float>(keys.size() - 1), 1.0f / 15, 0.01f);

        if (*c.vehicle) {
            ASSERT_NE(game->GetVehicle(), nullptr);
            const std::string vehicle = game->GetVehicle()->Owner().Name();
            int vehicleParts = 0;
            for (const auto& [path, curves] : byPath)
                if (path.rfind(vehicle + "/", 0) == 0 && curves.count("localPosition.x")) ++vehicleParts;
            EXPECT_GE(vehicleParts, 3) << "the vehicle's parts and wheels";
        }

        // The recording goes through its files whole.
        ASSERT_TRUE(ReplayManager::SaveReplay(std::string("Run on ") + c.level, replay, App::ReplayData.get()));
        const auto loaded = ReplayManager::LoadReplay(std::string("Run on ") + c.level);
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(loaded->Curves().size(), replay.Curves().size());
        for (std::size_t i = 0; i < replay.Curves().size(); ++i)
            EXPECT_EQ(loaded->Curves()[i]->Keys(), replay.Curves()[i]->Keys()) << replay.Curves()[i]->GameObjectPath();
        EXPECT_EQ(loaded->Events().size(), replay.Events().size());
    }
}

}  // namespace
}  // namespace runtest
