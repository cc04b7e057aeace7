// Playing a replay back on a hand-built object tree: the clip made of its curves, the
// time controls, the natural end, and events sent by method name to the recorded
// objects, including damaged and missing ones.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "game/game_types.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"
#include "gameplay/vehicle/vehicle.h"
#include "gameplay/vehicle/vehicle_wheel.h"
#include "replay/replay.h"
#include "gameplay/run/score_replay_element.h"
#include "replay/replay_manager.h"
#include "replay/replay_types.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using enginetest::LogCapture;

/// Receives the events of the test replays.
class EventProbe : public engine::Component {
public:
    // Also registered under the name "Ping", so a wrongly delivered Ping would show up in the same
    // list.
    void Scream(float value) { pings.push_back(value); }
    /// Fails on a text it cannot read, as a receiver of a damaged parameter would.
    void ShowDamage(const std::string& text) {
        // The exception leaves through the reflected call, so the player has to catch it and carry
        // on with the next event.
        if (text.find('_') == std::string::npos) throw std::invalid_argument("no point in '" + text + "'");
        hits.push_back(text);
    }
    std::vector<float> pings;
    std::vector<std::string> hits;
};

/// A replay of "Doll/spine1" moving x = 2t and turning about z, sampled 15 times a
/// second for one second, and events at given times.
std::shared_ptr<Replay> MovingReplay(std::vector<std::shared_ptr<ReplayEvent>> events = {}) {
    auto replay = std::make_shared<Replay>(nullptr);
    // All three getters read this one variable, so the keys added in one pass of the loop below
    // describe the same moment.
    float t = 0;
    auto add = [&](const char* property, ReplayCurve::Getter getter) {
        replay->Curves().push_back(
            std::make_shared<ReplayCurve>("Doll/spine1", ReplayComponentKind::Transform, property, std::move(getter)));
    };
    add("localPosition.x", [&t] { return 2 * t; });
    // z and w are the sine and cosine of the same angle, so the pair is a unit quaternion at every
    // sample. They hold half the turn: at t = 1 that is 1.5, a turn of 3 radians about z.
    add("localRotation.z", [&t] { return std::sin(t * 1.5f); });
    add("localRotation.w", [&t] { return std::cos(t * 1.5f); });
    // Both ends are included, which gives 16 keys from 0 to 1 and a length of exactly 1 second.
    for (int i = 0; i <= 15; ++i) {
        t = static_cast<float>(i) / 15;
        for (auto& curve : replay->Curves()) curve->AddKey(t);
    }
    replay->Events() = std::move(events);
    return replay;
}

std::shared_ptr<ReplayEvent> Event(float time, const std::string& path, const std::string& method,
                                   ReplayEventParameter parameter = {}) {
    return std::make_shared<ReplayEvent>(time, path, method, std::move(parameter));
}

class ReplayPlaybackTest : public enginetest::EngineTest {
protected:
    static void SetUpTestSuite() {
        RegisterGameTypes();
        // Events are sent by method name, so the probe can receive only what is registered here.
        // "Ping" is a real method that no run records, which separates an unknown event from a
        // missing receiver.
        engine::Types::Register<EventProbe>("EventProbe")
            .Method("Scream", &EventProbe::Scream)
            .Method("ShowDamage", &EventProbe::ShowDamage)
            .Method("Ping", &EventProbe::Scream);
    }
    void SetUp() override {
        EngineTest::SetUp();
        // The manager sits on the root, and recorded paths start below it: "Doll/spine1" is the
        // spine, and an empty path is the root itself.
        root = GameObject::Create("Replay");
        manager = root->AddComponent<ReplayManager>();
        doll = GameObject::Create("Doll", root);
        spine = GameObject::Create("spine1", doll);
        probe = spine->AddComponent<EventProbe>();
    }

    GameObject* root = nullptr;
    GameObject* doll = nullptr;
    GameObject* spine = nullptr;
    ReplayManager* manager = nullptr;
    EventProbe* probe = nullptr;
};

TEST_F(ReplayPlaybackTest, PlacementsMatchTheRecordingAtEverySampleTime) {
    auto replay = MovingReplay();
    manager->SetReplay(replay);
    EXPECT_FLOAT_EQ(manager->ReplayLength(), 1.0f);
    manager->Play(false);
    // The three curves were sampled together, so the same k picks matching keys in each of them.
    for (std::size_t k = 0; k < replay->Curves()[0]->Keys().size(); ++k) {
        const float time = replay->Curves()[0]->Keys()[k].Time;
        manager->SetReplayTime(time);
        Step(1, 0.0);  // shows the pose without moving on
        const auto& placement = spine->GetTransform();
        EXPECT_NEAR(placement.LocalPosition().x, replay->Curves()[0]->Keys()[k].Value, 1e-4) << "key " << k;
        EXPECT_NEAR(placement.LocalRotation().z, replay->Curves()[1]->Keys()[k].Value, 1e-4) << "key " << k;
        EXPECT_NEAR(placement.LocalRotation().w, replay->Curves()[2]->Keys()[k].Value, 1e-4) << "key " << k;
    }
}

