// The run screen's small pieces: the score panel's counting, the power gauge, the
// follow camera and the motion helpers.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_image.h"
#include "foundation/goals/goal.h"
#include "gameplay/camera/camera_follow.h"
#include "gameplay/motion/look_at.h"
#include "gameplay/motion/rotator.h"
#include "gameplay/run/game.h"
#include "gameplay/run/end_screen.h"
#include "gameplay/run/power_bar.h"
#include "gameplay/run/score_panel.h"
#include "gameplay/vehicle/vehicle.h"
#include "tests/gameplay/run/run_fixture.h"
#include "tests/support/engine_fixture.h"
#include "ui/display/ortho_camera_scaler.h"

namespace {

using engine::GameObject;
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The panel asks the live run controller for its goal; the controller opens the
// player's record, so these run on the run fixture's empty data folder.
class ScorePanelTest : public runtest::RunSceneTest {
protected:
    // The labels exist before the panel and are handed to it right after it is added, so the first
    // score change has both texts to write.
    void SetUp() override {
        RunSceneTest::SetUp();
        StartGame();
        GameObject* object = GameObject::Create("ScorePanel");
        main = GameObject::Create("main", object)->AddComponent<engine::TextLabel>();
        best = GameObject::Create("best", object)->AddComponent<engine::TextLabel>();
        panel = object->AddComponent<ScorePanel>();
        panel->_mainScore = main;
        panel->_bestScore = best;
    }
    // Progress is put at zero, so the value read later is the sum of what the test itself added.
    // The panel is not told about the controller; it finds the live one when a score arrives.
    Game* MakeGame(GoalType type) {
        Game* game = GameObject::Create("Game")->AddComponent<Game>();
        game->SetGoal(Goal(110, type, 1000, false));
        game->SetGoalValue(0);
        return game;
    }
    engine::TextLabel* main = nullptr;
    engine::TextLabel* best = nullptr;
    ScorePanel* panel = nullptr;
};

TEST_F(ScorePanelTest, TotalsSaturateAtBothEnds) {
    // Both ends, worked out: 10 - 25 = -15 gives 0, and kMax - 3 + 10 would pass the top by 7, so
    // it stops at kMax. kMax + kMax and the lowest 32-bit amount check that the sum itself does
    // not wrap before it is clamped.
    struct Case {
        std::int32_t start, amount, expected;
    } cases[] = {
        {10, -25, 0}, {0, 5, 5}, {kMax - 3, 10, kMax}, {kMax, kMax, kMax}, {5, std::numeric_limits<std::int32_t>::min(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddClampedScore(c.start, c.amount), c.expected) << c.start << " + " << c.amount;
    }
    // A loss on an empty total leaves zero in the sum and in the kind's own entry, so no debt is
    // carried into the next gain: kMax - 1 is then reached in full and the further 100 saturates.
    panel->AddScore(-50, ScoreType::Flip, "", false);
    EXPECT_EQ(panel->Score(), 0);
    panel->AddScore(kMax - 1, ScoreType::Air, "air", false);
    panel->AddScore(100, ScoreType::Air, "air", false);
    EXPECT_EQ(panel->Score(), kMax);
    EXPECT_EQ(panel->Scores().at(ScoreType::Air), kMax);
    EXPECT_EQ(panel->Scores().at(ScoreType::Flip), 0);
    EXPECT_EQ(panel->Scores().size(), 6u);
}

TEST_F(ScorePanelTest, BestScoreFollowsTheTotalOncePassed) {
    panel->SetBestScore(100);
    EXPECT_EQ(best->Text, "BEST: 100");
    // 60 stays below the best of 100, so the best holds still; the second 60 makes 120 and pulls
    // the best and both labels along with it.
    panel->AddScore(60, ScoreType::Regular);
    EXPECT_EQ(panel->BestScore(), 100);
    panel->AddScore(60, ScoreType::BoneBreak);
    EXPECT_EQ(panel->BestScore(), 120);
    EXPECT_EQ(best->Text, "BEST: 120");
    EXPECT_EQ(main->Text, "SCORE: 120");
    panel->ClearScore();
    EXPECT_EQ(main->Text, "SCORE: 0");
    EXPECT_EQ(panel->Scores().at(ScoreType::BoneBreak), 60) << "clearing keeps the per-kind totals";
    panel->SetIsBestScoreVisible(false);
    EXPECT_FALSE(panel->IsBestScoreVisible());
}

TEST_F(ScorePanelTest, GoalProgressByGoalType) {
    // Each case adds 40 and takes 10, so a goal that counts points ends at 30, which shows that
    // losses lower the progress too. ScoreWithoutVehicle counts the same points only while the
    // controller has no vehicle; Flips and ScoreAlive take nothing from a plain score change.
    struct Case {
        GoalType type;
        bool withVehicle;
        float expected;
    } cases[] = {
        {GoalType::Score, false, 30}, {GoalType::Score, true, 30},         {GoalType::ScoreWithoutVehicle, false, 30},
        {GoalType::ScoreWithoutVehicle, true, 0}, {GoalType::Flips, false, 0}, {GoalType::ScoreAlive, false, 0},
    };
    for (const auto& c : cases) {
        Game* game = MakeGame(c.type);
        GameObject* car = c.withVehicle ? GameObject::Create("car") : nullptr;
        if (car) game->SetVehicle(car->AddComponent<Vehicle>());
        panel->AddScore(40, ScoreType::Regular);
        panel->AddScore(-10, ScoreType::Regular);
        EXPECT_FLOAT_EQ(game->GoalValue(), c.expected) << static_cast<int>(c.type);
        // The controller and its car go, and a frame runs, before the next MakeGame, so the panel
        // has a single live controller to ask.
        engine::World::Get().Destroy(&game->Owner());
        if (car) engine::World::Get().Destroy(car);
        Step();
    }
}

TEST_F(ScorePanelTest, DisabledPanelTakesNothingNotEvenGoalProgress) {
    Game* game = MakeGame(GoalType::Score);
    panel->AddScore(10, ScoreType::Regular);
    panel->SetIsDisabled(true);
    panel->AddScore(500, ScoreType::Regular);
    EXPECT_EQ(panel->Score(), 10);
    EXPECT_FLOAT_EQ(game->GoalValue(), 10);
}

class PowerBarTest : public enginetest::EngineTest {};

TEST_F(PowerBarTest, ValueSetsFillScaleAndColour) {
    GameObject* object = GameObject::Create("PowerBar");
    auto* image = object->AddComponent<engine::UiImage>();
    auto* bar = object->AddComponent<PowerBar>();
    // The written value is held to 0..1, and the rest follows from it: scale = 1 + value / 4 and
    // green = 0.25 + value / 2, so 0.5 gives 1.125 and 0.5. Red and blue stay put. NaN counts as
    // empty; it comes after 0.5 in the table, so a write that was merely ignored would show up as
    // a bar still half full.
    struct Case {
        float written, value, scale, green;
    } cases[] = {
        {1.7f, 1.0f, 1.25f, 0.75f},
        {-0.3f, 0.0f, 1.0f, 0.25f},
        {0.5f, 0.5f, 1.125f, 0.5f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f, 0.25f},
    };
    for (const auto& c : cases) {
        bar->SetValue(c.written);
        EXPECT_FLOAT_EQ(bar->Value(), c.value) << c.written;
        EXPECT_FLOAT_EQ(image->FillAmount, c.value);
        EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().x, c.scale);
        EXPECT_FLOAT_EQ(image->Tint.g, c.green);
        EXPECT_FLOAT_EQ(image->Tint.r, 0.75f);
        EXPECT_FLOAT_EQ(image->Tint.b, 0.25f);
    }
}

class CameraFollowTest : public enginetest::EngineTest {
protected:
    // The camera and the target share x and y at the start, so the distance is zero and 6 is the
    // size the tests measure from.
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* cameraObject = GameObject::Create("Camera");
        cameraObject->GetTransform().SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->Size = 6;
        follow = cameraObject->AddComponent<CameraFollow>();
        target = GameObject::Create("spine1");
        follow->SetTarget(target);
        follow->SetIsFollowTarget(true);
    }
    engine::Camera* camera = nullptr;
    CameraFollow* follow = nullptr;
    GameObject* target = nullptr;
};

