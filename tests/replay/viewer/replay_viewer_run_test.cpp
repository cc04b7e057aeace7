// A whole run watched again: a full-power run on a level with spawners and bombs is
// saved under a name with punctuation and Cyrillic, listed, reopened in the viewer
// scene and played at each speed, paused, wound back and forward; the doll stands where
// it was recorded, and a bomb wound back to before its blow is there again.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/saved_replays.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/drawable.h"
#include "engine/graphics/shape_renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "foundation/custom_level/custom_level.h"
#include "foundation/preferences/device_data.h"
#include "gameplay/camera/camera_follow.h"
#include "gameplay/level/level_colors.h"
#include "gameplay/doll/doll_part.h"
#include "gameplay/hazards/bomb.h"
#include "gameplay/hazards/spawner.h"
#include "engine/ui/pointer_events.h"
#include "ui/widgets/my_button.h"
#include "gameplay/run/run_context.h"
#include "replay/replay.h"
#include "replay/replay_files.h"
#include "replay/replay_manager.h"
#include "replay/viewer/replay_scene.h"
#include "tests/gameplay/run/run_fixture.h"
#include "tests/replay/timed_run_record.h"
#include "tests/support/log_capture.h"

namespace runtest {
namespace {

class ReplayViewerRunTest : public RunSceneTest {
protected:
    void SetUp() override {
        RunSceneTest::SetUp();
        ReplayScene::SetRunBuilder({});  // the game's own: the run's assembly
    }
    /// Runs "Meteor Shower" at full power to its end; the recording waits in App.
    void RecordARun() {
        StartGame();
        Game::LaunchWhenReady = 1.0f;
        Game* game = LoadRun("Meteor Shower");
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(StepUntil([&] { return game->IsCompleted() && App::Replay != nullptr; }, 120));
    }
    /// Loads the viewer on what App holds, and lets its first frame pass.
    ReplayScene* OpenViewer() {
        if (!engine::SceneManager::LoadSceneNow("Replay")) return nullptr;
        Step(3);
        return ReplayScene::Instanse();
    }
};

TEST_F(ReplayViewerRunTest, ASavedRunPlaysBackAsItWasRecorded) {
    RecordARun();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(App::ReplayData && App::ReplayData->SpawnedIds()) << "the level's spawners dropped objects";
    const Replay recorded = *App::Replay;
    bool blew = false;
    for (const auto& event : recorded.Events()) blew = blew || event->MethodName() == "Blow";
    ASSERT_TRUE(blew) << "the run set off a bomb";

    // Saved under a typed name; the files carry the reduced one.
    ASSERT_EQ(SaveHandedOverReplay("Мой забег: №1, «лучший»!"), ReplaySaveResult::Saved);
    const std::string file = "Мой забег 1 лучший";
    EXPECT_TRUE(ReplayManager::CheckReplayExist(file));
    bool listed = false;
    for (const SavedReplay& saved : ReplayManager::LoadReplayList()) listed = listed || saved.Name == file;
    EXPECT_TRUE(listed);

    // Reopened as the list opens it.
    Restart();
    StartGame();
    App::Replay = ReplayManager::LoadReplay(file);
    auto record = ReplayManager::LoadReplayAdditionalData(file);
    ASSERT_TRUE(App::Replay && record);
    App::ReplayData = std::make_shared<FlingoutData>(*record);
    App::ReplayFromMenu = true;
    enginetest::LogCapture log;
    ReplayScene* viewer = OpenViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->Problem().empty()) << viewer->Problem();
    EXPECT_TRUE(RunContext::IsPlayback()) << "the level's pistons leave their motion to the replay";
    ReplayManager& player = *viewer->_replayManager;
    engine::GameObject& top = viewer->Owner();
    ASSERT_NE(top.GetTransform().Find("Doll"), nullptr);
    EXPECT_NE(top.GetComponentInChildren<Spawner>(), nullptr);
    // Every recorded object, the spawners' drops and the camera included, is back at its path.
    std::vector<std::string> missing;
    bool spawned = false;
    for (const auto& curve : recorded.Curves()) {
        spawned = spawned || curve->GameObjectPath().find("spawned") != std::string::npos;
        if (!top.GetTransform().Find(curve->GameObjectPath())) missing.push_back(curve->GameObjectPath());
    }
    EXPECT_TRUE(spawned) << "the spawners' objects were recorded";
    EXPECT_TRUE(missing.empty()) << missing.size() << " curves unbound, first " << missing.front();
    EXPECT_FALSE(viewer->IsPlaying());
    EXPECT_FLOAT_EQ(player.ReplayTime(), 0.0f);