TEST_F(ReplayPlaybackTest, PlayFromWhereItStandsOrFromTheStart) {
    LogCapture log;
    manager->SetReplay(MovingReplay());
    manager->Play(false);
    EXPECT_FLOAT_EQ(manager->ReplayTime(), 0.0f) << "a fresh replay starts at 0";
    // 30 steps of 1/60 s make 0.5 s, half of the replay.
    Step(30, 1.0 / 60);
    EXPECT_NEAR(manager->ReplayTime(), 0.5f, 1e-3);
    manager->Play(false);
    EXPECT_NEAR(manager->ReplayTime(), 0.5f, 1e-3) << "playing on continues";
    manager->Play(true);
    EXPECT_FLOAT_EQ(manager->ReplayTime(), 0.0f) << "from the start always restarts";

    // Starting from 0, 90 steps make 1.5 s against a length of 1 s. The time must stop at the end
    // instead of running past it or going back to 0.
    Step(90, 1.0 / 60);  // runs out
    EXPECT_FALSE(manager->IsPlaying());
    EXPECT_FLOAT_EQ(manager->ReplayTime(), manager->ReplayLength()) << "the end reads as the end";
    EXPECT_EQ(log.Count(LogLevel::Info, "STOP REPLAY"), 1);
    // The last pose stays on the object after the stop: x = 2t at t = 1.
    EXPECT_NEAR(spine->GetTransform().LocalPosition().x, 2.0f, 1e-4);
    manager->Play(false);
    EXPECT_FLOAT_EQ(manager->ReplayTime(), 0.0f) << "playing at the end restarts";
    // One line for each of the four Play calls in this test, continuing and restarting ones alike.
    EXPECT_EQ(log.Count(LogLevel::Info, "PLAY REPLAY"), 4);
}

TEST_F(ReplayPlaybackTest, TimeIsClampedAndControlsWarnWithoutAReplayOrWhileRecording) {
    LogCapture log;
    // With no replay set, each of the three controls warns once and changes nothing; time and
    // length read 0.
    manager->SetReplayTime(3);
    manager->Play(false);
    manager->SetReplaySpeed(2);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Replay is not setted"), 3);
    EXPECT_EQ(manager->ReplayTime(), 0.0f);
    EXPECT_EQ(manager->ReplayLength(), 0.0f);

    manager->SetReplay(MovingReplay());
    struct Case {
        float set;
        // Values below 0 and above the length of 1 go to the nearer end. NaN compares false with
        // both bounds, so it needs its own rule and becomes 0.
        float read;
    } cases[] = {{-1, 0}, {0.4f, 0.4f}, {6, 1}, {std::nanf(""), 0}};
    for (const auto& c : cases) {
        manager->SetReplayTime(c.set);
        EXPECT_FLOAT_EQ(manager->ReplayTime(), c.read) << c.set;
    }

    // The replay set above is no longer playable once recording starts: Play warns and leaves the
    // manager stopped.
    manager->StartRecord(nullptr, 15, 0);
    manager->Play(true);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Can't play record during recording"), 1);
    EXPECT_FALSE(manager->IsPlaying());
}