TEST_F(CameraFollowTest, ViewWidensWithDistanceToTheTarget) {
    Step();
    EXPECT_FLOAT_EQ(follow->AimedOrtho(), 6.0f) << "a target on the camera keeps the size";
    EXPECT_FLOAT_EQ(camera->Size, 6.0f);
    // With time stopped the aim is still worked out, from 6 at no distance to 12 at ten units,
    // while the position and the real size wait. The two are separate values: AimedOrtho is the
    // goal, camera->Size what is shown.
    engine::Time::SetTimeScale(0);
    target->GetTransform().SetPosition({10, 0, 0});
    Step();
    EXPECT_FLOAT_EQ(follow->AimedOrtho(), 12.0f) << "ten units ahead aims at twice the size";
    EXPECT_EQ(follow->GetTransform().Position(), glm::vec3(0, 0, -10)) << "paused: the camera stands";
    EXPECT_FLOAT_EQ(camera->Size, 6.0f);
    engine::Time::SetTimeScale(1);
    Step(30);
    EXPECT_GT(follow->GetTransform().Position().x, 0.5f);
    EXPECT_EQ(follow->GetTransform().Position().z, -10.0f) << "z stays the camera's own";
    EXPECT_GT(camera->Size, 6.0f);
}

TEST_F(CameraFollowTest, ShakeFadesAndNeverJittersWhilePaused) {
    Step();
    follow->Shake(0.5f, 1.0f);
    engine::Time::SetTimeScale(0);
    const glm::vec3 before = follow->GetTransform().Position();
    Step(10);
    EXPECT_EQ(follow->GetTransform().Position(), before);
    EXPECT_FLOAT_EQ(follow->ShakeStrength(), 1.0f) << "a paused shake does not fade either";
    engine::Time::SetTimeScale(1);
    // 40 frames of 1/60 s are about 0.67 s; by then the strength has to be exactly zero, not just
    // small.
    Step(40);
    EXPECT_EQ(follow->ShakeStrength(), 0.0f);
}

