// The behaviour springs: each behaviour holds its pose; switching stops what ran before.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/gameplay/doll/doll_fixture.h"
#include "tests/support/log_capture.h"

namespace dolltest {
namespace {

class DollBehaviourTest : public DollTest {
protected:
    /// A doll floating in the air without gravity, launched but not thrown, so the only
    /// torques are the springs'. Behaviours are set by hand.
    Doll* Floating() {
        engine::PhysicsWorld::Get().SetGravity({0, 0});
        Doll* doll = MakeDoll("Simple", "1 Standing", {0, 50});
        Step(1);
        doll->ArrowEnd->SetActive(false);
        doll->StartSimulate(0.0f);
        doll->IsUseBehaviour = true;
        return doll;
    }
    static float Angle(Doll& doll, const char* part) { return doll.Part(part)->Joint()->Angle(); }
    /// The target clamped to the hinge's range, where the spring can bring the joint.
    static float Reachable(Doll& doll, const char* part, float target) {
        const auto& limits = doll.Part(part)->Joint()->Limits();
        return std::clamp(target, limits.Min, limits.Max);
    }
};

// A floating doll far from any ground picks Fly by itself; the other behaviours are set
// by hand with IsUseBehaviour cleared afterwards, so the doll's own pick leaves them be.

TEST_F(DollBehaviourTest, DefenceCurlsUp) {
    Doll* doll = Floating();
    doll->SetBehaviour(DollBehaviourType::Defence);
    doll->IsUseBehaviour = false;  // keep it while the doll floats
    Physics(100);
    const std::pair<const char*, float> targets[] = {
        {Doll::ArmLU, 25}, {Doll::ArmLL, 65},   {Doll::ArmRU, 35},  {Doll::ArmRL, 55},   {Doll::LegLU, 125},
        {Doll::LegLL, -95}, {Doll::LegRU, 115}, {Doll::LegRL, -105}, {Doll::FootL, 5},   {Doll::FootR, -5},
        {Doll::Spine2, -25}, {Doll::Spine3, -25}, {Doll::Head, -25}};
    for (auto [part, target] : targets)
        EXPECT_NEAR(Angle(*doll, part), Reachable(*doll, part, target), 8.0f) << part;
}

TEST_F(DollBehaviourTest, FlySwingsArmsAndLegsInOppositePhase) {
    Doll* doll = Floating();
    Physics(1);
    ASSERT_EQ(doll->Behaviour(), DollBehaviourType::Fly);
    // The springs are damped well past critical, so a half-second swing ends short of
    // its target; each limb still goes most of the way, the left and right in turn.
    Physics(23);
    EXPECT_GT(Angle(*doll, Doll::ArmLU), 75.0f);
    EXPECT_LT(Angle(*doll, Doll::ArmRU), -20.0f);
    EXPECT_GT(Angle(*doll, Doll::LegRU), 60.0f);
    EXPECT_LT(Angle(*doll, Doll::LegLU), -15.0f);
    Physics(25);
    EXPECT_LT(Angle(*doll, Doll::ArmLU), -10.0f);
    EXPECT_GT(Angle(*doll, Doll::ArmRU), 70.0f);
    EXPECT_GT(Angle(*doll, Doll::LegLU), 55.0f);
    EXPECT_NEAR(Angle(*doll, Doll::Spine2), -10.0f, 3.0f);
    EXPECT_FALSE(doll->Part(Doll::Head)->Joint()->UseSpring()) << "the head keeps the template's spring";
}

TEST_F(DollBehaviourTest, OnVehicleHoldsThePresentAngles) {
    Doll* doll = MakeDoll("Simple", "2 Crouching", {0, 50});
    Step(1);
    doll->ArrowEnd->SetActive(false);
    doll->StartSimulate(0.0f);
    doll->Part(Doll::Spine1)->Body()->SetKinematic(true);  // seated: the pelvis stays put
    std::map<std::string, float> before;
    for (const char* part : {Doll::ArmLU, Doll::ArmLL, Doll::LegLU, Doll::LegLL, Doll::Spine2, Doll::Head})
        before[part] = Angle(*doll, part);
    doll->SetBehaviour(DollBehaviourType::OnVehicle);
    doll->IsUseBehaviour = false;
    EXPECT_FLOAT_EQ(doll->Part(Doll::ArmLU)->Joint()->Spring().Spring, 100.0f);
    EXPECT_FLOAT_EQ(doll->Part(Doll::ArmLU)->Joint()->Spring().Damper, 10.0f);
    EXPECT_FLOAT_EQ(doll->Part(Doll::Spine2)->Joint()->Spring().Spring, 300.0f);
    Physics(100);
    for (const auto& [part, angle] : before) EXPECT_NEAR(Angle(*doll, part.c_str()), angle, 6.0f) << part;
}

TEST_F(DollBehaviourTest, SwitchingStopsTheSwingsAndRelaxRestoresTheTemplate) {
    Doll* doll = Floating();
    Physics(1);
    ASSERT_EQ(doll->Behaviour(), DollBehaviourType::Fly);
    DollPart* arm = doll->Part(Doll::ArmLU);
    const bool templateUse = false;
    doll->IsUseBehaviour = true;
    doll->SetBehaviour(DollBehaviourType::Defence);
    doll->IsUseBehaviour = false;
    Physics(30);  // past a swing's half second: the spring must not have moved on
    EXPECT_FLOAT_EQ(arm->Joint()->Spring().TargetPosition, 25.0f);
    EXPECT_FLOAT_EQ(arm->Joint()->Spring().Spring, 150.0f);
    doll->IsUseBehaviour = true;
    doll->SetBehaviour(DollBehaviourType::Relax);
    EXPECT_EQ(arm->Joint()->UseSpring(), templateUse);
    EXPECT_FLOAT_EQ(arm->Joint()->Spring().Spring, 0.0f);
}

TEST_F(DollBehaviourTest, TornArmIgnoresBehavioursWhileItsTwinSwings) {
    Doll* doll = Floating();
    engine::World::Destroy(doll->Part(Doll::ArmLU)->Joint());
    Physics(2);
    ASSERT_TRUE(doll->Part(Doll::ArmLU)->IsTeared());
    EXPECT_EQ(doll->Part(Doll::ArmLU)->Joint(), nullptr);
    Physics(23);
    EXPECT_LT(Angle(*doll, Doll::ArmRU), -20.0f);
    Physics(25);
    EXPECT_GT(Angle(*doll, Doll::ArmRU), 70.0f);
}

TEST_F(DollBehaviourTest, BehavioursSwitchedOffStayRelaxed) {
    Doll* doll = Floating();
    doll->IsUseBehaviour = false;
    Physics(10);
    EXPECT_EQ(doll->Behaviour(), DollBehaviourType::Relax);
    doll->SetBehaviour(DollBehaviourType::Fly);
    EXPECT_EQ(doll->Behaviour(), DollBehaviourType::Relax);
}

TEST_F(DollBehaviourTest, MismatchedSpringListsChangeNothing) {
    Doll* doll = Floating();
    doll->IsUseBehaviour = false;
    DollPart* leg = doll->Part(Doll::LegLL);
    enginetest::LogCapture log;
    leg->SetSpring({engine::JointSpring{10, 1, 0}, engine::JointSpring{10, 1, 30}}, {0.5f});
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Springs count not equals durations count!"), 1);
    EXPECT_FALSE(leg->Joint()->UseSpring());
}

}  // namespace
}  // namespace dolltest