    // At every seventh sample time each doll part stands where it was recorded.
    std::map<std::string, std::map<std::string, const ReplayCurve*>> byPath;
    for (const auto& curve : recorded.Curves()) byPath[curve->GameObjectPath()][curve->PropertyName()] = curve.get();
    const std::vector<ReplayKey>& times = byPath["Doll/spine1"]["localPosition.x"]->Keys();
    const auto parts = top.GetTransform().Find("Doll")->Object().GetComponentsInChildren<DollPart>(true);
    ASSERT_EQ(parts.size(), 14u);
    for (std::size_t k = 0; k < times.size(); k += 7) {
        viewer->Seek(times[k].Time);
        Step(1, 0.0);
        for (const DollPart* part : parts) {
            const std::string path = "Doll/" + part->Owner().Name();
            const engine::Transform* shown = top.GetTransform().Find(path);
            ASSERT_NE(shown, nullptr) << path;
            auto& curves = byPath[path];
            ASSERT_TRUE(curves.count("localPosition.x") && curves.count("localRotation.w")) << path;
            EXPECT_NEAR(shown->LocalPosition().x, curves["localPosition.x"]->Keys()[k].Value, 1e-4) << path << " " << k;
            EXPECT_NEAR(shown->LocalPosition().y, curves["localPosition.y"]->Keys()[k].Value, 1e-4) << path << " " << k;
            const float dot = shown->LocalRotation().z * curves["localRotation.z"]->Keys()[k].Value +
                              shown->LocalRotation().w * curves["localRotation.w"]->Keys()[k].Value;
            EXPECT_NEAR(std::abs(dot), 1.0f, 1e-4) << path << " " << k;
        }
    }

    // Each speed plays at its pace; pausing holds the place.
    viewer->Seek(0);
    for (int index : {0, 1, 2}) {
        SCOPED_TRACE(index);
        viewer->SetSpeedIndex(index);
        viewer->SetPlaying(true);
        const float before = player.ReplayTime();
        Step(30);
        EXPECT_NEAR(player.ReplayTime() - before, viewer->_speeds[static_cast<size_t>(index)] * 0.5f, 0.05f);
        viewer->SetPlaying(false);
        const float paused = player.ReplayTime();
        Step(10);
        EXPECT_FLOAT_EQ(player.ReplayTime(), paused);
    }

    // Forward winds at four times real time, back the other way, and both return to the pause.
    const float before = player.ReplayTime();
    viewer->StartForward();
    Step(15);
    viewer->StopWinding();
    EXPECT_NEAR(player.ReplayTime() - before, 1.0f, 0.1f);
    EXPECT_FALSE(viewer->IsPlaying());
    const float wound = player.ReplayTime();
    viewer->StartRewind();
    Step(10);
    viewer->StopWinding();
    EXPECT_NEAR(wound - player.ReplayTime(), 10 / 60.0f * 4, 0.1f);
    EXPECT_TRUE(player.IsEventsEnabled());

