// The doll with the real physics: its parts, rest and movement, air time, flips, breaks,
// tears, the vehicle holders and the scoring.

#include <gtest/gtest.h>

#include "app/app.h"
#include "foundation/custom_level/custom_level.h"
#include "engine/core/world.h"
#include "engine/physics/fixed_joint.h"
#include "foundation/goals/goal.h"
#include "foundation/preferences/device_data.h"
#include "engine/core/time.h"
#include "gameplay/vehicle/vehicle_part.h"
#include "tests/gameplay/doll/doll_fixture.h"

namespace dolltest {
namespace {

// Runs whole dolls through the physics and checks what they detect, score and report. The tests
// place floors, walls or a seat, start the doll, advance it with Physics or Step, and compare its
// counters with the score panel, the run's goal or the events it raised. Order matters throughout:
// the run is made before the doll where scores are read, and a seat must be there before the
// launch for the holders to catch it. Tests that loop over several dolls or cases reset or destroy
// what the last round left behind. The names below stand in order of rising price, which the first
// test relies on.
const char* const kDolls[] = {"Simple", "Big",    "Zombie",    "Big Zombie", "Spider",
                              "Iron",   "Bat",    "Speedster", "Deadpull",   "BlackDeath"};

class DollTestCase : public DollTest {
protected:
    /// Counts the doll's events.
    struct EventLog {
        int moveStart = 0, moveEnd = 0, breakHolders = 0;
        // The counters cannot show how the events interleave, so the sequence is kept as well.
        std::vector<std::string> order;
        // Declared last and so destroyed first, before the counters and the list that the
        // callbacks write to.
        std::vector<engine::Subscription> tokens;
    };
    static std::unique_ptr<EventLog> Listen(Doll& doll) {
        auto log = std::make_unique<EventLog>();
        // The callbacks capture the heap address, which stays the same when the unique_ptr is
        // returned.
        auto* raw = log.get();
        log->tokens.push_back(doll.MoveStart.Add([raw] {
            ++raw->moveStart;
            raw->order.push_back("start");
        }));
        log->tokens.push_back(doll.MoveEnd.Add([raw] {
            ++raw->moveEnd;
            raw->order.push_back("end");
        }));
        log->tokens.push_back(doll.BreakHolders.Add([raw] { ++raw->breakHolders; }));
        return log;
    }

    /// The whole doll moves with `velocity` and turns rigidly about spine1 at `spin`.
    static void Throw(Doll& doll, glm::vec2 velocity, float spin = 0.0f) {
        const glm::vec2 center = doll.Part(Doll::Spine1)->Body()->WorldCenterOfMass();
        for (auto& [name, part] : doll.Parts()) {
            // For a rigid turn each part needs the velocity of its own place on the circle, spin
            // times r turned by 90 degrees: spin 2 at r = (1, 0) adds (0, 2), so a positive spin
            // is counterclockwise. With the angular velocity alone the parts would turn on the
            // spot and strain their joints.
            const glm::vec2 r = part->Body()->WorldCenterOfMass() - center;
            part->Body()->SetVelocity(velocity + spin * glm::vec2(-r.y, r.x));
            part->Body()->SetAngularVelocity(spin);
        }
    }

    /// Lifts every part by `height` at rest, as if picked up.
    static void Lift(Doll& doll, float height) {
        for (auto& [name, part] : doll.Parts()) {
            engine::Transform& t = part->GetTransform();
            // The same offset goes to all parts, so their relative positions, and with them the
            // joints, stay as they were. The velocities are cleared so that the new fall starts
            // from rest.
            t.SetPosition(t.Position() + glm::vec3(0, height, 0));
            part->Body()->SetVelocity({0, 0});
            part->Body()->SetAngularVelocity(0);
        }
    }

