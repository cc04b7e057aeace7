// The replay viewer's controls on a hand-built object tree with a recorded clip: it
// starts paused at 0, plays at its speeds, winds back and forward while a button is
// held, seeks without firing events, and saves under a typed name.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "game/game_types.h"
#include "engine/base/files.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text_label.h"
#include "foundation/flingout/flingout_data.h"
#include "foundation/game_data/save_worker.h"
#include "replay/replay.h"
#include "replay/replay_manager.h"
#include "replay/viewer/replay_scene.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "ui/widgets/my_button.h"

namespace {

using engine::GameObject;

/// Counts the events the viewer lets through.
class Receiver : public engine::Component {
public:
    void SlowMo() { ++bangs; }
    int bangs = 0;
};

/// "Doll/spine1" moving x = 2t for 1 s, sampled 15 times a second, and a slow motion at 0.5 s.
std::shared_ptr<Replay> Recording() {
    // The null argument is the custom level a replay can carry; this run has none.
    auto replay = std::make_shared<Replay>(nullptr);
    // The curve's getter reads t by reference, so t must hold the sample time before AddKey is
    // called, and the getter must not run once this function has returned.
    float t = 0;
    auto curve = std::make_shared<ReplayCurve>("Doll/spine1", ReplayComponentKind::Transform, "localPosition.x",
                                               [&t] { return 2 * t; });
    // Both ends are included, giving 16 keys: key 3 is at 0.2 s with x = 0.4, and key 15 is at
    // exactly 1 s with x = 2.
    for (int i = 0; i <= 15; ++i) {
        t = static_cast<float>(i) / 15;
        curve->AddKey(t);
    }
    replay->Curves().push_back(curve);
    // At 0.5 s the event falls between key 7 (about 0.467 s) and key 8 (about 0.533 s), so no key
    // shares its time.
    replay->Events().push_back(std::make_shared<ReplayEvent>(0.5f, "Doll/spine1", "SlowMo", ReplayEventParameter{}));
    return replay;
}

class ReplaySceneTest : public enginetest::EngineTest {
protected:
    static void SetUpTestSuite() {
        RegisterGameTypes();
        // The recorded event names its method only by the text "SlowMo"; this registration ties
        // that text to the counter.
        engine::Types::Register<Receiver>("Receiver").Method("SlowMo", &Receiver::SlowMo);
    }
    void SetUp() override {
        // The engine is reset first, because everything below creates objects in the world it
        // empties.
        EngineTest::SetUp();
        engine::Files::SetDataFolder(folder.Path());
        App::Reset();
        App::Replay = Recording();
        // The last argument, 4321, is the score that the saving test looks for in its stored
        // entry.
        App::ReplayData = std::make_shared<FlingoutData>("Simple", "Saws", 0, std::nullopt,
                                                         std::vector<std::string>{}, 4321);
        // Stands in for the real run assembly. It creates just the path "Doll/spine1" that the
        // curve and the event address, and returns an empty doll handle. The lambda holds this
        // fixture's pointer, so TearDown has to remove it.
        ReplayScene::SetRunBuilder([this](GameObject& top, const Replay&, const FlingoutData*, GameObject*) {
            spine = GameObject::Create("spine1", GameObject::Create("Doll", &top));
            receiver = spine->AddComponent<Receiver>();
            ++builds;
            return engine::Handle<Doll>();
        });

        // Built switched off, so the viewer's creation step sees its scene fields.
        root = GameObject::Create("Replay");
        root->SetActive(false);
        manager = root->AddComponent<ReplayManager>();
        viewer = root->AddComponent<ReplayScene>();
        viewer->_replayManager = manager;
        // Each pair holds the address of a viewer field, so the loop body can fill that field
        // through the pointer. The first pair spells out its type, from which the braced ones
        // after it are converted.
        for (auto [button, name] : {std::pair{&viewer->_playButton, "play"}, {&viewer->_speedDownButton, "slower"},
                                    {&viewer->_speedUpButton, "faster"}, {&viewer->_backwardsButton, "back"},
                                    {&viewer->_forwardsButton, "forward"}, {&viewer->_saveButton, "save"}}) {
            GameObject* object = GameObject::Create(name);
            object->AddComponent<engine::Button>();
            *button = object->AddComponent<MyButton>();
        }
        viewer->_timescaleText = GameObject::Create("speed")->AddComponent<engine::TextLabel>();
        root->SetActive(true);
        Step(2);  // the first-frame sequence
    }
    void TearDown() override {
        // The builder captured this fixture and must not outlive it.
        ReplayScene::SetRunBuilder({});
        App::Reset();
        SaveWorker::WaitIdle();  // a saved replay lands before the folder goes
        engine::Files::SetDataFolder({});
        EngineTest::TearDown();
    }
    // The handler is called directly, without a pointer position or hit test. A hold lasts for the
    // frames stepped between Press and Release.
    static void Press(MyButton& button) {
        engine::PointerEventData event;
        button.OnPointerDown(event);
    }
    static void Release(MyButton& button) {
        engine::PointerEventData event;
        button.OnPointerUp(event);
    }
    static void Click(MyButton& button) {
        engine::PointerEventData event;
        button.OnPointerClick(event);
    }
    // Local x, because the curve records localPosition.x. The spine exists only after the run
    // builder has been called.
    float DollX() const { return spine->GetTransform().LocalPosition().x; }

