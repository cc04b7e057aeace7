/*
 * Drives tweens through the engine's frame loop with fixed frame lengths and checks values,
 * callback order and lifetimes at known moments. A tween is set up by chained calls on a Tween
 * handle, then advances as Run, Step or RunFrame plays frames, working on its target through a
 * getter and a setter. Panel serves as target for value, colour, size and volume tweens, plain
 * game objects for movement, rotation and scale. The time scales and the set of living tweens are
 * global state, so the fixture resets the tween system before and after a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// Run rounds to whole frames instead of truncating: 0.15 / 0.05 comes out just under 3 in binary,
// and a cast alone would play two frames. Times that are multiples of 0.05 s are therefore hit
// exactly, e.g. Run(0.75) plays 15 frames.
class TweenTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Tweens::Reset();
    }
    // Undoes SetUp in reverse order. A tween still running when a test returns may hold lambdas
    // that refer to locals of the finished test body, so the tweens are reset before the rest of
    // the teardown runs.
    void TearDown() override {
        Tweens::Reset();
        EngineTest::TearDown();
    }
    /// Real seconds in frames of 0.05 s (game seconds too at time scale 1).
    static void Run(double seconds) { Step(static_cast<int>(std::lround(seconds / 0.05)), 0.05); }
};

/// A widget-like component that every interface target of the library can drive.
struct Panel : Component, Fadeable, Colorable, Resizable, VolumeControl {
    Color color = Color::White();
    glm::vec2 size{100.0f, 50.0f};
    float volume = 1.0f;
    float value = 0.0f;
    // Counts the setter calls of ValueTo tweens, which lets a test tell "not written yet" from
    // "written with the same value".
    int writes = 0;

    float GetAlpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }
    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
    VisualKind GetVisualKind() const override { return VisualKind::Graphic; }
    glm::vec2 GetSize() const override { return size; }
    void SetSize(const glm::vec2& s) override { size = s; }
    float GetVolume() const override { return volume; }
    void SetVolume(float v) override { volume = v; }

    // The lambdas capture this, so the tween must not outlive the panel; SetTarget(this) ties the
    // two together and also lets Tweens::Kill and Tweens::Complete find the tween by panel. Linear
    // easing keeps expected values simple: half the duration gives half the way.
    Tween ValueTo(float end, float duration) {
        return Tweens::To<float>([this] { return value; }, [this](float v) { value = v, ++writes; }, end, duration)
            .SetTarget(this)
            .SetEase(Ease::Linear);
    }
};

// The pointer is borrowed: nothing here deletes the panel, and a test that wants it gone destroys
// its owner through World::Destroy.
Panel* MakePanel(const char* name = "panel") { return GameObject::Create(name)->AddComponent<Panel>(); }

TEST_F(TweenTest, GameTimeTweensFreezeAtTimeScaleZeroWhileRealTimeTweensGoOn) {
    GameObject* game = GameObject::Create("game");
    GameObject* real = GameObject::Create("real");
    Tween gameMove = Tweens::MoveX(game, 10.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::MoveX(real, 10.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(TweenUpdate::RealTime);
    // Set after both tweens were made, so the scale has to be read while they run, not when they
    // are created.
    Time::SetTimeScale(0.0f);

    Run(0.5);
    EXPECT_FLOAT_EQ(game->GetTransform().Position().x, 0.0f);
    EXPECT_NEAR(real->GetTransform().Position().x, 5.0f, 1e-3f);

    Run(1.0);
    EXPECT_FLOAT_EQ(game->GetTransform().Position().x, 0.0f);
    EXPECT_FLOAT_EQ(real->GetTransform().Position().x, 10.0f);
    EXPECT_TRUE(gameMove.IsAlive());

    Time::SetTimeScale(0.5f);  // now it runs at half speed
    // One real second at scale 0.5 is 0.5 s of game time, and none had passed while the scale was
    // 0, so the tween stands at half of 10.
    Run(1.0);
    EXPECT_NEAR(game->GetTransform().Position().x, 5.0f, 1e-3f);
}

TEST_F(TweenTest, LoopsEndWhereTheirKindSays) {
    struct Case {
        const char* name;
        LoopType type;
        int loops;
        // Values follow from the loop number and the time within it. At 1.25 s, a quarter into the
        // second loop, Restart gives 2.5, Yoyo runs backwards and gives 7.5; Incremental adds 10
        // per finished loop, so 1.5 s gives 15.
        std::vector<std::pair<double, float>> samples;  // (seconds, value) along the way
        float end;
    };
    // A linear tween from 0 to 10 over 1 s.
    const std::vector<Case> cases = {
        {"restart", LoopType::Restart, 3, {{0.5, 5.0f}, {1.25, 2.5f}, {2.75, 7.5f}}, 10.0f},
        {"yoyo even", LoopType::Yoyo, 2, {{0.5, 5.0f}, {1.25, 7.5f}, {1.75, 2.5f}}, 0.0f},
        {"yoyo odd", LoopType::Yoyo, 3, {{1.25, 7.5f}, {2.25, 2.5f}}, 10.0f},
        {"incremental", LoopType::Incremental, 3, {{0.5, 5.0f}, {1.5, 15.0f}, {2.75, 27.5f}}, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a fresh engine, so the panel has to be made after it, not once before
        // the loop.
        ResetEngine();
        Panel* panel = MakePanel();
        int completions = 0;
        Tween tween = panel->ValueTo(10.0f, 1.0f).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
        double now = 0.0;
        for (auto [at, expected] : c.samples) {
            Run(at - now);
            now = at;
            EXPECT_NEAR(panel->value, expected, 1e-3f) << "at " << at << " s";
        }
        // Stops two frames before the end of the last loop, and the next Run goes two frames
        // beyond it. Completion is thus pinned to the end of all loops: with 3 loops and the last
        // sample at 2.75 s, this plays 0.15 s up to 2.9 s, then 0.2 s up to 3.1 s.
        Run(c.loops - now - 0.1);
        EXPECT_EQ(completions, 0);
        EXPECT_TRUE(tween.IsAlive());
        Run(0.2);
        EXPECT_FLOAT_EQ(panel->value, c.end);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(tween.IsAlive());
        EXPECT_EQ(tween.CompletedLoops(), c.loops);
    }
}

// No frame is played here: Complete() alone skips the 5 s delay and all loops. It still runs the
// start action and one update before the completion actions, which follow in the order they were
// added. Three incremental loops of 10 end at 30.
TEST_F(TweenTest, CompletingJumpsToTheEndOfTheLastLoop) {
    Panel* panel = MakePanel();
    std::vector<std::string> log;
    Tween tween = panel->ValueTo(10.0f, 1.0f)
                      .SetLoops(3, LoopType::Incremental)
                      .SetDelay(5.0f)
                      .OnStart([&] { log.push_back("start"); })
                      .OnComplete([&] { log.push_back("first"); })
                      .OnComplete([&] { log.push_back("second"); });
    tween.OnUpdate([&] { log.push_back("update"); });
    tween.Complete();
    EXPECT_FLOAT_EQ(panel->value, 30.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "first", "second"}));
    EXPECT_FALSE(tween.IsAlive());
    tween.Complete();  // a second time: nothing
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(TweenTest, CompletionActionsCanBeReplacedAndAreDroppedOnDeadTweens) {
    Panel* panel = MakePanel();
    std::vector<int> ran;
    Tween tween = panel->ValueTo(1.0f, 0.1f).OnComplete([&] { ran.push_back(1); }).OnComplete([&] { ran.push_back(2); });
    // OnComplete adds to the actions already there, while SetOnComplete replaces them all, so 1
    // and 2 never run.
    tween.SetOnComplete([&] { ran.push_back(3); });
    Run(0.2);
    EXPECT_EQ(ran, std::vector<int>{3});
    tween.OnComplete([&] { ran.push_back(4); });  // completed already: dropped
    tween.Complete();
    EXPECT_EQ(ran, std::vector<int>{3});

    // The first tween left the value at 1, so half of the way to 2 is 1.5.
    Tween killed = panel->ValueTo(2.0f, 1.0f).OnComplete([&] { ran.push_back(5); });
    Run(0.5);
    killed.Kill();
    Run(1.0);
    EXPECT_NEAR(panel->value, 1.5f, 1e-3f);  // stopped where it stood
    EXPECT_EQ(ran, std::vector<int>{3});
}

TEST_F(TweenTest, EndlessTweensCannotBeCompletedOnlyKilled) {
    Panel* panel = MakePanel();
    bool completed = false;
    Tween tween = panel->ValueTo(1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
    EXPECT_EQ(tween.Duration(true), std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(tween.Duration(false), 0.5f);
    // 10.25 s holds 20 whole loops of 0.5 s; the next one runs forwards again and is half done,
    // hence 0.5.
    Run(10.25);
    EXPECT_TRUE(tween.IsAlive());
    EXPECT_NEAR(panel->value, 0.5f, 1e-3f);
    tween.Complete();
    EXPECT_EQ(Tweens::Complete(panel), 0);
    EXPECT_TRUE(tween.IsAlive());
    // Asking for completion along with the kill does not help an endless tween: it is killed and
    // counted, but its completion action stays silent.
    EXPECT_EQ(Tweens::Kill(panel, true), 1);
    EXPECT_FALSE(tween.IsAlive());
    EXPECT_FALSE(completed);
}

// Both tweens of one target are alive at once and write the same value; starting the second does
// not replace the first. The returned numbers count the tweens affected, and a null target matches
// none.
TEST_F(TweenTest, ControlByTargetReachesOnlyThatTargetsTweens) {
    Panel* a = MakePanel("a");
    Panel* b = MakePanel("b");
    int completions = 0;
    a->ValueTo(10.0f, 1.0f).OnComplete([&] { ++completions; });
    a->ValueTo(10.0f, 2.0f).OnComplete([&] { ++completions; });
    Tween other = b->ValueTo(10.0f, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(a));
    EXPECT_EQ(Tweens::Complete(a), 2);
    EXPECT_EQ(completions, 2);
    EXPECT_FLOAT_EQ(a->value, 10.0f);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(other.IsAlive());
    EXPECT_EQ(Tweens::Kill(b), 1);
    EXPECT_FALSE(Tweens::IsTweening(b));
    EXPECT_FLOAT_EQ(b->value, 0.0f);
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

TEST_F(TweenTest, TweenOfADestroyedTargetStopsWithoutTouchingIt) {
    Panel* panel = MakePanel();
    GameObject* box = GameObject::Create("box");
    bool completed = false;
    // Covers the different kinds of target: a tween with its own getter and setter, two on a game
    // object's transform, and one that reaches the component through an interface.
    Tween value = panel->ValueTo(10.0f, 1.0f).OnComplete([&] { completed = true; });
    Tween move = Tweens::Move(box, {5, 5, 0}, 1.0f);
    Tween shake = Tweens::ShakeRotation(box, 1.0f, {0, 0, 10});
    Tween fade = Tweens::Fade(panel, 0.0f, 1.0f);
    Run(0.5);
    World::Destroy(&panel->Owner());
    World::Destroy(box);
    EXPECT_TRUE(value.IsAlive());  // destruction happens at the end of the frame
    Run(0.05);
    EXPECT_FALSE(value.IsAlive());
    EXPECT_FALSE(move.IsAlive());
    EXPECT_FALSE(shake.IsAlive());
    EXPECT_FALSE(fade.IsAlive());
    Run(1.0);
    // The handles outlive their tweens, so calling Complete() on them must be harmless and must
    // not run the completion action.
    value.Complete();
    move.Complete();
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::AliveCount(), 0);
}

TEST_F(TweenTest, ActionsMayStartAndKillTweensDuringTheUpdate) {
    Panel* a = MakePanel("a");
    Panel* b = MakePanel("b");
    Panel* c = MakePanel("c");
    Tween tb = b->ValueTo(10.0f, 1.0f);
    Tween tc;
    Tween ta = a->ValueTo(10.0f, 1.0f);
    ta.OnUpdate([&] {
        // The IsAlive check lets this branch run once. Without it, each later frame would start
        // another tween on c and overwrite tc.
        if (a->value >= 5.0f && tb.IsAlive()) {
            Tweens::Kill(b);
            tc = c->ValueTo(10.0f, 1.0f);
        }
    });
    ta.OnComplete([&] {
        // Must come before the new tween is made, or it would kill that one too. It runs while the
        // tween of a is still finishing, and takes tc with it.
        Tweens::KillAll();
        a->ValueTo(-10.0f, 1.0f);  // a fresh tween of the same target, started from its own completion
    });
    Run(0.5);
    EXPECT_FALSE(tb.IsAlive());
    float bStopped = b->value;
    EXPECT_TRUE(tc.IsAlive());
    EXPECT_FLOAT_EQ(c->value, 0.0f);  // a tween started in the update waits for the next one
    Run(0.5);
    EXPECT_FLOAT_EQ(b->value, bStopped);
    EXPECT_FALSE(tc.IsAlive());  // killed by the completion action
    EXPECT_TRUE(Tweens::IsTweening(a));
    Run(1.05);
    EXPECT_FLOAT_EQ(a->value, -10.0f);
}

// The handles are captured by reference, and the update actions are attached in a separate
// statement so that they refer to a handle already assigned. Completing from inside the update
// must count as one completion, even if the action runs again with the value now at 10.
TEST_F(TweenTest, AnUpdateActionMayCompleteOrKillItsOwnTween) {
    Panel* panel = MakePanel();
    int completions = 0;
    Tween self = panel->ValueTo(10.0f, 1.0f).OnComplete([&] { ++completions; });
    self.OnUpdate([&] {
        if (panel->value >= 5.0f) self.Complete();
    });
    Run(0.5);
    EXPECT_FLOAT_EQ(panel->value, 10.0f);
    EXPECT_EQ(completions, 1);

    Tween killer = panel->ValueTo(0.0f, 1.0f).OnComplete([&] { ++completions; });
    killer.OnUpdate([&] { killer.Kill(); });
    killer.Complete();  // its update kills it on the way to the end: no completion
    EXPECT_FALSE(killer.IsAlive());
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ActionsRunOnceInOrderAfterTheDelay) {
    Panel* panel = MakePanel();
    std::vector<std::string> log;
    Tween tween = panel->ValueTo(1.0f, 0.5f)
                      .SetDelay(0.5f)
                      .OnStart([&] { log.push_back("start " + std::to_string(panel->writes)); })
                      .OnComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(tween.Delay(), 0.5f);
    Run(0.45);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(panel->writes, 0);
    EXPECT_FALSE(tween.IsStarted());
    Run(0.1);
    EXPECT_EQ(log, std::vector<std::string>{"start 0"});
    Run(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"start 0", "done"}));
}

TEST_F(TweenTest, RelativeTweensReadTheirStartWhenTheyStart) {
    GameObject* box = GameObject::Create("box");
    box->GetTransform().SetPosition({1, 0, 0});
    Tweens::MoveX(box, 2.0f, 0.5f).SetRelative().SetDelay(0.5f);
    Run(0.25);
    // Moves the box while the delay still runs. The tween reads its start after the delay, so it
    // ends at 5 + 2 = 7; a start read at creation would give 3.
    box->GetTransform().SetPosition({5, 0, 0});
    Run(1.0);
    EXPECT_FLOAT_EQ(box->GetTransform().Position().x, 7.0f);
}

TEST_F(TweenTest, FromModeJumpsAtOnceAndRunsBack) {
    GameObject* box = GameObject::Create("box");
    box->GetTransform().SetLocalPosition({1, 2, 0});
    Tweens::LocalMove(box, {0, 5, 0}, 0.5f).From().SetDelay(0.5f);
    // No frame has been played yet: From() writes the given value at once, and the delay holds
    // back just the way to the old position.
    EXPECT_EQ(box->GetTransform().LocalPosition(), glm::vec3(0, 5, 0));
    Run(0.25);
    EXPECT_EQ(box->GetTransform().LocalPosition(), glm::vec3(0, 5, 0));
    Run(1.0);
    EXPECT_EQ(box->GetTransform().LocalPosition(), glm::vec3(1, 2, 0));

    Tweens::ScaleY(box, 2.0f, 0.5f).From(true);  // relative: from the present value plus 2
    // The scale was 1, so the jump goes to 1 + 2 = 3 and the tween runs back to 1.
    EXPECT_FLOAT_EQ(box->GetTransform().LocalScale().y, 3.0f);
    Run(0.6);
    EXPECT_FLOAT_EQ(box->GetTransform().LocalScale().y, 1.0f);
}

// Sums the frame-to-frame turns of the z angle the short way: how far it really turned.
float TurnedAboutZ(GameObject* box, Tween tween, float seconds) {
    float last = box->GetTransform().LocalEulerAngles().z, turned = 0.0f;
    for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
        engine::Loop::RunFrame(0.02);
        float now = box->GetTransform().LocalEulerAngles().z;
        // Brings the step into -180 to 180 degrees, so passing 360 does not count as a jump: from
        // 350 to 2 is +12, not -348. This holds while a frame turns less than half a circle; the
        // fastest case here, 720 degrees in 1 s, turns 14.4 per frame.
        turned += std::remainder(now - last, 360.0f);
        last = now;
    }
    EXPECT_FALSE(tween.IsAlive());
    return turned;
}

TEST_F(TweenTest, RotationsTurnTheShortWayOrAlongTheWholeDifference) {
    GameObject* box = GameObject::Create("box");
    box->GetTransform().SetLocalEulerAngles({0, 0, 350});
    EXPECT_NEAR(TurnedAboutZ(box, Tweens::LocalRotate(box, {0, 0, 10}, 0.5f), 0.6f), 20.0f, 0.01f);

    box->GetTransform().SetLocalEulerAngles({0, 0, 0});
    // After two full turns the angle reads the same as at the start, so only the summed turn can
    // show that the whole difference was covered.
    Tween twoTurns = Tweens::LocalRotate(box, {0, 0, 720}, 1.0f, RotateMode::Beyond360).SetEase(Ease::Linear);
    EXPECT_NEAR(TurnedAboutZ(box, twoTurns, 1.1f), 720.0f, 0.01f);

    // World rotation under a turned parent ends at the world angles asked for.
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform().SetEulerAngles({0, 0, 45});
    GameObject* child = GameObject::Create("child", parent);
    Tweens::Rotate(child, {0, 0, 100}, 0.2f);
    Run(0.3);
    EXPECT_NEAR(child->GetTransform().EulerAngles().z, 100.0f, 1e-3f);
    // The parent contributes 45 of the 100 degrees, leaving 55 for the child.
    EXPECT_NEAR(child->GetTransform().LocalEulerAngles().z, 55.0f, 1e-3f);
}

TEST_F(TweenTest, ShakesStayWithinTheirStrengthAndEndWhereTheyStarted) {
    GameObject* box = GameObject::Create("box");
    box->GetTransform().SetLocalPosition({3, 4, 0});
    box->GetTransform().SetLocalEulerAngles({0, 0, 30});
    Tween position = Tweens::ShakePosition(box, 0.5f, {1, 2, 0}, 20);
    Tween rotation = Tweens::ShakeRotation(box, 0.5f, {0, 0, 10}, 100).SetEase(Ease::OutCubic);
    float widestX = 0, widestY = 0, widestTurn = 0;
    // 30 frames of 0.02 s make 0.6 s, long enough for both 0.5 s shakes to finish within the loop.
    for (int i = 0; i < 30; ++i) {
        engine::Loop::RunFrame(0.02);
        glm::vec3 p = box->GetTransform().LocalPosition();
        glm::vec3 r = box->GetTransform().LocalEulerAngles();
        widestX = std::max(widestX, std::abs(p.x - 3));
        widestY = std::max(widestY, std::abs(p.y - 4));
        // Angles may be reported on either side of 0 or 360, so deviations are compared by
        // remainder; 359.9 then counts as 0.1 away from 0.
        widestTurn = std::max(widestTurn, std::abs(std::remainder(r.z - 30, 360.0f)));
        EXPECT_FLOAT_EQ(p.z, 0.0f);
        EXPECT_NEAR(std::remainder(r.x, 360.0f), 0.0f, 1e-3f);
    }
    EXPECT_LE(widestX, 1.0f + 1e-4f);
    EXPECT_LE(widestY, 2.0f + 1e-4f);
    EXPECT_LE(widestTurn, 10.0f + 1e-3f);
    EXPECT_GT(widestTurn, 3.0f);  // it did shake
    EXPECT_FALSE(position.IsAlive());
    EXPECT_FALSE(rotation.IsAlive());
    EXPECT_NEAR(glm::distance(box->GetTransform().LocalPosition(), glm::vec3(3, 4, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(box->GetTransform().LocalEulerAngles().z, 30.0f, 1e-3f);
}

TEST_F(TweenTest, InterfaceTargetsReachTheirEnds) {
    Panel* panel = MakePanel();
    Tween fade = Tweens::Fade(panel, 0.25f, 0.5f);
    Tween size = Tweens::Resize(panel, {300, 20}, 0.5f);
    Tween volume = Tweens::FadeVolume(panel, 0.0f, 0.5f);
    EXPECT_EQ(fade.Target(), panel);
    Run(0.6);
    EXPECT_EQ(panel->color, (Color{1, 1, 1, 0.25f}));
    EXPECT_EQ(panel->size, glm::vec2(300, 20));
    EXPECT_FLOAT_EQ(panel->volume, 0.0f);
    Tweens::ColorTo(panel, Color::Red(), 0.5f).SetRelative();  // relative: adds all four channels
    Run(0.6);
    // White with alpha 0.25 plus red (1, 0, 0, 1) gives (2, 1, 1, 1.25): the sum is not clamped to
    // 1.
    EXPECT_EQ(panel->color, (Color{2, 1, 1, 1.25f}));

    // Has the interface but is no Component. Fade refuses such a target and returns an empty
    // handle; the console sink is switched off around that call.
    struct Loose : Fadeable {
        float GetAlpha() const override { return 1; }
        void SetAlpha(float) override {}
        VisualKind GetVisualKind() const override { return VisualKind::Sprite; }
    } notAComponent;
    Log::SetConsoleSink(false);
    EXPECT_FALSE(Tweens::Fade(&notAComponent, 0.0f, 1.0f));
    Log::SetConsoleSink(true);
    EXPECT_FALSE(Tweens::Fade(nullptr, 0.0f, 1.0f));
}

TEST_F(TweenTest, WholeNumberTweensStepInWholeNumbers) {
    int shown = 0;
    std::vector<int> seen;
    Tweens::To<int>([&] { return shown; }, [&](int v) { shown = v, seen.push_back(v); }, 7, 0.3f).SetEase(Ease::Linear);
    Run(0.4);
    EXPECT_EQ(shown, 7);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // The frames show 1, 2, 4, 5, 6, 7. The two frames played after the end write nothing more.
    EXPECT_EQ(seen.size(), 6u);  // frames at 0.05 .. 0.3 s
    EXPECT_EQ(seen[2], 4);       // 0.15 s: 3.5 rounds to 4
}

// The distance from Min to Max does not fit in an int, and a float cannot hold Max exactly, so a
// careless interpolation would overflow or leave the range. Values are checked on every write, not
// just at the end.
TEST_F(TweenTest, WholeNumberTweensAcrossTheWholeRangeStayBetweenTheirEnds) {
    constexpr int Min = std::numeric_limits<int>::min();
    constexpr int Max = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        int start;
        int end;
        bool relative;
        // Relative ends stop at the limit of the type instead of wrapping: Max - 5 plus 100 gives
        // Max.
        int expectedEnd;
    };
    // A coin counter read from a hostile save starts at the far end of the range.
    const std::vector<Case> cases = {
        {"lowest to a balance", Min, 100, false, 100},
        {"balance to lowest", 100, Min, false, Min},
        {"lowest to highest", Min, Max, false, Max},
        {"highest to lowest", Max, Min, false, Min},
        {"relative past the top stops there", Max - 5, 100, true, Max},
        {"relative past the bottom stops there", Min + 5, -100, true, Min},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tweens::Reset();
        int shown = c.start;
        std::vector<int> seen;
        Tween tween = Tweens::To<int>([&] { return shown; }, [&](int v) { shown = v, seen.push_back(v); }, c.end, 1.0f)
                          .SetEase(Ease::Linear);
        if (c.relative) tween.SetRelative();
        Run(1.2);
        EXPECT_EQ(shown, c.expectedEnd);
        ASSERT_FALSE(seen.empty());
        const auto [low, high] = std::minmax(c.start, c.expectedEnd);
        for (int v : seen) {
            EXPECT_GE(v, low);
            EXPECT_LE(v, high);
        }
        // A falling series is checked by reading it backwards, where it must rise.
        if (c.start < c.expectedEnd) EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        else EXPECT_TRUE(std::is_sorted(seen.rbegin(), seen.rend()));
    }
}

TEST_F(TweenTest, TheGameTimeScaleCanBeTweenedByAnEffect) {
    Panel* doll = MakePanel("doll");
    Time::SetTimeScale(0.2f);
    // Needs real time: on game time the tween would be slowed by the very scale it drives. The
    // doll is not changed by it and merely gives Kill something to find it by.
    Tween recovery = Tweens::TimeScaleTo(1.0f, 1.0f).SetTarget(doll).SetUpdate(TweenUpdate::RealTime).SetEase(Ease::Linear);
    Run(0.5);
    EXPECT_NEAR(Time::TimeScale(), 0.6f, 1e-3f);
    Tweens::Kill(doll);  // a new hit stops the recovery where it stands
    Run(1.0);
    EXPECT_NEAR(Time::TimeScale(), 0.6f, 1e-3f);
    EXPECT_FALSE(recovery.IsAlive());
}

TEST_F(TweenTest, PhysicsStepTweensAdvanceOneStepAtATime) {
    Panel* panel = MakePanel();
    Tween tween = panel->ValueTo(10.0f, 0.2f).SetUpdate(TweenUpdate::PhysicsStep);
    EXPECT_EQ(tween.Update(), TweenUpdate::PhysicsStep);
    Time::SetTimeScale(0.5f);
    // 0.04 s frames at half speed: one 0.02 s step per frame.
    for (int i = 1; i <= 9; ++i) {
        Step(1, 0.04);
        // The tween lasts 0.2 s, which is ten steps of 0.02 s, so each step adds 1 and the tenth
        // ends it.
        EXPECT_NEAR(panel->value, i * 1.0f, 1e-3f);
    }
    Step(1, 0.04);
    EXPECT_FALSE(tween.IsAlive());
    EXPECT_EQ(panel->writes, 10);

    // Switched back to frames, it follows the frame time.
    Tween back = panel->ValueTo(0.0f, 1.0f).SetUpdate(TweenUpdate::PhysicsStep).SetUpdate(TweenUpdate::RealTime);
    // The last SetUpdate wins. The time scale is still 0.5, so on game time the value would have
    // reached just 7.5.
    Run(0.5);
    EXPECT_NEAR(panel->value, 5.0f, 1e-3f);
}

TEST_F(TweenTest, TheTweenTimeScaleSpeedsUpEveryClock) {
    Panel* panel = MakePanel();
    Tweens::SetTimeScale(2.0f);
    EXPECT_FLOAT_EQ(Tweens::TimeScale(), 2.0f);
    Tween game = panel->ValueTo(1.0f, 1.0f);
    Tween real = Tweens::Resize(panel, {0, 0}, 1.0f).SetUpdate(TweenUpdate::RealTime);
    // At double speed a 1 s tween takes 0.5 s, on the game clock and the real one alike; one frame
    // is left over.
    Run(0.55);
    EXPECT_FALSE(game.IsAlive());
    EXPECT_FALSE(real.IsAlive());
    Tweens::SetTimeScale(-3.0f);  // refused: a negative speed makes no sense
    // A negative scale ends up as 0, not as the earlier 2.
    EXPECT_FLOAT_EQ(Tweens::TimeScale(), 0.0f);
}

TEST_F(TweenTest, TweensRunOnAfterTheLoopDroppedItsHooks) {
    Panel* panel = MakePanel();
    panel->ValueTo(1.0f, 1.0f);
    Run(0.25);
    const float before = panel->value;
    ASSERT_GT(before, 0.0f);
    Loop::ResetHooks();  // drops what tests added, never the systems' hooks
    Run(0.25);
    EXPECT_GT(panel->value, before);
}

TEST_F(TweenTest, AnEngineResetDropsTweensOfBefore) {
    int writes = 0;
    float value = 0;
    // Has no target, so no destroyed object can end it: if the writes stop, the reset itself
    // dropped the tween.
    Tweens::To<float>([&] { return value; }, [&](float v) { value = v, ++writes; }, 1.0f, 1.0f);
    Run(0.5);
    ASSERT_GT(writes, 0);
    int before = writes;
    ResetEngine();  // what every test's set-up does
    GameObject::Create("next test");
    Run(0.5);
    EXPECT_EQ(writes, before);
    EXPECT_EQ(Tweens::AliveCount(), 0);
}

}  // namespace