    /// A cart under the doll's seat: a heavy box with a VehiclePart. It lies on a layer
    /// that the parts pass through, so only the holder joint ties the two together.
    static engine::GameObject* Seat(glm::vec2 center) {
        // The setting belongs to the physics world and covers the whole pair of layers, so it also
        // holds for further seats.
        engine::PhysicsWorld::Get().IgnoreLayerCollision(Doll::PartsLayer, 9);
        auto* go = engine::GameObject::Create("seat");
        go->SetLayer(9);
        go->GetTransform().SetPosition({center, 0});
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetMass(60);
        // Kinematic, so gravity and the doll's weight do not move the seat. A test that needs it
        // to hang or fall switches this off.
        body->SetKinematic(true);
        go->AddComponent<engine::BoxCollider>()->SetSize({1.2f, 0.3f});
        go->AddComponent<VehiclePart>();
        return go;
    }
};

TEST_F(DollTestCase, EveryDollHasItsFourteenPartsAndItsKit) {
    const std::map<std::string, std::string> classes = {
        {"head", "Head"},  {"spine1", "Spine"}, {"spine2", "Spine"}, {"spine3", "Spine"}, {"armLU", "Arm"},
        {"armLL", "Arm"},  {"armRU", "Arm"},    {"armRL", "Arm"},    {"legLU", "Leg"},    {"legLL", "Leg"},
        {"legRU", "Leg"},  {"legRL", "Leg"},    {"footL", "Leg"},    {"footR", "Leg"}};
    // Starts below zero so that a first doll with a price of 0 still counts as a rise.
    std::int32_t lastPrice = -1;
    for (const char* name : kDolls) {
        // Each doll gets a cleared engine, so nothing of the one before it is in the scene.
        ResetEngine();
        Doll* doll = MakeDoll(name, "");
        ASSERT_NE(doll, nullptr) << name;
        EXPECT_EQ(doll->Name(), name);
        EXPECT_EQ(doll->Owner().Name(), "Doll");
        EXPECT_GT(doll->Price(), lastPrice) << name << ": prices rise along the catalogue";
        lastPrice = doll->Price();
        // A size of 14 together with the fourteen names found below proves that there are no other
        // parts.
        ASSERT_EQ(doll->Parts().size(), 14u) << name;
        for (const auto& [part, desc] : classes) {
            DollPart* p = doll->Part(part);
            ASSERT_NE(p, nullptr) << name << " " << part;
            EXPECT_EQ(p->Desc(), desc) << name << " " << part;
            // The template nests spine2 under spine1, but in the finished doll the parts hang
            // directly under its owner.
            EXPECT_EQ(p->Owner().Parent(), &doll->Owner()) << name << " " << part << ": parts are siblings";
            ASSERT_TRUE(p->_bone) << name << " " << part;
            EXPECT_FALSE(p->_bone->Owner().ActiveSelf()) << name << " " << part << ": bone hidden";
            EXPECT_TRUE(p->_bodyHit && p->_boneBreak) << name << " " << part;
            // spine1 is the root of the joint chain: it has no joint of its own, and the other
            // thirteen parts must have one.
            EXPECT_EQ(p->Joint() == nullptr, part == "spine1") << name << " " << part;
        }
        EXPECT_EQ(doll->TransformToFollow(), &doll->Part("spine1")->Owner());
        EXPECT_TRUE(doll->ArrowStart && doll->ArrowEnd) << name;
        EXPECT_GE(doll->Holders.size(), 4u) << name;
        EXPECT_TRUE(doll->ScreamSound && doll->OuchSound) << name;
        EXPECT_FALSE(doll->TearBloodTemplate.empty()) << name;
        EXPECT_TRUE(engine::Assets::Exists("DollIcons/" + std::string(name) + ".png")) << name;
    }
}

TEST_F(DollTestCase, RestAndMovementOnSpine1) {
    Floor({0, -5}, {60, 10});
    Doll* doll = MakeDoll();
    auto log = Listen(*doll);
    // Started without speed, the doll reports the end of movement first. That is why "end" stands
    // at the even places of the order checked below and "start" at the odd ones.
    LaunchInPlace(*doll);
    Physics(1);
    EXPECT_EQ(log->moveEnd, 1) << "a launch that starts slow ends moving at once";
    EXPECT_EQ(log->moveStart, 0);
    Throw(*doll, {6.0f, 2.0f});
    Physics(2);
    EXPECT_EQ(log->moveStart, 1);
    Physics(400);
    // It may rock across the threshold while it settles; each change fires once, in turn.
    ASSERT_GE(log->order.size(), 3u);
    for (size_t i = 0; i < log->order.size(); ++i) EXPECT_EQ(log->order[i], i % 2 == 0 ? "end" : "start") << i;
    EXPECT_EQ(log->order.back(), "end");
    // The next 100 steps, 2 s, must add nothing to this count; a doll that still trembled around
    // the threshold would.
    const size_t settled = log->order.size();
    Physics(100);
    EXPECT_EQ(log->order.size(), settled) << "at rest no more events";
    // The physics speed is converted first, because RestSpeed is in the rules' unit.
    EXPECT_LT(glm::length(Body(*doll, "spine1")->Velocity()) * MigrationCoefficients::SPEED, Doll::RestSpeed);
}

TEST_F(DollTestCase, AirTimeScoresEveryHalfSecond) {
    ScorePanel* panel = MakeGame();
    // The floor is 10 thick and centred at -105, so its top lies at -100 and the doll stays in the
    // air for all 78 steps.
    Floor({0, -105}, {60, 10});
    Doll* doll = MakeDoll();
    LaunchInPlace(*doll);
    // Falling from 100 m: marks at 0.52 s, 1.04 s and 1.56 s of the fall.
    const std::pair<int, std::int32_t> marks[] = {{25, 0}, {1, 100}, {26, 300}, {26, 600}};
    for (auto [steps, total] : marks) {
        Physics(steps);
        EXPECT_EQ(panel->Scores().at(ScoreType::Air), total) << "after " << steps;
    }
    EXPECT_NEAR(doll->TotalAirTime(), 1.56f, 0.03f);
    EXPECT_EQ(Doll::AirDescription(0), "air");
    EXPECT_EQ(Doll::AirDescription(1), "air x2");
    EXPECT_EQ(Doll::AirDescription(2), "air x3");
}

TEST_F(DollTestCase, AirCountRestartsAtTheNextTakeOff) {
    ScorePanel* panel = MakeGame();
    Floor({0, -5}, {60, 10});
    Doll* doll = MakeDoll();
    LaunchInPlace(*doll);
    for (int fall = 0; fall < 2; ++fall) {
        // A fall of about 0.8 s: one mark each time, 100 again rather than 200.
        for (int i = 0; i < 100 && !doll->IsGrounded(); ++i) Physics(1);
        ASSERT_TRUE(doll->IsGrounded());
        Physics(30);
        // A fall of 3 m lasts about 0.78 s, past the mark at 0.52 s and short of the one at 1.04
        // s. The 50 steps that follow are 1 s, enough to land.
        Lift(*doll, 3.0f);
        Physics(50);
        EXPECT_EQ(panel->Scores().at(ScoreType::Air), 100 * (fall + 1)) << fall;
    }
}

TEST_F(DollTestCase, FlipsCountEitherWayAndScoreRising) {
    ScorePanel* panel = MakeGame();
    // With the floor 200 m down, the doll does not land during the spins.
    Floor({0, -205}, {60, 10});
    Doll* doll = MakeDoll();
    Step(1);
    doll->ArrowEnd->SetActive(false);
    doll->IsUseBehaviour = false;
    doll->StartSimulate(0.0f);
    Throw(*doll, {0, 0}, -20.0f);
    // At 20 rad/s one turn takes about 0.31 s, or 16 steps, so 100 steps leave ample room for two.
    // Stopping at the second flip keeps a third from changing the score.
    for (int i = 0; i < 100 && doll->TotalFlipCount() < 2; ++i) Physics(1);
    EXPECT_EQ(doll->TotalFlipCount(), 2);
    EXPECT_EQ(panel->Scores().at(ScoreType::Flip), 200 + 400);
    EXPECT_EQ(Doll::FlipDescription(0), "flip");
    EXPECT_EQ(Doll::FlipDescription(1), "flip x2");

    // With the belly torn off, no more flips count.
    engine::World::Destroy(doll->Part(Doll::Spine2)->Joint());
    Physics(2);
    ASSERT_EQ(doll->TearedParts(), (std::vector<std::string>{"spine2"}));
    Throw(*doll, {0, 0}, 20.0f);
    // Forty steps at 20 rad/s come to 16 rad, about two and a half turns. An intact doll would
    // have counted more flips here, so the unchanged 2 has meaning.
    Physics(40);
    EXPECT_EQ(doll->TotalFlipCount(), 2);
}

TEST_F(DollTestCase, DropFromAHeightBreaksABone) {
    ScorePanel* panel = MakeGame();
    Floor({0, -5}, {60, 10});
    Doll* doll = MakeDoll("Simple", "3 Diving", {0, 22});
    LaunchInPlace(*doll);
    // A fall of 22 m takes about 2.1 s, and 200 steps are 4 s, so the landing and the tumble after
    // it are both covered.
    Physics(200);
    EXPECT_GE(doll->TotalBoneBreaksCount(), 1);
    EXPECT_FALSE(doll->BrokenBones().empty());
    EXPECT_GT(panel->Scores().at(ScoreType::BoneBreak), 0);
    EXPECT_GT(panel->Scores().at(ScoreType::Regular), 0);
}

TEST_F(DollTestCase, BoneBreaksScoreMoreEachTime) {
    ScorePanel* panel = MakeGame();
    Doll* doll = MakeDoll();
    Step(1);
    doll->StartSimulate(0.0f);
    DollPart* leg = doll->Part(Doll::LegRU);
    leg->Damage(150, {}, 1.0f);
    leg->Damage(150, {}, 1.0f);
    EXPECT_EQ(doll->BrokenBones().at("legRU"), 2);
    // The first break scores its damage twice and the second three times: 300 + 450 = 750. The
    // Regular score beside it takes the plain damage, 150 + 150.
    EXPECT_EQ(panel->Scores().at(ScoreType::BoneBreak), 150 * 2 + 150 * 3);
    EXPECT_EQ(panel->Scores().at(ScoreType::Regular), 300);
    EXPECT_TRUE(doll->IsAlive());
    // Two broken legs leave the doll alive; one broken head ends it.
    doll->Part(Doll::Head)->Damage(120, {}, 1.0f);
    EXPECT_FALSE(doll->IsAlive());
}

TEST_F(DollTestCase, TornLimbsScoreDismemberedRising) {
    ScorePanel* panel = MakeGame();
    Doll* doll = MakeDoll();
    Step(1);
    doll->StartSimulate(0.0f);
    engine::World::Destroy(doll->Part(Doll::ArmLL)->Joint());
    // One step for each tear, so the doll meets them one after the other and the second is worth
    // 75 more than the first.
    Physics(1);
    EXPECT_EQ(panel->Scores().at(ScoreType::Dismembered), 375);
    engine::World::Destroy(doll->Part(Doll::FootR)->Joint());
    Physics(1);
    EXPECT_EQ(panel->Scores().at(ScoreType::Dismembered), 375 + 450);
    EXPECT_EQ(doll->TearedParts(), (std::vector<std::string>{"armLL", "footR"}));
}

TEST_F(DollTestCase, FullPowerIntoAWallTearsALimb) {
    ScorePanel* panel = MakeGame();
    Floor({0, -5}, {60, 10});
    // One unit wide and centred at x = 4, so the near face stands at 3.5, in the way of a doll
    // launched towards positive x.
    Floor({4.0f, 5}, {1, 10}, "wall");
    Doll* doll = MakeDoll();
    Step(1);
    doll->StartSimulate(1.0f);
    Physics(150);
    ASSERT_FALSE(doll->TearedParts().empty());
    // 375 is the score of a first tear, so it is the least that one lost limb can bring; further
    // tears add to it.
    EXPECT_GE(panel->Scores().at(ScoreType::Dismembered), 375);
}

TEST_F(DollTestCase, GentleLaunchOnFlatGroundBreaksNothing) {
    Floor({0, -5}, {200, 10});
    for (const char* name : kDolls) {
        ResetEngine();
        // The physics world is cleared as well as the engine, so the floor has to be built again
        // for each doll.
        engine::PhysicsWorld::Get().Reset();
        Floor({0, -5}, {200, 10});
        Doll* doll = MakeDoll(name);
        Step(1);
        // A tenth of the launch power. Over the next 6 s not one doll may break a bone or lose a
        // part.
        doll->StartSimulate(0.1f);
        Physics(300);
        EXPECT_EQ(doll->TotalBoneBreaksCount(), 0) << name;
        EXPECT_TRUE(doll->TearedParts().empty()) << name << " lost " << (doll->TearedParts().empty() ? "" : doll->TearedParts()[0]);
    }
}

TEST_F(DollTestCase, EveryDollComesToRestAfterAFullLaunch) {
    // No jitter, no endless flopping or spinning, nothing sinks through the floor.
    for (const char* name : kDolls) {
        ResetEngine();
        engine::PhysicsWorld::Get().Reset();
        // Wide enough, 300 to either side, for a full-power launch to end on the floor.
        Floor({0, -5}, {600, 10});
        Doll* doll = MakeDoll(name);
        auto log = Listen(*doll);
        Step(1);
        doll->StartSimulate(1.0f);
        // Eight seconds to come to rest. The 100 steps after that must raise no further event.
        Physics(400);
        ASSERT_FALSE(log->order.empty()) << name;
        EXPECT_EQ(log->order.back(), "end") << name;
        const size_t settled = log->order.size();
        Physics(100);
        EXPECT_EQ(log->order.size(), settled) << name << " moves again after 8 s";
        for (const auto& [part, p] : doll->Parts()) {
            // The floor's top is at 0. A body may dip 0.05 below it before it counts as sunk.
            EXPECT_GT(p->Body()->Position().y, -0.05f) << name << " " << part << " sank into the floor";
            // A torn-off limb may still roll away slowly on its own.
            if (!p->IsTeared()) EXPECT_LT(std::abs(p->Body()->AngularVelocity()), 1.0f) << name << " " << part;
        }
    }
}

TEST_F(DollTestCase, LaunchInTheFrameOfThePose) {
    // The pose moves the parts; the launch in the same frame must find them there.
    Floor({0, -5}, {60, 10});
    Doll* doll = MakeDoll("Simple", "", {0, 0});
    Step(2);
    // No step runs between setting the pose and the launch. If the new positions reached the
    // physics only with the next step, the arrow would miss the doll.
    DollPose::Load("Poses/NoVehicle/1 Standing").Set(*doll);
    doll->StartSimulate(1.0f);
    EXPECT_FALSE(doll->ArrowEnd->ActiveSelf()) << "the arrow met the doll and was used up";
    Physics(1);
    EXPECT_GT(Body(*doll, "spine1")->Velocity().x, 10.0f);
}

// A slow-motion moment drops the time scale to 0.2 and eases it back to 1 over about
// a second; with the device's setting off, or for a doll that takes none, it stays 1.
TEST_F(DollTestCase, SlowMotionDipsAndEasesBackUnlessSwitchedOff) {
    struct Case {
        bool settingOn, dollUses;
        bool dips;
    };
    for (Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        // The time scale is global, so each case starts from a known value.
        engine::Time::SetTimeScale(1);
        auto device = std::make_unique<DeviceData>();
        device->SlowMo.SetValue(c.settingOn);
        DeviceData::Install(std::move(device));
        Doll* doll = MakeDoll();
        doll->IsUseSlowMo = c.dollUses;
        doll->SlowMo();
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), c.dips ? 0.2f : 1.0f) << c.settingOn << c.dollUses;
        // Half a second at a scale of 0.2 is 0.1 s of slowed time, half of the delay, so the scale
        // must not have moved yet.
        Step(30);  // half a second of real time: its delay of 0.2 s runs in slowed time
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), c.dips ? 0.2f : 1.0f);
        if (c.dips) {
            // Now 66 frames, or 1.1 s, have passed. The delay of 0.2 slowed seconds used up the
            // first second, so the easing has just begun.
            Step(36);
            EXPECT_GT(engine::Time::TimeScale(), 0.2f) << "easing back";
            EXPECT_LT(engine::Time::TimeScale(), 1.0f);
        }
        Step(60 * 5);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f) << "eased back";
        engine::World::Destroy(&doll->Owner());
        Step(1);
    }
    // The device data and the time scale outlive the test, so both are put back for the next one.
    DeviceData::Install(nullptr);
    engine::Time::SetTimeScale(1);
}