TEST_F(ReplayPlaybackTest, EventsReachTheirObjectsByMethodNameInForwardPlay) {
    LogCapture log;
    // Two of these events are good and due before the first check. Each one between them is wrong
    // in a different way and must cost a single warning without holding up those that follow.
    manager->SetReplay(MovingReplay({
        Event(0.1f, "Doll/spine1", "Scream", 0.75f),
        Event(0.2f, "Doll/spine1", "ShowDamage", std::string("5_1;2;0")),
        Event(0.3f, "Doll/spine1", "ShowDamage", std::string("garbage")),  // a damaged parameter
        Event(0.4f, "Doll/gone", "Scream", 1.0f),                          // an object the scene lacks
        Event(0.5f, "Doll/spine1", "Blow", {}),                            // an event nobody there takes
        Event(0.55f, "Doll/spine1", "Ping", 3.0f),                         // a method but no run event
        Event(0.6f, "", "PlayEvent", 6.0f),                                // the recorder calling itself
        Event(0.9f, "Doll/spine1", "Scream", 2.0f),
    }));
    manager->Play(false);
    // 40 steps of 1/60 s reach about 0.667 s, past the event at 0.6 and before the one at 0.9.
    Step(40, 1.0 / 60);  // past 0.65 s
    // Ping's value 3 is absent although the probe has such a method: the event name is checked,
    // not just whether a receiver exists.
    EXPECT_EQ(probe->pings, (std::vector<float>{0.75f}));
    EXPECT_EQ(probe->hits, (std::vector<std::string>{"5_1;2;0"}));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Can't play event ShowDamage"), 1) << "the damaged text costs only its event";
    EXPECT_EQ(log.Count(LogLevel::Warning, "Can't play event Scream. Can't find Doll/gone"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Can't play event Blow. Nothing at Doll/spine1 takes it"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Can't play event Ping: a run records no such event"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Can't play event PlayEvent: a run records no such event"), 1);

    manager->SetIsEventsEnabled(false);
    // 64 steps in all come to about 1.07 s, so the event at 0.9 falls into the stretch with events
    // off.
    Step(24, 1.0 / 60);  // past 0.9 s with events off
    manager->SetIsEventsEnabled(true);
    Step(12, 1.0 / 60);
    EXPECT_EQ(probe->pings.size(), 1u) << "events passed while off are not made up for";
}

TEST_F(ReplayPlaybackTest, EveryRecordedKindDrivesItsProperty) {
    GameObject* head = GameObject::Create("head", doll);
    auto* sprite = head->AddComponent<engine::SpriteRenderer>();
    auto* camera = GameObject::Create("Camera", root)->AddComponent<engine::Camera>();
    auto* score = GameObject::Create("Score", root)->AddComponent<ScoreReplayElement>();
    GameObject* bike = GameObject::Create("Bike(Clone)", root);
    auto* vehicle = bike->AddComponent<Vehicle>();
    auto* wheel = GameObject::Create("wheel", bike)->AddComponent<VehicleWheel>();
    // Each case ties a recorded path, kind and property name to the live field it has to drive.
    // The names are part of the saved data, so renaming one breaks the link to replays already on
    // disk.
    struct Case {
        const char* path;
        ReplayComponentKind kind;
        const char* property;
        std::function<float()> read;
    } cases[] = {
        {"Doll/head", ReplayComponentKind::SpriteRenderer, "m_Color.a", [&] { return sprite->Tint.a; }},
        {"Camera", ReplayComponentKind::Camera, "orthographic size", [&] { return camera->Size; }},
        {"Camera", ReplayComponentKind::Transform, "localPosition.y", [&] { return camera->GetTransform().LocalPosition().y; }},
        {"Score", ReplayComponentKind::ScoreReplayElement, "_score", [&] { return score->_score; }},
        {"Bike(Clone)", ReplayComponentKind::Vehicle, "_engineAudioValue", [&] { return vehicle->_engineAudioValue; }},
        {"Bike(Clone)/wheel", ReplayComponentKind::VehicleWheel, "_angularSpeed", [&] { return wheel->_angularSpeed; }},
    };
    auto replay = std::make_shared<Replay>(nullptr);
    for (const auto& c : cases) {
        // The curve runs from 0.25 at 0 s to 0.75 at 1 s, so reading 0.75 at the end shows that
        // the curve set the field and not a starting value.
        float value = 0.25f;
        auto curve = std::make_shared<ReplayCurve>(c.path, c.kind, c.property, [&value] { return value; });
        curve->AddKey(0);
        value = 0.75f;
        curve->AddKey(1);
        replay->Curves().push_back(curve);
    }
    manager->SetReplay(replay);
    manager->Play(true);
    // The time is set after Play(true), which goes back to 0. The step of zero length then applies
    // the values at 1 s.
    manager->SetReplayTime(1);
    Step(1, 0.0);
    for (const auto& c : cases) EXPECT_NEAR(c.read(), 0.75f, 1e-5) << c.path << " " << c.property;
}

TEST_F(ReplayPlaybackTest, RefusedReplayInstallsNothing) {
    LogCapture log;
    // A good replay is installed first, so the test also shows that a refused one does not leave
    // the earlier replay in place.
    manager->SetReplay(MovingReplay());
    auto bad = MovingReplay({Event(std::numeric_limits<float>::infinity(), "Doll", "Scream")});
    // The time of infinity is found when the replay is set, before playing, and is reported as an
    // error line instead of an exception.
    manager->SetReplay(bad);
    EXPECT_EQ(manager->GetReplay(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Replay is not played: event 0 Scream has the time inf"), 1);
    // Null is accepted as "no replay", and the length falls back to 0.
    manager->SetReplay(nullptr);
    EXPECT_EQ(manager->ReplayLength(), 0.0f);
}

}  // namespace