    // A member, so each test has its own folder, and it is destroyed only after TearDown has
    // waited for the save worker.
    enginetest::TempFolder folder;
    GameObject* root = nullptr;
    GameObject* spine = nullptr;
    Receiver* receiver = nullptr;
    ReplayManager* manager = nullptr;
    ReplayScene* viewer = nullptr;
    int builds = 0;
};

TEST_F(ReplaySceneTest, StartsPausedAtTheStartAtTheDefaultSpeed) {
    EXPECT_EQ(builds, 1) << "the run is rebuilt once, below the viewer's object";
    EXPECT_EQ(ReplayScene::Instanse(), viewer);
    EXPECT_FALSE(viewer->IsPlaying());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_FLOAT_EQ(manager->ReplayTime(), 0.0f);
    EXPECT_EQ(viewer->_timescaleText->Text, "speed: 1");
    EXPECT_FALSE(viewer->_speedUpButton->IsEnabled()) << "the default is the fastest speed";
    EXPECT_TRUE(viewer->_speedDownButton->IsEnabled());
}

TEST_F(ReplaySceneTest, SpeedsSetTheTimeScaleWhilePlaying) {
    Click(*viewer->_playButton);
    ASSERT_TRUE(viewer->IsPlaying());
    // One row per click on the slower button, starting from speed 1: to 0.5, to 0.2, then a third
    // click at the slowest speed that changes nothing.
    struct Case {
        const char* label;
        float scale;
        bool slower, faster;
    } cases[] = {{"speed: 0.5", 0.5f, true, true}, {"speed: 0.2", 0.2f, false, true}, {"speed: 0.2", 0.2f, false, true}};
    for (const auto& c : cases) {
        Click(*viewer->_speedDownButton);
        EXPECT_EQ(viewer->_timescaleText->Text, c.label);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), c.scale) << c.label;
        EXPECT_EQ(viewer->_speedDownButton->IsEnabled(), c.slower) << c.label;
        EXPECT_EQ(viewer->_speedUpButton->IsEnabled(), c.faster) << c.label;
    }
    Step(30);  // half a real second at 0.2
    // 30 frames of 1/60 s at scale 0.2 give 0.1 s of replay; the tolerance of 0.02 s is worth six
    // such frames.
    EXPECT_NEAR(manager->ReplayTime(), 0.1f, 0.02f);
    Click(*viewer->_playButton);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "paused";
    EXPECT_EQ(viewer->_timescaleText->Text, "speed: 0.2") << "the speed is kept through the pause";
}

TEST_F(ReplaySceneTest, HoldingBackWindsBackAtFourTimesRealTimeWithEventsOff) {
    Click(*viewer->_playButton);
    Step(48);  // 0.8 s, past the bang
    ASSERT_EQ(receiver->bangs, 1);
    Click(*viewer->_playButton);  // paused
    const float before = manager->ReplayTime();
    Press(*viewer->_backwardsButton);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 4.0f);
    EXPECT_FALSE(manager->IsEventsEnabled());
    // Six frames at four times speed wind 6/60 * 4 = 0.4 s, from about 0.8 s to about 0.4 s, which
    // crosses the event at 0.5 s.
    Step(6);  // 0.1 s of real time
    EXPECT_NEAR(manager->ReplayTime(), before - 0.4f, 0.02f);
    Release(*viewer->_backwardsButton);
    EXPECT_TRUE(manager->IsEventsEnabled());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "back to the pause";
    Step(1);
    // The recorded motion is a straight line, so x = 2t can be checked at a time between two keys.
    EXPECT_NEAR(DollX(), 2 * manager->ReplayTime(), 1e-3) << "the doll went back with the clip";
    EXPECT_EQ(receiver->bangs, 1) << "winding back over an event fires nothing";

    Press(*viewer->_forwardsButton);
    // The same 0.4 s forward crosses 0.5 s again, this time with events on, so the count goes from
    // 1 to 2.
    Step(6);
    Release(*viewer->_forwardsButton);
    EXPECT_NEAR(manager->ReplayTime(), before, 0.02f) << "forward winds at four times real time";
    EXPECT_EQ(receiver->bangs, 2) << "winding forward plays the events it passes";
}