TEST_F(DollTestCase, HeadBreakLetsGoButLeavesOnlyAwayFromTheVehicle) {
    Doll* doll = MakeDoll();
    const glm::vec3 seatAt = doll->Part(Doll::Spine1)->GetTransform().Position() - glm::vec3(0, 0.28f, 0);
    // The seat has to be under the doll before StartSimulate, which is where the holders take hold
    // of it.
    engine::GameObject* seat = Seat({seatAt.x, seatAt.y});
    auto log = Listen(*doll);
    Step(1);
    doll->ArrowEnd->SetActive(false);
    doll->IsUseSlowMo = false;  // a head break would slow the steps down
    doll->StartSimulate(0.0f);
    ASSERT_TRUE(doll->IsHoldVehicle());
    // A broken head releases the holders at once, but BreakHolders is raised later, when the
    // vehicle is far enough from spine1. Hence the two stages: letting go is checked first, and
    // leaving after the seat has moved to x = 40.
    doll->Part(Doll::Head)->Damage(150, {}, 1.0f);
    Physics(3);
    EXPECT_FALSE(doll->IsHoldVehicle());
    EXPECT_EQ(log->breakHolders, 0) << "the seat is still within 2.4 of spine1";
    seat->GetTransform().SetPosition({40, seatAt.y, 0});
    Physics(3);
    EXPECT_EQ(log->breakHolders, 1);
}

