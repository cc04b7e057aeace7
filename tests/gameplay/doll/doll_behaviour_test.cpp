// The behaviour springs: each behaviour holds its pose; switching stops what ran before.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "gameplay/physics/migration_coefficients.h"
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
        for (auto& [name, part] : doll->Parts())
            if (auto* joint = part->Joint()) templateSprings[name] = {joint->UseSpring(), joint->Spring()};
        Step(1);
        doll->ArrowEnd->SetActive(false);
        doll->StartSimulate(0.0f);
        doll->IsUseBehaviour = true;
        return doll;
    }
    static float Angle(Doll& doll, const char* part) { return doll.Part(part)->Joint()->Angle(); }
    /// Whether the part's joint has its template spring back (the switch and the values).
    ::testing::AssertionResult HasTemplateSpring(Doll& doll, const std::string& part) {
        const engine::HingeJoint* joint = doll.Part(part)->Joint();
        const auto& [use, spring] = templateSprings.at(part);
        if (joint->UseSpring() == use && joint->Spring().Spring == spring.Spring &&
            joint->Spring().Damper == spring.Damper && joint->Spring().TargetPosition == spring.TargetPosition)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << part << " has spring " << joint->Spring().Spring << "/"
                                             << joint->Spring().Damper << " at " << joint->Spring().TargetPosition;
    }
    std::map<std::string, std::pair<bool, engine::JointSpring>> templateSprings;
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
    // The curl's springs have no damper, so the joints swing about their targets; their
    // mean over the last second is where the spring holds them.
    const std::pair<const char*, float> targets[] = {
        {Doll::ArmLU, 25}, {Doll::ArmLL, 65},   {Doll::ArmRU, 35},  {Doll::ArmRL, 55},   {Doll::LegLU, 125},
        {Doll::LegLL, -95}, {Doll::LegRU, 115}, {Doll::LegRL, -105}, {Doll::FootL, 5},   {Doll::FootR, -5},
        {Doll::Spine2, -25}, {Doll::Spine3, -25}, {Doll::Head, -25}};
    std::map<std::string, float> sum;
    Physics(100);
    for (int i = 0; i < 50; ++i) {
        Physics(1);
        for (auto [part, target] : targets) sum[part] += Angle(*doll, part) / 50.0f;
    }
    for (auto [part, target] : targets) EXPECT_NEAR(sum[part], Reachable(*doll, part, target), 8.0f) << part;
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
    EXPECT_TRUE(HasTemplateSpring(*doll, Doll::Head)) << "the head keeps the template's spring";
    EXPECT_TRUE(HasTemplateSpring(*doll, Doll::FootL));
}

TEST_F(DollBehaviourTest, OnVehicleHoldsThePresentAngles) {
    Doll* doll = Floating();
    DollPose::Load("Poses/NoVehicle/2 Crouching").Set(*doll);
    Physics(1);
    doll->Part(Doll::Spine1)->Body()->SetKinematic(true);  // seated: the pelvis stays put
    doll->SetBehaviour(DollBehaviourType::OnVehicle);
    doll->IsUseBehaviour = false;
    // The table's 10 and 1 (30 and 3 for the spine), x SPRING, in newton-metres.
    EXPECT_FLOAT_EQ(doll->Part(Doll::ArmLU)->Joint()->Spring().Spring, MigrationCoefficients::ToNewtons(100.0f));
    EXPECT_FLOAT_EQ(doll->Part(Doll::ArmLU)->Joint()->Spring().Damper, MigrationCoefficients::ToNewtons(10.0f));
    EXPECT_FLOAT_EQ(doll->Part(Doll::Spine2)->Joint()->Spring().Spring, MigrationCoefficients::ToNewtons(300.0f));
    std::map<std::string, float> held;
    for (const char* part : {Doll::ArmLU, Doll::ArmLL, Doll::LegLU, Doll::LegLL, Doll::Spine2, Doll::Head})
        held[part] = Angle(*doll, part);
    // Knocked about, every joint comes back to the angle it was held at.
    for (const auto& [part, angle] : held) doll->Part(part)->Body()->SetAngularVelocity(6.0f);
    Physics(10);
    EXPECT_GT(std::abs(Angle(*doll, Doll::ArmLU) - held[Doll::ArmLU]), 3.0f) << "the knock moved the arm";
    Physics(100);
    for (const auto& [part, angle] : held) EXPECT_NEAR(Angle(*doll, part.c_str()), angle, 3.0f) << part;
}

TEST_F(DollBehaviourTest, SwitchingStopsTheSwingsAndRelaxRestoresTheTemplate) {
    Doll* doll = Floating();
    Physics(1);
    ASSERT_EQ(doll->Behaviour(), DollBehaviourType::Fly);
    DollPart* arm = doll->Part(Doll::ArmLU);
    doll->IsUseBehaviour = true;
    doll->SetBehaviour(DollBehaviourType::Defence);
    doll->IsUseBehaviour = false;
    Physics(30);  // past a swing's half second: the spring must not have moved on
    EXPECT_FLOAT_EQ(arm->Joint()->Spring().TargetPosition, 25.0f);
    EXPECT_FLOAT_EQ(arm->Joint()->Spring().Spring, MigrationCoefficients::ToNewtons(150.0f));
    doll->IsUseBehaviour = true;
    doll->SetBehaviour(DollBehaviourType::Relax);
    for (const auto& [name, spring] : templateSprings) EXPECT_TRUE(HasTemplateSpring(*doll, name));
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
    EXPECT_TRUE(HasTemplateSpring(*doll, Doll::LegLL));
}

}  // namespace
}  // namespace dolltest