TEST_F(ReplaySceneTest, EndPausesAndBackRestartsJustBeforeTheEnd) {
    Click(*viewer->_playButton);
    // 80 frames are about 1.33 s at speed 1, enough to run past the 1 s recording.
    Step(80);
    EXPECT_FALSE(viewer->IsPlaying()) << "the natural end pauses the viewer";
    EXPECT_FLOAT_EQ(manager->ReplayTime(), manager->ReplayLength());
    Press(*viewer->_backwardsButton);
    // Checked before any frame passes: the press itself moves the time to 0.1 s before the end.
    EXPECT_NEAR(manager->ReplayTime(), manager->ReplayLength() - 0.1f, 1e-4);
    // Three frames wind back 3/60 * 4 = 0.2 s, which with the initial 0.1 s makes 0.3 s.
    Step(3);
    Release(*viewer->_backwardsButton);
    EXPECT_NEAR(manager->ReplayTime(), manager->ReplayLength() - 0.3f, 0.02f);
    Click(*viewer->_playButton);
    EXPECT_TRUE(manager->IsPlaying());
}

TEST_F(ReplaySceneTest, SeekingShowsTheRecordedPlacementWithoutFiringEvents) {
    const auto& keys = App::Replay->Curves()[0]->Keys();
    // The index is unsigned, so it is tested before it is decremented: k runs from 15 down to 0
    // and the loop ends without using a wrapped value.
    for (std::size_t k = keys.size(); k-- > 0;) {  // backwards and forwards over the bang
        viewer->Seek(keys[k].Time);
        Step(1);
        EXPECT_NEAR(DollX(), keys[k].Value, 1e-4) << "key " << k;
    }
    // The loop ended at time 0, so this seek crosses the event at 0.5 s going forward.
    viewer->Seek(0.9f);
    Step(1);
    EXPECT_EQ(receiver->bangs, 0);
    EXPECT_TRUE(manager->IsEventsEnabled());
}

TEST_F(ReplaySceneTest, SavingChecksTheNameAndKeepsACopyOfTheRunRecord) {
    enginetest::LogCapture log;
    // One name is empty and the other is only punctuation, which leaves nothing for a file name.
    for (const char* refused : {"", "?!"}) {
        viewer->SaveStep(refused);
        EXPECT_TRUE(engine::Files::ListFiles(".", ".rpl").empty()) << "'" << refused << "' names no file";
    }
    // The file name drops the "#", while the entry in App keeps the name as typed.
    viewer->SaveStep("My Run #1");
    EXPECT_TRUE(ReplayManager::CheckReplayExist("My Run 1"));
    EXPECT_TRUE(ReplayManager::CheckReplayAdditionalDataExist("My Run 1"));
    EXPECT_FALSE(viewer->_saveButton->Owner().ActiveSelf()) << "saved once per visit";
    ASSERT_EQ(App::ReplaysData().size(), 1u);
    EXPECT_EQ(App::ReplaysData()[0].first, "My Run #1");

    // A later run rewrites the run controller's record; the saved entry keeps its own.
    *App::ReplayData = FlingoutData("Iron", "Pinball", 1, std::string("Bike"), {"Cone"}, 1);
    // The assignment wrote through the pointer, so an entry sharing that object would now report a
    // score of 1.
    EXPECT_EQ(App::ReplaysData()[0].second->Score(), 4321);

    // Taken because "My Run #1" was already reduced to this file name. The step is called
    // directly, as the save button is hidden by now.
    viewer->SaveStep("My Run 1");
    EXPECT_EQ(App::ReplaysData().size(), 1u) << "a taken name is asked again";
}

}  // namespace