TEST_F(DollTestCase, APieceBrokenOffTheVehicleLetsGoOfTheRider) {
    Doll* doll = MakeDoll();
    const glm::vec3 seatAt = doll->Part(Doll::Spine1)->GetTransform().Position() - glm::vec3(0, 0.28f, 0);
    engine::GameObject* seat = Seat({seatAt.x, seatAt.y});
    // The seat must be able to fall, or its mount would carry no load. The frame stays kinematic
    // and holds it up.
    seat->GetComponent<engine::Rigidbody>()->SetKinematic(false);
    // The seat hangs from a frame by a weak joint; the frame is part of the vehicle too.
    engine::GameObject* frame = Seat({seatAt.x + 3.0f, seatAt.y});
    auto* mount = seat->AddComponent<engine::FixedJoint>();
    mount->SetConnectedBody(frame->GetComponent<engine::Rigidbody>());
    LaunchInPlace(*doll);
    // One joint proves that the doll caught the seat. Without it the later checks would pass for a
    // doll that never held on.
    ASSERT_EQ(doll->HoldersJoints().size(), 1u);
    Physics(3);
    EXPECT_TRUE(doll->CheckHolders()) << "held while the seat is on the vehicle";
    // The mount carries a 60 kg seat, roughly 590 N, so a limit of 1 N breaks it within the next
    // steps.
    mount->SetBreakForce(1.0f);
    Physics(3);
    ASSERT_TRUE(seat->GetComponent<VehiclePart>()->IsBroken());
    // A frame is stepped after the physics and before the holders are asked again.
    Step(1);
    EXPECT_FALSE(doll->CheckHolders()) << "the broken-off seat lets go";
    EXPECT_FALSE(doll->IsHoldVehicle());
}