TEST_F(CameraFollowTest, WithoutTargetNothingMoves) {
    follow->SetTarget(nullptr);
    follow->GetTransform().SetPosition({3, 4, -10});
    camera->Size = 9;
    Step(20);
    EXPECT_EQ(follow->GetTransform().Position(), glm::vec3(3, 4, -10));
    EXPECT_EQ(camera->Size, 9.0f);
    follow->SetPositionToTarget();
    EXPECT_EQ(follow->GetTransform().Position(), glm::vec3(3, 4, -10));
}

// The vignette lies along the screen's edges whatever its shape: its width follows the
// aspect against 16:9, and the whole grows with a scaler that widened the view.
TEST_F(CameraFollowTest, VignetteFitsTheScreen) {
    // The vignette starts at scale 2 by 3. On 4:3 the aspect is 0.75 of 16:9, so the width is 2 x
    // 0.75 = 1.5; with the scaler both sides then grow by 4/3, to 2 and 4.
    const struct {
        float viewportWidth;  // of the 16:9 window: 0.75 makes a 4:3 screen
        bool scaler;
        glm::vec2 baseScale;
    } cases[] = {
        {1.0f, false, {2.0f, 3.0f}},
        {0.75f, false, {1.5f, 3.0f}},
        {0.75f, true, {2.0f, 4.0f}},  // the scaler shows a third more height on 4:3
        {1.0f, true, {2.0f, 3.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewportWidth << (c.scaler ? " with scaler" : ""));
        GameObject* object = GameObject::Create("View");
        // The object is put together while inactive, so the scaler, the follower and the vignette
        // are all in place with their fields filled when it wakes.
        object->SetActive(false);
        auto* view = object->AddComponent<engine::Camera>();
        view->Size = 5;
        view->Depth = -1;
        view->Viewport = {0, 0, c.viewportWidth, 1};
        if (c.scaler) {
            auto* scaler = object->AddComponent<OrthoCameraScaler>();
            scaler->_standartWidth = 1920;
            scaler->_standartHeight = 1080;
        }
        // Here `camera` is the follower and hides the fixture's member of that name; the engine
        // camera of this case is `view`.
        auto* camera = object->AddComponent<CameraFollow>();
        GameObject* vignette = GameObject::Create("Vignette", object);
        vignette->GetTransform().SetLocalScale({2, 3, 1});
        camera->_vignette = vignette->AddComponent<engine::SpriteRenderer>();
        camera->SetTarget(target);
        object->SetActive(true);
        Step();
        const float aspect = view->Aspect();
        ASSERT_NEAR(aspect, 1.7777778f * c.viewportWidth, 0.01f);
        EXPECT_NEAR(vignette->GetTransform().LocalScale().x, c.baseScale.x, 1e-3f);
        EXPECT_NEAR(vignette->GetTransform().LocalScale().y, c.baseScale.y, 1e-3f);
        view->Size = 2 * camera->OriginOrtho();
        Step();
        EXPECT_NEAR(vignette->GetTransform().LocalScale().y, 2 * c.baseScale.y, 1e-3f) << "it grows with the view";
        engine::World::Get().Destroy(object);
        Step();
    }
}

class MotionTest : public enginetest::EngineTest {};

TEST_F(MotionTest, LookAtAimsBlendsAndStaysDefinedOnItsOwnPosition) {
    GameObject* eye = GameObject::Create("eye");
    GameObject* target = GameObject::Create("target");
    auto* look = eye->AddComponent<LookAt>();
    look->_target = target;
    target->GetTransform().SetPosition({0, 0, 5});
    // ProcessUpdate is called by hand, without a frame, so one call is one blend step. At the
    // default weight a single call aims fully.
    look->ProcessUpdate();
    EXPECT_NEAR(glm::dot(eye->GetTransform().Forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-5f);

    target->GetTransform().SetPosition({5, 0, 0});
    look->_weight = 0.5f;
    look->ProcessUpdate();
    const float firstAngle = std::acos(std::clamp(glm::dot(eye->GetTransform().Forward(), glm::vec3(1, 0, 0)), -1.f, 1.f));
    EXPECT_NEAR(firstAngle, glm::radians(45.0f), 1e-3f) << "half-way between the old and the aimed rotation";
    // Each call halves the angle left: 45 degrees, 22.5, 11.25 and so on, which after 20 calls is
    // far below the tolerance.
    for (int i = 0; i < 20; ++i) look->ProcessUpdate();
    EXPECT_NEAR(glm::dot(eye->GetTransform().Forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-4f);

    const glm::quat before = eye->GetTransform().Rotation();
    // A target on the eye gives a direction of zero length, which has no unit vector; the rotation
    // has to stay as it was, not turn into NaN.
    target->GetTransform().SetPosition(eye->GetTransform().Position());
    look->ProcessUpdate();
    const glm::quat after = eye->GetTransform().Rotation();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(std::isfinite(after[i]));
        EXPECT_NEAR(after[i], before[i], 1e-5f);
    }
    look->_weight = 0;
    target->GetTransform().SetPosition({0, 5, 0});
    look->ProcessUpdate();
    EXPECT_EQ(eye->GetTransform().Rotation(), before) << "zero weight does nothing";
}

TEST_F(MotionTest, LookAtBelowAnOrderWaitsForIt) {
    GameObject* rig = GameObject::Create("rig");
    GameObject* eye = GameObject::Create("eye", rig);
    GameObject* target = GameObject::Create("target");
    target->GetTransform().SetPosition({5, 0, 0});
    auto* look = eye->AddComponent<LookAt>();
    look->_target = target;
    auto* order = rig->AddComponent<LookAtOrder>();
    Step();
    EXPECT_TRUE(look->IsByOrder());
    EXPECT_NEAR(glm::dot(eye->GetTransform().Forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-4f) << "the order aims it";
    // The LookAt stays bound to its order even while that is disabled, so the moved target is
    // ignored and the old aim remains.
    order->SetEnabled(false);
    target->GetTransform().SetPosition({0, 5, 0});
    Step();
    EXPECT_NEAR(glm::dot(eye->GetTransform().Forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-4f) << "never aims on its own";
}

// The order drives the LookAts below its object; one on its own object is not its.
TEST_F(MotionTest, LookAtOrderDrivesOnlyTheObjectsBelowIt) {
    GameObject* rig = GameObject::Create("rig");
    GameObject* eye = GameObject::Create("eye", rig);
    GameObject* target = GameObject::Create("target");
    target->GetTransform().SetPosition({5, 0, 0});
    for (GameObject* object : {rig, eye}) object->AddComponent<LookAt>()->_target = target;
    rig->AddComponent<LookAtOrder>();
    // The rig's own LookAt stays idle: the order skips it, and it does not turn itself either. A
    // turned rig would also carry the eye, its child, along.
    const glm::vec3 rigForward = rig->GetTransform().Forward();
    Step();
    EXPECT_EQ(rig->GetTransform().Forward(), rigForward);
    EXPECT_NEAR(glm::dot(eye->GetTransform().Forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-4f);
}

TEST_F(MotionTest, RotatorSpinsAtItsSpeedAndStandsWhilePaused) {
    GameObject* object = GameObject::Create("saw");
    object->SetActive(false);
    auto* rotator = object->AddComponent<Rotator>();
    // Equal limits leave one possible speed, and they are set before the object wakes, because the
    // speed is already fixed by the time SetActive returns.
    rotator->_minSpeed = rotator->_maxSpeed = {0, 0, 90};
    object->SetActive(true);
    EXPECT_EQ(rotator->Speed(), glm::vec3(0, 0, 90));
    // 30 frames of 1/60 s at 90 degrees a second make 45 degrees.
    Step(30);
    EXPECT_NEAR(object->GetTransform().EulerAngles().z, 45.0f, 0.5f);
    engine::Time::SetTimeScale(0);
    const float z = object->GetTransform().EulerAngles().z;
    Step(30);
    EXPECT_EQ(object->GetTransform().EulerAngles().z, z);
}

}  // namespace

namespace {

TEST(EndScreenCoinsTest, RunTotalPaysThreePercentRoundedHalvesToEven) {
    // 17 x 0.03 = 0.51 pays 1; the halves go to the even neighbour, so 50 gives 1.5 and pays 2,
    // while 150 gives 4.5 and pays 4. The last value is what single precision yields: exactly 3
    // percent of kMax would be about 64424509.4, but floats of that size lie 4 apart.
    struct Case {
        std::int32_t score, coins;
    } cases[] = {{0, 0}, {17, 1}, {50, 2}, {100, 3}, {150, 4}, {kMax, 64424508}};
    for (const auto& c : cases) EXPECT_EQ(EndScreen::CoinsForScore(c.score), c.coins) << c.score;
}

}  // namespace