    // Played through to the end, the bombs that blew are gone; wound back to the start,
    // they are there again.
    viewer->SetSpeedIndex(2);
    viewer->SetPlaying(true);
    ASSERT_TRUE(StepUntil([&] { return !viewer->IsPlaying(); }, 120)) << "the replay ends and pauses";
    std::vector<Bomb*> gone;
    for (Bomb* bomb : top.GetComponentsInChildren<Bomb>(true))
        if (auto* look = bomb->Owner().GetComponent<engine::Drawable>(); look && !look->Enabled()) gone.push_back(bomb);
    ASSERT_FALSE(gone.empty()) << "the replayed blow hides its bomb";
    viewer->StartRewind();
    ASSERT_TRUE(StepUntil([&] { return player.ReplayTime() <= 0.0f; }, 120));
    viewer->StopWinding();
    for (Bomb* bomb : gone) EXPECT_TRUE(bomb->Owner().GetComponent<engine::Drawable>()->Enabled());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
}

// The end screen's REPLAY button opens the run's fresh recording, with its save button;
// the viewer's exit returns to a new run.
TEST_F(ReplayViewerRunTest, TheEndOfARunOpensItsRecordingAndLeavesToANewRun) {
    RecordARun();
    ASSERT_FALSE(HasFatalFailure());
    Game* game = Game::Instanse();
    ASSERT_TRUE(StepUntil([&] { return game->_replayButton && game->_replayButton->Owner().ActiveInHierarchy(); }, 20));
    engine::PointerEventData click;
    game->_replayButton->OnPointerClick(click);
    ASSERT_TRUE(StepUntil([] { return ReplayScene::Instanse() && !Loading::IsVisible(); }, 10));
    ReplayScene* viewer = ReplayScene::Instanse();
    EXPECT_TRUE(viewer->Problem().empty()) << viewer->Problem();
    EXPECT_NE(viewer->_replayManager->GetReplay(), nullptr);
    EXPECT_FALSE(App::ReplayFromMenu);
    Step(60);
    EXPECT_TRUE(viewer->_saveButton->Owner().ActiveInHierarchy()) << "a fresh recording can be saved";
    viewer->_exitButton->OnPointerClick(click);
    EXPECT_TRUE(StepUntil([] { return engine::SceneManager::ActiveScene() == "Game"; }, 10));
    EXPECT_FALSE(RunContext::IsPlayback()) << "the viewer gone, the run's pistons move again";
}

// What a replay's run record names is looked up in the game; what the game lacks is
// left out with a log line, and a replay that cannot be shown says why, never a crash.
TEST_F(ReplayViewerRunTest, ARecordNamingWhatTheGameLacksOpensWithAMessageOrALogLine) {
    struct Case {
        const char* what;
        std::optional<replaytest::TimedRunRecord> record;
        const char* problem;  // empty: shown, with a log line
        const char* logged;
    };
    replaytest::TimedRunRecord base;
    base.LevelName = "Saws";
    base.VehicleName = "";
    base.PropNames = {};
    auto with = [&](auto edit) {
        replaytest::TimedRunRecord r = base;
        edit(r);
        return std::optional(r);
    };
    const Case cases[] = {
        {"no run record", std::nullopt, "no run record", "cannot be shown"},
        {"an unknown level", with([](auto& r) { r.LevelName = "../../secret"; }), "is not in the game", "cannot be shown"},
        {"a custom level without its level", with([](auto& r) { r.LevelName = "CustomHill"; }), "custom level is missing",
         "cannot be shown"},
        {"an unknown doll", with([](auto& r) { r.DollName = "../Dolls/Evil"; }), "", "the first doll stands in"},
        {"an unknown vehicle", with([](auto& r) { r.VehicleName = "Tank"; }), "", "is shown on foot"},
        {"an unknown prop", with([](auto& r) { r.PropNames = {"Nothing/../x"}; }), "", "it is left out"},
        {"a pose out of range", with([](auto& r) { r.PoseIndex = 9999; }), "", "the first is taken"},
        {"spawn ids for a level without spawners", with([](auto& r) { r.SpawnedIds = {{{-5, 99999}}}; }), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        StartGame();
        auto replay = std::make_shared<Replay>(nullptr);
        replay->Curves().push_back(std::make_shared<ReplayCurve>("Doll/spine1", ReplayComponentKind::Transform,
                                                                 "localPosition.x", [] { return 0.0f; }));
        replay->Curves().back()->AddKey(0);
        App::Replay = replay;
        App::ReplayData = c.record ? std::make_shared<FlingoutData>(c.record->Make()) : nullptr;
        enginetest::LogCapture log;
        ReplayScene* viewer = OpenViewer();
        ASSERT_NE(viewer, nullptr);
        EXPECT_NE(viewer->Problem().find(c.problem), std::string::npos) << viewer->Problem();
        if (*c.problem) {
            EXPECT_EQ(viewer->_replayManager->GetReplay(), nullptr) << "nothing plays";
        } else {
            EXPECT_TRUE(viewer->Problem().empty());
            EXPECT_NE(viewer->Owner().GetTransform().Find("Doll"), nullptr);
        }
        if (*c.logged) EXPECT_GE(log.Count(engine::LogLevel::Warning, c.logged) + log.Count(engine::LogLevel::Error, c.logged), 1);
    }
}

// A custom level travels inside its replay: the viewer builds it under the run's name
// for it, "Custom" and the level's name, with its background on.
TEST_F(ReplayViewerRunTest, ACustomLevelIsBuiltFromTheReplay) {
    StartGame();
    auto level = std::make_shared<CustomLevel>();
    level->Name = "Hill";
    auto replay = std::make_shared<Replay>(level);
    replaytest::TimedRunRecord record;
    record.LevelName = "CustomHill";
    record.VehicleName = "";
    record.PropNames = {};
    App::Replay = replay;
    App::ReplayData = std::make_shared<FlingoutData>(record.Make());
    ReplayScene* viewer = OpenViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->Problem().empty()) << viewer->Problem();
    EXPECT_NE(viewer->Owner().GetTransform().Find("CustomHill"), nullptr);
    EXPECT_NE(viewer->Owner().GetTransform().Find("Doll"), nullptr);
    EXPECT_TRUE(viewer->_backGenerator->ActiveSelf());
}

// The replay shows the sky and ground colours the player chose, as the run did, on a
// custom level and on a built-in one alike.
class ReplayViewerColoursTest : public ReplayViewerRunTest, public testing::WithParamInterface<const char*> {};

TEST_P(ReplayViewerColoursTest, TheReplayShowsThePlayersSkyAndGroundColours) {
    StartGame();
    ASSERT_NE(DeviceData::Current(), nullptr);
    DeviceData::Current()->BackGroundColor.SetValue(3);
    DeviceData::Current()->GroundColor.SetValue(5);
    const std::string name = GetParam();
    std::shared_ptr<CustomLevel> level;
    if (name.rfind("Custom", 0) == 0) {
        level = std::make_shared<CustomLevel>();
        level->Name = name.substr(6);
    }
    replaytest::TimedRunRecord record;
    record.LevelName = name;
    record.VehicleName = "";
    record.PropNames = {};
    App::Replay = std::make_shared<Replay>(level);
    App::ReplayData = std::make_shared<FlingoutData>(record.Make());
    ReplayScene* viewer = OpenViewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->Problem().empty()) << viewer->Problem();
    ASSERT_TRUE(viewer->_cameraFollow && viewer->_cameraFollow->GetCamera());
    EXPECT_EQ(viewer->_cameraFollow->GetCamera()->BackgroundColor, LevelColors::BackGroundColors()[3]);
    engine::GameObject* floor = engine::GameObject::Find("floor");
    ASSERT_NE(floor, nullptr);
    auto* shape = floor->GetComponent<engine::ShapeRenderer>();
    auto* sprite = floor->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(shape || sprite);
    EXPECT_EQ(shape ? shape->FillColor : sprite->Tint, LevelColors::GroundColors()[5]);
}

INSTANTIATE_TEST_SUITE_P(CustomAndBuiltIn, ReplayViewerColoursTest, testing::Values("CustomHill", "Meteor Shower"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return info.index == 0 ? std::string("Custom") : std::string("BuiltIn");
                         });

}  // namespace
}  // namespace runtest