TEST_F(DollTestCase, HolderOnStaticGeometryMakesNoJoint) {
    Floor({0, -5}, {60, 10});
    Doll* doll = MakeDoll();
    Step(1);
    // The holders do reach something here, but joining needs a rigid body on the other side.
    doll->StartSimulate(0.0f);
    EXPECT_TRUE(doll->HoldersJoints().empty()) << "the feet stand on the floor, which has no body";
    EXPECT_FALSE(doll->IsHoldVehicle());
}

// The doll raises the run's goal only for a goal of the kind it did: air time while
// off the ground, flips, a broken bone (of the goal's region when it names one) and the
// top speed of the flight.
TEST_F(DollTestCase, DollRaisesOnlyTheGoalOfWhatItDid) {
    // What is done to the doll in a case. It is kept apart from the goal's type so that an act can
    // be paired with a goal that it must not raise.
    enum class Act { Fall, Spin, BreakLeg, BreakHead };
    struct Case {
        const char* name;
        GoalType type;
        // The regions are the names that the parts give as Desc, so "Leg" covers legRU. Null
        // stands for a goal without a region.
        const char* region;
        Act act;
        float expected;  // negative: what the doll counted itself (air time, flips, top speed)
    } cases[] = {
        {"air while falling", GoalType::Air, nullptr, Act::Fall, -1},
        {"a fall is no flip", GoalType::Flips, nullptr, Act::Fall, 0},
        {"two flips", GoalType::Flips, nullptr, Act::Spin, -1},
        {"top speed of the fall", GoalType::Velocity, nullptr, Act::Fall, -1},
        {"any bone", GoalType::Bones, nullptr, Act::BreakLeg, 1},
        {"a leg is no head", GoalType::Bones, "Head", Act::BreakLeg, 0},
        {"the head", GoalType::Bones, "Head", Act::BreakHead, 1},
        {"a leg", GoalType::Bones, "Leg", Act::BreakLeg, 1},
        {"a bone is no air", GoalType::Air, nullptr, Act::BreakLeg, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        engine::PhysicsWorld::Get().Reset();
        MakeGame();
        game->SetGoal(Goal(110, c.type, 100000, false,
                           c.region ? std::optional<std::string>(c.region) : std::nullopt));
        // Starts from a known 0, which the cases that expect no change rely on.
        game->SetGoalValue(0);
        Floor({0, -205}, {60, 10});
        Doll* doll = MakeDoll();
        Step(1);
        // The arrow and the doll's own behaviour are switched off, so the act below is what can
        // raise the goal.
        doll->ArrowEnd->SetActive(false);
        doll->IsUseBehaviour = false;
        doll->StartSimulate(0.0f);
        float counted = 0;
        switch (c.act) {
            case Act::Fall:
                Physics(60);
                // For a velocity goal the doll's top speed is the figure to compare. In the other
                // falls the air time shows that the doll really fell, even where the goal must
                // stay at 0.
                counted = c.type == GoalType::Velocity ? static_cast<float>(doll->MaxSpeed()) : doll->TotalAirTime();
                ASSERT_GT(counted, 0.5f);
                break;
            case Act::Spin:
                Throw(*doll, {0, 0}, -20.0f);
                // Stops at the second flip, so the goal is compared while the count stands at
                // exactly 2.
                for (int i = 0; i < 100 && doll->TotalFlipCount() < 2; ++i) Physics(1);
                counted = static_cast<float>(doll->TotalFlipCount());
                ASSERT_EQ(counted, 2.0f);
                break;
            case Act::BreakLeg:
                doll->Part(Doll::LegRU)->Damage(150, {}, 1.0f);
                ASSERT_EQ(doll->TotalBoneBreaksCount(), 1);
                break;
            case Act::BreakHead:
                doll->Part(Doll::Head)->Damage(150, {}, 1.0f);
                ASSERT_EQ(doll->TotalBoneBreaksCount(), 1);
                break;
        }
        // A negative expectation means comparing with the doll's own count. The bone cases leave
        // counted at 0 and so name their value outright.
        EXPECT_NEAR(game->GoalValue(), c.expected < 0 ? counted : c.expected, 1e-4f);
    }
}

TEST_F(DollTestCase, TopSpeedCountsOnBuiltInLevelsOnly) {
    struct Case {
        bool custom;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        ResetEngine();
        engine::PhysicsWorld::Get().Reset();
        // The run takes the level it is asked for when it is made.
        if (c.custom) App::CustomLevel = std::make_shared<CustomLevel>("Mine");
        MakeGame();
        game->SetGoal(Goal(110, GoalType::Velocity, 100, false));
        // No floor is built here, so the doll falls freely for the whole 0.6 s.
        Doll* doll = MakeDoll("Simple", "1 Standing", {0, 100});
        LaunchInPlace(*doll);
        Physics(30);
        // Cleared before the checks, so the custom level cannot leak into the next case or test.
        App::CustomLevel.reset();
        if (c.custom) {
            EXPECT_EQ(doll->MaxSpeed(), 0);
            EXPECT_FLOAT_EQ(game->GoalValue(), 0.0f);
        } else {
            // Under 0.6 s of free fall (the swinging limbs pull the pelvis about): at most
            // 5.9 m/s, 23.5 in the rules' unit, counted doubled.
            EXPECT_GT(doll->MaxSpeed(), 35);
            // 2 x 23.5 is 47, and one more is left for rounding.
            EXPECT_LE(doll->MaxSpeed(), 48);
            EXPECT_FLOAT_EQ(game->GoalValue(), static_cast<float>(doll->MaxSpeed()));
        }
    }
}

TEST_F(DollTestCase, TopSpeedIsTheFlightNotTheLaunchKick) {
    // A full-power launch on foot along a floor: the kick throws the parts at the arrow
    // several times faster than the doll then flies, until the joints have spread it.
    MakeGame();
    game->SetGoal(Goal(110, GoalType::Velocity, 100, false));
    Floor({0, -5}, {200, 10});
    Doll* doll = MakeDoll("Simple", "", {0, 0});
    Step(2);
    DollPose::Load("Poses/NoVehicle/1 Standing").Set(*doll);
    doll->StartSimulate(1.0f);
    // Works out spine1's present speed as MaxSpeed counts it: converted to the rules' unit,
    // doubled and rounded to a whole number, so the two can be compared directly.
    auto top = [doll] {
        const float speed = glm::length(Body(*doll, "spine1")->Velocity()) * MigrationCoefficients::SPEED;
        return static_cast<std::int32_t>(std::nearbyint(2.0f * speed));
    };
    // Read before any physics step, while the launch impulse has not yet spread through the
    // joints.
    const std::int32_t kick = top();
    Physics(1);
    EXPECT_EQ(doll->MaxSpeed(), 0) << "the step of the kick is not the flight";
    // The highest reading once spine1 no longer slows down is the flight's top speed.
    std::int32_t flight = 0, last = top();
    bool spread = false;
    for (int i = 0; i < 40; ++i) {
        Physics(1);
        const std::int32_t now = top();
        // Stays true once set. The first reading that is no lower than the one before marks the
        // point where the joints have shared out the kick; from there on the highest reading is
        // kept.
        spread = spread || now >= last;
        last = now;
        if (spread) flight = std::max(flight, now);
    }
    EXPECT_GT(kick, 2 * doll->MaxSpeed()) << "kick " << kick;
    EXPECT_GT(doll->MaxSpeed(), 0);
    // The doll takes its own readings, so its figure may lie up to 2 above the one sampled here.
    EXPECT_LE(doll->MaxSpeed(), flight + 2);
    EXPECT_FLOAT_EQ(game->GoalValue(), static_cast<float>(doll->MaxSpeed()));
}

TEST_F(DollTestCase, WithoutARunControllerNothingScoresButEverythingIsDetected) {
    Floor({0, -105}, {60, 10});
    Doll* doll = MakeDoll();
    Step(1);
    // No run was made here. Sixty steps are 1.2 s over a floor 100 m down, so air time and
    // distance still grow while the top speed stays at 0.
    doll->StartSimulate(1.0f);
    Physics(60);
    EXPECT_GT(doll->TotalAirTime(), 1.0f);
    EXPECT_GT(doll->TotalMeters(), 0.0f);
    EXPECT_EQ(doll->MaxSpeed(), 0) << "top speed is counted only in a run";
}

}  // namespace
}  // namespace dolltest
