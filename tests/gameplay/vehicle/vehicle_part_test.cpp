// Breaking vehicle parts and wheels: the crash rule and its points, the wheel's blur and
// skid dust, and the replay receivers.
#include <cmath>

#include "engine/particles/particle_system.h"
#include "foundation/goals/goal.h"
#include "replay/replay.h"
#include "replay/replay_manager.h"
#include "gameplay/effects/particle_element.h"
#include "gameplay/effects/particles_manager.h"
#include "gameplay/physics/migration_coefficients.h"
#include "tests/gameplay/vehicle/vehicle_fixture.h"

using namespace vehicletest;

namespace {

// Assumes the object was built with a Rigidbody; callers dereference the result without a check.
engine::Rigidbody* BodyOf(engine::GameObject* go) { return go->GetComponent<engine::Rigidbody>(); }

TEST_F(VehicleTest, CrashStrengthCountsTheForceAboveTheThresholdAndTheMass) {
    struct Case {
        float force, mass, strength;
    };
    // The rows fit strength = (force above 1.1e9) / 5e6 + mass / 4. For 1.35e9 and mass 4 that is
    // 2.5e8 / 5e6 = 50, plus 1, giving 51. A force at or below the threshold adds nothing and
    // takes nothing away, so 1.0e9 with mass 2 leaves just 0.5.
    const Case cases[] = {
        {1.2e9f, 2.0f, 20.5f},  // 2050 points, crash volume 2.5625
        {1.0e9f, 2.0f, 0.5f},   // below 1.1e9 only the mass counts
        {1.1e9f, 8.0f, 2.0f},
        {0.0f, 0.0f, 0.0f},
        {1.35e9f, 4.0f, 51.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(VehiclePart::CrashStrength(c.force, c.mass), c.strength, 1e-3f)
            << "force " << c.force << " mass " << c.mass;
}

/// Drops the cart from `height` onto the floor and lets it settle; records every joint
/// break the physics reports per part.
struct Drop {
    // Breaks heard by the recorders, against the cart's own count below; keeping them apart lets a
    // test compare the two.
    int breaks = 0;
    int brokenParts = 0;
};

class VehicleCrashTest : public VehicleTest {
protected:
    // Needs Run() beforehand if the test wants scores or a recording, since both hang on `game`,
    // which is otherwise null.
    Drop Fall(float height, const CartSettings& settings, ScorePanel* panel) {
        Floor();
        Vehicle* cart = Cart(settings, {0, height});
        struct Heard {
            BreakRecorder* recorder;
            float mass, limit;
        };
        std::vector<Heard> heard;
        for (VehiclePart* part : cart->Owner().GetComponentsInChildren<VehiclePart>()) {
            auto* joint = part->Owner().GetComponent<engine::Joint>();
            // The limit is copied as a number before the fall, so the later comparison does not
            // depend on a joint that may have broken by then. A part without a joint, such as the
            // chassis, gets an infinite limit, and any finite force reported for it would fail the
            // check.
            heard.push_back({part->Owner().AddComponent<BreakRecorder>(), BodyOf(&part->Owner())->Mass(),
                             joint ? joint->BreakForce() : INFINITY});
        }
        // One step passes while the bodies are still kinematic, so the cart keeps its height until
        // StartSimulate lets it drop.
        Physics(1);
        // Recording has to run before the simulation starts, or early breaks would be missing from
        // the events. The guard lets tests without a run controller or replay manager share this
        // helper.
        if (game && game->GetReplayManager()) game->GetReplayManager()->StartRecord(nullptr, 15, 0.0f);
        cart->StartSimulate(1.0f, false);
        Physics(200);
        Drop drop;
        for (const Heard& h : heard)
            for (float f : h.recorder->forces) {
                ++drop.breaks;
                // The factor 0.999 leaves 0.1% for rounding between the reported force and the
                // stored limit.
                EXPECT_GE(f, h.limit * 0.999f) << "broke by force";
            }
        drop.brokenParts = cart->GetBrokenPartsCount();
        (void)panel;
        return drop;
    }
};

TEST_F(VehicleCrashTest, AHardCrashBreaksPartsAndScoresOncePerBrokenJoint) {
    ScorePanel* panel = Run();
    game->SetGoal(Goal(100, GoalType::VehicleParts, 5, true));
    game->SetGoalValue(0.0f);
    auto* recorder = game->Owner().AddComponent<ReplayManager>();
    // Assigned before Fall, which looks the manager up through the game to start the recording.
    game->_replayManager = recorder;
    CartSettings settings;
    settings.seatBreakForce = 1.6e7f;
    settings.wheelBreakForce = 1.6e7f;
    const Drop drop = Fall(40.0f, settings, panel);
    // Stops the test here, because with zero breaks the equalities below would hold without
    // proving anything.
    ASSERT_GT(drop.breaks, 0) << "a fall from 40 m breaks the cart";
    EXPECT_EQ(drop.brokenParts, drop.breaks) << "each part here has one joint";
    // Worked by hand: a limit of 1.6e7 is 1.6e7 x 75 = 1.2e9 of the rule's force, 1e8
    // above its 1.1e9 threshold: 20 strength, and a quarter of the 2 kg part's mass 0.5
    // more; 20.5 x 100 = 2050 points for every broken joint.
    EXPECT_EQ(panel->Scores().at(ScoreType::VehicleBreak), drop.breaks * 2050);
    // The total equals the break score alone, so the fall earns no other points. Scores are exact
    // multiples although impact forces vary: the points follow from the joint's limit, not from
    // the measured force.
    EXPECT_EQ(panel->Score(), drop.breaks * 2050);
    EXPECT_FLOAT_EQ(game->GoalValue(), static_cast<float>(drop.breaks)) << "one step of the goal per break";
    int crashes = 0;
    for (const auto& event : recorder->RecordingReplay()->Events()) {
        ASSERT_EQ(event->MethodName(), "ShowCrash");
        // get_if gives null when the parameter holds another type, so the assertion must come
        // before the dereference.
        const auto* text = std::get_if<std::string>(&event->MethodParameter());
        ASSERT_TRUE(text);
        EXPECT_TRUE(DustText::Parse(*text)) << *text;
        // Paths run below the top object, here the cart's root.
        EXPECT_TRUE(event->GameObjectPath() == "seat" || event->GameObjectPath().rfind("wheel", 0) == 0)
            << event->GameObjectPath();
        ++crashes;
    }
    EXPECT_EQ(crashes, drop.breaks) << "each break is recorded for the replay";
}

// A limit of 1.5e7 is 1.125e9 of the rule's force, still above the threshold. One break would
// bring 5 + 0.5 = 5.5 strength, or 550 points, so a score of 0 really means that nothing broke.
TEST_F(VehicleCrashTest, ASoftLandingBreaksNothing) {
    ScorePanel* panel = Run();
    CartSettings settings;
    settings.seatBreakForce = 1.5e7f;
    settings.wheelBreakForce = 1.5e7f;
    const Drop drop = Fall(0.5f, settings, panel);
    EXPECT_EQ(drop.breaks, 0);
    EXPECT_EQ(panel->Score(), 0);
}

// Run() is not called, so `game` stays null: there is no panel and no recording, yet the cart must
// still count its broken parts.
TEST_F(VehicleCrashTest, WithoutARunControllerABreakScoresNothingButStillCounts) {
    CartSettings settings;
    settings.seatBreakForce = 1.5e7f;
    settings.wheelBreakForce = 1.5e7f;
    const Drop drop = Fall(40.0f, settings, nullptr);
    EXPECT_GT(drop.brokenParts, 0);
}

// No physics step runs here, so the limits must already be converted when the template has been
// instantiated.
TEST_F(VehicleTest, TemplateBreakLimitsReachTheJointsInNewtonsAndSpringsScaleUp) {
    Vehicle* cart = Cart();
    auto* seat = Child(cart, "seat")->GetComponent<engine::Joint>();
    EXPECT_FLOAT_EQ(seat->BreakForce(), MigrationCoefficients::CrashForceToNewtons(1.0e7f * MigrationCoefficients::BREAK));
    EXPECT_TRUE(std::isinf(seat->BreakTorque())) << "no limit stays no limit";
    EXPECT_FALSE(seat->EnablePreprocessing());
}

TEST_F(VehicleTest, TheWheelBlendsItsSharpAndBlurredDrawingsBySpin) {
    struct Case {
        float spin, sharp, blurred;
    };
    // Blur speed 10: the blurred drawing fades in up to 5, then the sharp one fades out.
    const Case cases[] = {{0.0f, 1.0f, 0.0f},  {2.5f, 1.0f, 0.5f},  {5.0f, 1.0f, 1.0f},  {7.5f, 0.5f, 1.0f},
                          {10.0f, 0.0f, 1.0f}, {40.0f, 0.0f, 1.0f}, {-7.5f, 0.5f, 1.0f}};
    Vehicle* cart = Cart();
    VehicleWheel* wheel = Wheel(cart, "wheelF");
    // BlurFor is called with a literal 10 below, so the drawings match its results just when the
    // component uses the same blur speed.
    ASSERT_EQ(wheel->_blurSpeed, 10);
    Physics(1);  // the bodies stay kinematic: the drawings show the recorded spin
    for (const Case& c : cases) {
        SCOPED_TRACE("spin " + std::to_string(c.spin));
        const VehicleWheel::BlurAlphas alphas = VehicleWheel::BlurFor(c.spin, 10.0f);
        EXPECT_NEAR(alphas.sharp, c.sharp, 1e-5f);
        EXPECT_NEAR(alphas.blurred, c.blurred, 1e-5f);
        // The spin is written before the frame that turns it into colours. The sign does not
        // matter: -7.5 gives the same blend as 7.5.
        wheel->_angularSpeed = c.spin;
        Step(1);
        EXPECT_NEAR(wheel->_normal->GetColor().a, c.sharp * 1.0f, 1e-5f);
        // The blend scales the template's alpha instead of replacing it: at spin 2.5 the blurred
        // drawing shows 0.5 x 0.8 = 0.4.
        EXPECT_NEAR(wheel->_blured->GetColor().a, c.blurred * 0.8f, 1e-5f) << "up to the template's own alpha";
        EXPECT_FLOAT_EQ(wheel->_blured->GetColor().r, 0.5f) << "the colour itself stays";
    }
    // A template without a blur speed shows the blur at once and never a colour of NaN.
    wheel->_blurSpeed = 0;
    // Spin 0 over blur speed 0 would be 0 / 0, and spin 3 a division by zero; both must end fully
    // blurred.
    for (float spin : {0.0f, 3.0f}) {
        wheel->_angularSpeed = spin;
        Step(1);
        EXPECT_FLOAT_EQ(wheel->_normal->GetColor().a, 0.0f) << spin;
        EXPECT_FLOAT_EQ(wheel->_blured->GetColor().a, 0.8f) << spin;
    }
}

// There is no floor, so the motor turns the wheels freely while the cart falls. Driving gives a
// negative spin, and the field checked here is the one the blur test writes by hand.
TEST_F(VehicleTest, ADrivenWheelStoresItsSpinForTheRecorder) {
    Vehicle* cart = Cart();
    Physics(1);
    cart->StartSimulate(1.0f, false);
    Physics(30);
    VehicleWheel* wheel = Wheel(cart, "wheelF");
    EXPECT_LT(wheel->AngularSpeed(), -5.0f);
    EXPECT_FLOAT_EQ(wheel->_angularSpeed, wheel->AngularSpeed());
    EXPECT_NEAR(wheel->_normal->GetColor().a, 0.0f, 1e-5f) << "spinning fast it shows the blur only";
}

TEST_F(VehicleTest, DustRisesOnlyBelowAGripOfPointEight) {
    struct Case {
        float grip, mass, relativeSpeed, strength;
    };
    // Strength is (1 - grip) x (mass + whole part of the speed) / 20. The speed 3.9 counts as 3;
    // with its fraction the first row would be 0.1225. A grip of exactly 0.8 already gives none,
    // and an infinite grip must not turn the result negative.
    const Case cases[] = {
        {0.5f, 1.0f, 3.9f, 0.1f},  // 0.5 x (1 + 3) / 20
        {0.8f, 1.0f, 3.9f, 0.0f},  {0.9f, 1.0f, 3.9f, 0.0f},
        {0.0f, 2.0f, 0.0f, 0.1f},  // spinning in place raises the most
        {INFINITY, 2.0f, 5.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(VehicleWheel::DustStrength(c.grip, c.mass, c.relativeSpeed), c.strength, 1e-6f) << "grip " << c.grip;
}

class VehicleDustTest : public VehicleTest {
protected:
    /// The scene's effects with a wheel dust and a crash effect.
    ParticleElement* Effects() {
        auto* root = engine::GameObject::Create("Particles");
        // The root stays inactive until both effects and the manager are in place, so the manager
        // wakes with its children complete.
        root->SetActive(false);
        ParticleElement* dust = nullptr;
        for (const char* name : {"WheelDust", "Crash"}) {
            auto* go = engine::GameObject::Create(name, root);
            go->AddComponent<engine::ParticleSystem>();
            auto* element = go->AddComponent<ParticleElement>();
            // Keeps the first element made, so "WheelDust" must stay first in the list.
            if (!dust) dust = element;
        }
        root->AddComponent<ParticlesManager>();
        root->SetActive(true);
        return dust;
    }
};

TEST_F(VehicleDustTest, AWheelSpinningInPlaceOnTheGroundRaisesDust) {
    Floor();
    ParticleElement* dust = Effects();
    // Wheel centres sit at 0.3 with radius 0.25, which leaves a gap of 0.05. Lowering the cart by
    // 0.06 presses them 0.01 into the floor, so they touch from the first step.
    Vehicle* cart = Cart({}, {0, -0.06f});
    Physics(1);
    cart->StartSimulate(1.0f, false);
    // Must follow StartSimulate, which sets the bodies free.
    BodyOf(Child(cart, "chassis"))->SetKinematic(true);  // held in place: the wheels skid
    BodyOf(Child(cart, "seat"))->SetKinematic(true);
    Physics(30);
    EXPECT_LT(Wheel(cart, "wheelF")->Grip(), 0.1f);
    EXPECT_GT(dust->LastCount(), 0);
}

TEST_F(VehicleDustTest, AWheelStandingStillCountsAsRollingAndRaisesNoDust) {
    Floor();
    ParticleElement* dust = Effects();
    Vehicle* cart = Cart({}, {0, -0.06f});
    Physics(1);
    cart->StartSimulate(1.0f, false);
    Wheel(cart, "wheelF")->Hinge()->SetUseMotor(false);
    Wheel(cart, "wheelB")->Hinge()->SetUseMotor(false);
    Physics(150);  // rolls out and settles: speed and spin both next to nothing
    // With speed and spin both near zero their ratio says nothing, so standing still is defined as
    // full grip.
    EXPECT_FLOAT_EQ(Wheel(cart, "wheelF")->Grip(), 1.0f);
    // Rolling out may have raised dust already, so the count is compared with its value at rest,
    // not with zero.
    const int before = dust->LastCount();
    Physics(30);
    EXPECT_EQ(dust->LastCount(), before);
}

TEST_F(VehicleDustTest, AFreelyRollingWheelWithoutATorqueShareRaisesNone) {
    Floor();
    ParticleElement* dust = Effects();
    CartSettings settings;
    settings.torqueCoefficient = 0.0f;
    Vehicle* cart = Cart(settings, {0, -0.06f});
    Physics(1);
    cart->StartSimulate(1.0f, false);
    // The push replaces the missing motor torque: the wheels are dragged along and roll at the
    // cart's speed, so they have no slip to raise dust.
    BodyOf(Child(cart, "chassis"))->SetVelocity({5, 0});
    Physics(30);
    EXPECT_EQ(dust->LastCount(), 0);
}

TEST_F(VehicleDustTest, ReplayedCrashesAndDustShowAtTheirRecordedPoints) {
    ParticleElement* dust = Effects();
    // Looked up by object name, which works once Effects() has activated the manager.
    ParticleElement* crash = ParticlesManager::Get("Crash");
    Vehicle* cart = Cart();
    Physics(1);
    struct Case {
        const char* text;
        bool shown;
    };
    // A valid text is a number, an underscore and three coordinates split by semicolons. Empty
    // text, a non-number before the underscore and a missing point are each ignored.
    const Case cases[] = {{"2.5_1;2;0", true}, {"0.5_-3.25;0.5;0", true}, {"", false}, {"abc_1;2;0", false},
                          {"2.5", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Earlier valid rows leave their counts behind, so a rejected text is judged by the counts
        // not changing.
        const int crashesBefore = crash->LastCount(), dustBefore = dust->LastCount();
        Child(cart, "seat")->GetComponent<VehiclePart>()->ShowCrash(c.text);
        Wheel(cart, "wheelF")->ShowDust(c.text);
        if (c.shown) {
            EXPECT_GT(crash->LastCount(), 0);
            EXPECT_GT(dust->LastCount(), 0);
        } else {
            EXPECT_EQ(crash->LastCount(), crashesBefore);
            EXPECT_EQ(dust->LastCount(), dustBefore);
        }
    }
}

}  // namespace
