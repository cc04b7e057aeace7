/*
 * Checks game time and routines (coroutines owned by components) by driving the engine frame by
 * frame. Step takes a number of frames and their length, so a test decides how much time passes.
 * The time tests count physics steps under different time scales. The routine tests let coroutines
 * append words to a list, whose content and order show when each one resumed or that it was
 * stopped. Tables call ResetEngine before each row, so every row has to create its own objects.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/loop.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/log_capture.h"

using namespace engine;

namespace {

class TimeTest : public enginetest::EngineTest {};

struct StepCounter : Component {
    int steps = 0;
    void OnPhysicsStep() override { ++steps; }
};

TEST_F(TimeTest, PhysicsStepsPerFrameFollowTheTimeScale) {
    struct Case {
        float scale;
        int frames;
        // Frames / 60 * scale / 0.02. At scale 0.2 that is 0.2 s of game time and 10 steps; at
        // scale 10 it is 10 s and 500 steps, a little over 8 in each frame, which the cap per
        // frame has to allow.
        int expectedSteps;
    };
    // 60 frames of 1/60 s = one real second; a step is 0.02 s of game time.
    for (Case c : {Case{0.2f, 60, 10}, Case{1.0f, 60, 50}, Case{10.0f, 60, 500}, Case{0.0f, 60, 0}}) {
        ResetEngine();
        auto* counter = GameObject::Create("c")->AddComponent<StepCounter>();
        // A frame of zero length brings the component to life without letting time pass, so no
        // physics step is counted before the measured frames.
        Step(1, 0.0);  // start it
        Time::SetTimeScale(c.scale);
        Step(c.frames);
        EXPECT_EQ(counter->steps, c.expectedSteps) << "scale " << c.scale;
    }
}

TEST_F(TimeTest, SlowFrameIsCappedInsteadOfSpiralling) {
    auto* counter = GameObject::Create("c")->AddComponent<StepCounter>();
    Step(1, 0.0);
    Time::SetTimeScale(10.0f);
    // 0.25 s at scale 10 is 2.5 s of game time, and 2.5 / 0.02 = 125.
    Step(1, 0.25);  // would be 125 steps
    EXPECT_EQ(counter->steps, Time::MaxStepsPerFrame);
    Step(1, 1.0 / 60.0);  // and the dropped time does not come back
    // One frame of 1/60 s at scale 10 needs 8.33 steps, so at most 9 together with a left-over
    // fraction. A higher count would mean that the dropped time was carried over.
    EXPECT_LE(counter->steps, Time::MaxStepsPerFrame + 9);
}

class RoutineTest : public enginetest::EngineTest {};

struct Waiter : Component {
    std::vector<std::string> log;
    Routine GameWait() {
        co_await WaitSeconds(0.5);
        log.push_back("game");
    }
    Routine RealWait() {
        co_await WaitRealSeconds(0.5);
        log.push_back("real");
    }
    Routine Frames() {
        log.push_back("f0");
        co_await WaitNextFrame();
        log.push_back("f1");
        co_await WaitNextFrame();
        log.push_back("f2");
    }
    Routine Child() {
        co_await WaitNextFrame();
        log.push_back("child");
    }
    Routine Parent() {
        // Resumes only when Child has run to its end, so "child" always precedes "parent" in the
        // log.
        co_await Child();
        log.push_back("parent");
    }
    // Never ends by itself. It logs once when started and once per frame after that, so the length
    // of the log tells how often it ran.
    Routine Forever() {
        for (;;) {
            log.push_back("tick");
            co_await WaitNextFrame();
        }
    }
};

TEST_F(RoutineTest, GameTimeWaitsFreezeAtScaleZeroWhileRealTimeWaitsGoOn) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    Time::SetTimeScale(0.0f);
    w->StartRoutine(w->GameWait());
    w->StartRoutine(w->RealWait());
    // 60 frames are one second of real time, enough for the real wait of 0.5 s, while at scale 0
    // game time does not move at all.
    Step(60);
    EXPECT_EQ(w->log, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1.0f);
    // 30 frames would be exactly the half second waited for, where rounding could fall just short;
    // the 31st takes the time clearly past it.
    Step(31);
    EXPECT_EQ(w->log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, RunsAtOnceToFirstWaitThenOncePerFrame) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartRoutine(w->Frames());
    // Checked before any Step: StartRoutine itself runs the body up to its first wait.
    EXPECT_EQ(w->log, (std::vector<std::string>{"f0"}));
    Step();
    EXPECT_EQ(w->log, (std::vector<std::string>{"f0", "f1"}));
    Step();
    EXPECT_EQ(w->log, (std::vector<std::string>{"f0", "f1", "f2"}));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineWaitsForItsEnd) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartRoutine(w->Parent());
    // The first frame finishes Child, but Parent resumes only in the frame after it.
    Step();
    EXPECT_EQ(w->log, (std::vector<std::string>{"child"}));
    Step();
    EXPECT_EQ(w->log, (std::vector<std::string>{"child", "parent"}));
}

// A routine belongs to its component's object: switching the component off leaves it
// running, while deactivating or destroying the object (or destroying the component)
// stops it, before OnDisable on every path.
struct WatchedWaiter : Waiter {
    // Kept outside the component, because several cases destroy the component and the results are
    // read afterwards.
    struct Seen {
        int disables = 0;
        bool runningAtDisable = false;
    };
    RoutineId forever;
    // Must be set before anything can disable the component, since OnDisable writes through it
    // unchecked.
    Seen* seen = nullptr;
    void OnDisable() override {
        ++seen->disables;
        // Asks the scheduler in the middle of OnDisable, which tells whether the routine was
        // stopped before this call or not.
        seen->runningAtDisable = RoutineScheduler::Get().IsRunning(forever);
    }
};

TEST_F(RoutineTest, BelongsToTheObjectNotToTheComponentSwitch) {
    struct Case {
        const char* what;
        std::function<void(GameObject& parent, GameObject& object, Component& c)> act;
        bool keepsRunning;
        bool runningAtDisable;  // OnDisable ran while the routine still ran
    };
    const Case cases[] = {
        {"component disabled", [](GameObject&, GameObject&, Component& c) { c.SetEnabled(false); }, true, true},
        {"object deactivated", [](GameObject&, GameObject& o, Component&) { o.SetActive(false); }, false, false},
        {"parent deactivated", [](GameObject& p, GameObject&, Component&) { p.SetActive(false); }, false, false},
        {"disabled, then object deactivated",
         [](GameObject&, GameObject& o, Component& c) {
             // This first call runs OnDisable while the routine goes on. Deactivating the object
             // then stops the routine but must not run OnDisable again, so the count stays at 1.
             c.SetEnabled(false);
             o.SetActive(false);
         },
         false, true},
        {"object destroyed", [](GameObject&, GameObject& o, Component&) { World::Destroy(&o); }, false, false},
        {"component destroyed", [](GameObject&, GameObject&, Component& c) { World::Destroy(&c); }, false, false},
        {"object destroyed at once", [](GameObject&, GameObject& o, Component&) { World::DestroyImmediate(&o); },
         false, false},
    };
    for (const Case& c : cases) {
        ResetEngine();
        auto* parent = GameObject::Create("parent");
        auto* object = GameObject::Create("w", parent);
        auto* w = object->AddComponent<WatchedWaiter>();
        WatchedWaiter::Seen seen;
        w->seen = &seen;
        w->forever = w->StartRoutine(w->Forever());
        Step(2);
        ASSERT_TRUE(RoutineScheduler::Get().IsRunning(w->forever)) << c.what;
        // Copied out because the action may destroy the component, after which `w` must not be
        // read.
        RoutineId id = w->forever;
        c.act(*parent, *object, *w);
        Step(3);
        EXPECT_EQ(RoutineScheduler::Get().IsRunning(id), c.keepsRunning) << c.what;
        EXPECT_EQ(seen.disables, 1) << c.what;
        EXPECT_EQ(seen.runningAtDisable, c.runningAtDisable) << c.what << ": routines stop before OnDisable";
        // One tick at the start, two from Step(2) and three from Step(3) make 6. The log is read
        // only in rows where the component still exists.
        if (c.keepsRunning) EXPECT_EQ(w->log.size(), 6u) << c.what;
    }
}

TEST_F(RoutineTest, StartsOnADisabledComponentButNotOnAnInactiveObject) {
    auto* object = GameObject::Create("w");
    auto* w = object->AddComponent<Waiter>();
    w->SetEnabled(false);
    EXPECT_TRUE(w->StartRoutine(w->Frames()));
    Step(2);
    EXPECT_EQ(w->log, (std::vector<std::string>{"f0", "f1", "f2"}));

    object->SetActive(false);
    enginetest::LogCapture log;
    EXPECT_FALSE(w->StartRoutine(w->Forever()));
    EXPECT_EQ(log.Count(LogLevel::Warning, "is inactive"), 1);
    // Frames has ended by itself and Forever was refused, so the scheduler holds nothing.
    EXPECT_EQ(RoutineScheduler::Get().Count(), 0u);
}

TEST_F(RoutineTest, NotStartedOnAComponentNotYetOnAnObject) {
    Waiter loose;  // made, never added: the warning used to read its missing object's name
    enginetest::LogCapture log;
    EXPECT_FALSE(loose.StartRoutine(loose.Forever()));
    EXPECT_EQ(log.Count(LogLevel::Warning, "is inactive"), 1);
    EXPECT_EQ(RoutineScheduler::Get().Count(), 0u);
    // Calling Forever() only creates the coroutine. Had its body begun to run, a "tick" would be
    // in the log.
    EXPECT_TRUE(loose.log.empty());
}

TEST_F(RoutineTest, StopOneRoutineLeavesOthers) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    RoutineId forever = w->StartRoutine(w->Forever());
    w->StartRoutine(w->Frames());
    w->StopRoutine(forever);
    Step(2);
    // A single "tick", from the moment of starting: the routine was stopped before the first frame
    // could resume it.
    EXPECT_EQ(w->log, (std::vector<std::string>{"tick", "f0", "f1", "f2"}));
}

// Where in the frame each kind of wait resumes, seen against the components' own
// steps and the loop's hooks: physics-step waits right after each step's hooks,
// conditions after the frame step (before the Frame hooks), end-of-frame waits after
// drawing.
struct FrameProbe : Component {
    // Points at a list owned by the test and must be set before the first frame, because the
    // callbacks write through it unchecked.
    std::vector<std::string>* trace = nullptr;
    bool flag = false;
    void OnPhysicsStep() override { trace->push_back("step"); }
    void OnFrame() override { trace->push_back("frame"); }
    void OnAfterFrame() override { trace->push_back("after frame"); }
    Routine PhysicsWaits() {
        co_await WaitPhysicsStep();
        trace->push_back("physics wait");
        co_await WaitPhysicsStep();
        trace->push_back("physics wait");
    }
    Routine EndOfFrameWait() {
        co_await WaitEndOfFrame();
        trace->push_back("end of frame wait");
    }
    Routine UntilWait() {
        // The condition captures the component, so it may only be evaluated while the component
        // exists.
        co_await WaitUntil([this] { return flag; });
        trace->push_back("until wait");
    }
};

TEST_F(RoutineTest, EachWaitResumesAtItsPlaceInTheFrame) {
    std::vector<std::string> trace;
    auto* probe = GameObject::Create("probe")->AddComponent<FrameProbe>();
    probe->trace = &trace;
    Step(1, 0.0);  // start it
    struct Hooks {
        std::vector<int> tokens;
        // `hooks` is declared after `trace` and so destroyed before it: the callbacks are gone
        // before the list they refer to, even when a test ends early.
        ~Hooks() {
            for (int token : tokens) Loop::RemoveHook(token);  // they hold the trace
        }
        void push_back(int token) { tokens.push_back(token); }
    } hooks;
    hooks.push_back(Loop::AddHook(LoopPhase::PhysicsStep, [&] { trace.push_back("step hook"); }));
    hooks.push_back(Loop::AddHook(LoopPhase::Frame, [&] { trace.push_back("frame hook"); }));
    hooks.push_back(Loop::AddHook(LoopPhase::Render, [&] { trace.push_back("render hook"); }));
    hooks.push_back(Loop::AddHook(LoopPhase::EndOfFrame, [&] { trace.push_back("end hook"); }));
    probe->StartRoutine(probe->PhysicsWaits());
    probe->StartRoutine(probe->EndOfFrameWait());
    probe->StartRoutine(probe->UntilWait());
    // Drops what the starting frame recorded; the routines have only reached their first waits and
    // logged nothing yet.
    trace.clear();
    Step(1, 0.04);  // two physics steps
    // The second physics wait is begun during the first step and resumes in the second, not twice
    // in one step. The condition is still false, so "until wait" is missing.
    EXPECT_EQ(trace, (std::vector<std::string>{"step", "step hook", "physics wait", "step", "step hook",
                                               "physics wait", "frame", "frame hook", "after frame",
                                               "render hook", "end of frame wait", "end hook"}));
    trace.clear();
    probe->flag = true;
    // Zero length leaves out the physics entries, and the end-of-frame routine finished in the
    // frame before, so only the condition's wait is new here.
    Step(1, 0.0);  // no physics step in this frame
    EXPECT_EQ(trace, (std::vector<std::string>{"frame", "until wait", "frame hook", "after frame", "render hook",
                                               "end hook"}));
}

}  // namespace
