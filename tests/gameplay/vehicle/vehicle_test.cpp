// The vehicle with the real physics: launch torque and push, wheels up to motor speed,
// manual driving, the driven body, the engine sound and its value.
#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/base/random.h"
#include "gameplay/audio/engine_audio.h"
#include "gameplay/physics/migration_coefficients.h"
#include "tests/gameplay/vehicle/vehicle_fixture.h"

using namespace vehicletest;

namespace {

// Joint motors are set in degrees per second while wheels report radians per second.
constexpr float DegToRad = 3.14159265f / 180.0f;

engine::Rigidbody* BodyOf(engine::GameObject* go) { return go->GetComponent<engine::Rigidbody>(); }

/// The cart's seat cut loose and set apart, so a force on it moves it alone.
engine::Rigidbody* FreeSeat(Vehicle* cart) {
    // The cart must have a child named "seat", as the result of Find is used unchecked.
    engine::GameObject* seat = &cart->GetTransform().Find("seat")->Object();
    // The joint has to go, or it would tie the moved seat to the cart and share every force with
    // it.
    engine::World::Destroy(seat->GetComponent<engine::Joint>());
    seat->GetTransform().SetPosition({0, 20, 0});
    return BodyOf(seat);
}

// The power is held to 0..1, then torque = maximum x (0.25 + 0.75 x power). Power 0.5 gives 20 x
// 0.625 = 12.5, and the 10 % spread makes that 11.25 to 13.75. Powers of -1 and 3 act like 0 and
// 1.
TEST_F(VehicleTest, LaunchTorqueRisesFromAQuarterToTheFullMaximumWithTheDraw) {
    struct Case {
        float power, low, high;
    };
    // _maxTorque 20: a quarter (5) at power 0 up to 20 at power 1, each wheel drawn within 10 %.
    const Case cases[] = {{0.0f, 4.5f, 5.5f}, {1.0f, 18.0f, 22.0f}, {0.5f, 11.25f, 13.75f}, {-1.0f, 4.5f, 5.5f},
                          {3.0f, 18.0f, 22.0f}};
    CartSettings settings;
    settings.maxTorque = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE("power " + std::to_string(c.power));
        // Each case needs an empty world, or the carts of earlier cases would still be in it.
        engine::World::Get().Reset();
        Vehicle* cart = Cart(settings);
        Physics(1);
        cart->StartSimulate(c.power, false);
        ASSERT_EQ(cart->TorquedWheels().size(), 2u);
        for (const char* name : {"wheelB", "wheelF"}) {
            const engine::JointMotor& motor = Wheel(cart, name)->Hinge()->Motor();
            // The joint holds the torque in physics units, so the bounds are scaled by the same
            // coefficient.
            EXPECT_GE(motor.Force, c.low * MigrationCoefficients::TORQUE);
            EXPECT_LE(motor.Force, c.high * MigrationCoefficients::TORQUE);
            // The power changes only the torque; the target speed is the same in each case. It is
            // negative because forwards is clockwise.
            EXPECT_FLOAT_EQ(motor.TargetVelocity, -60.0f * 20);
            EXPECT_TRUE(motor.FreeSpin);
        }
        // Starting again must not collect the wheels a second time, or the lists would hold four
        // entries.
        cart->StartSimulate(c.power, false);
        EXPECT_EQ(cart->Wheels().size(), 2u) << "a second start counts each wheel once";
        EXPECT_EQ(cart->TorquedWheels().size(), 2u);
    }
}

// A share of zero takes the wheel out of the torqued list but not out of the wheel list. It still
// becomes a dynamic body and rolls along with its motor off.
TEST_F(VehicleTest, AWheelWithoutATorqueShareKeepsItsTemplateMotorAndIsNotTorqued) {
    CartSettings settings;
    settings.torqueCoefficient = 0.0f;
    Vehicle* cart = Cart(settings);
    Physics(1);
    cart->StartSimulate(1.0f, false);
    EXPECT_EQ(cart->Wheels().size(), 2u);
    EXPECT_TRUE(cart->TorquedWheels().empty());
    EXPECT_FALSE(Wheel(cart, "wheelF")->Hinge()->UseMotor());
    EXPECT_FALSE(BodyOf(Child(cart, "wheelF"))->IsKinematic()) << "every part turns dynamic at the start";
}

TEST_F(VehicleTest, LaunchedWheelsReachTheirMotorSpeedAndDriveTheCart) {
    Floor();
    Vehicle* cart = Cart();
    Physics(1);
    cart->StartSimulate(1.0f, false);
    Physics(150);
    // -1200 degrees per second come to about -20.9 radians per second.
    const float target = -60.0f * 20 * DegToRad;  // radians per second, clockwise: forwards
    for (const char* name : {"wheelB", "wheelF"}) {
        SCOPED_TRACE(name);
        EXPECT_NEAR(Wheel(cart, name)->AngularSpeed(), target, std::fabs(target) * 0.1f);
        EXPECT_GT(Wheel(cart, name)->Grip(), 0.9f) << "rolls rather than skids once up to speed";
    }
    // Rolling without slip, speed is spin times the wheel's radius, here 0.25: 20.9 x 0.25 gives
    // about 5.2. The sign flips because a clockwise wheel moves towards positive x. The 15 % leave
    // room for the slip that remains.
    EXPECT_NEAR(BodyOf(Child(cart, "chassis"))->Velocity().x, -target * 0.25f, -target * 0.25f * 0.15f);
}

// Push i has the strength 1 - i / 10, so the first is full, the tenth is a tenth, and an eleventh
// would be zero. With the seat cut loose and gravity off, the push is the only thing that changes
// its speed.
TEST_F(VehicleTest, ThePushBodyGetsTenFadingPushesThenNone) {
    engine::PhysicsWorld::Get().SetGravity({0, 0});
    Vehicle* cart = Cart();
    Physics(1);
    engine::Rigidbody* seat = FreeSeat(cart);
    // The body and its force are set before the start, which is what begins the pushes.
    cart->_pushBody = seat;
    cart->_pushBodyForce = {1000.0f, 0.0f};
    cart->StartSimulate(0.5f, false);
    std::vector<float> gains;
    float last = 0.0f;
    for (int i = 0; i < 14; ++i) {
        Physics(1);
        // The gain of a single step is the difference between two speeds, so each push is checked
        // by itself and not just their sum.
        gains.push_back(seat->Velocity().x - last);
        last = seat->Velocity().x;
    }
    // Speed gained by one undiminished push: force x power x coefficient x step time / mass.
    const float full = 1000.0f * 0.5f * MigrationCoefficients::PUSH * static_cast<float>(engine::Time::FixedDeltaTime) /
                       seat->Mass();
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(gains[i], full * (1.0f - i / 10.0f), full * 0.01f) << "push " << i;
    for (int i = 10; i < 14; ++i) EXPECT_NEAR(gains[i], 0.0f, full * 0.01f) << "after the push, step " << i;
}

TEST_F(VehicleTest, ManualDrivingAcceleratesBrakesAndCoasts) {
    Floor();
    // Manual driving listens to the throttle only during a run; without this call the brake below
    // would do nothing.
    Run();
    Vehicle* cart = Cart();
    Physics(1);
    cart->StartSimulate(1.0f, true);
    engine::Rigidbody* chassis = BodyOf(Child(cart, "chassis"));
    VehicleWheel* wheel = Wheel(cart, "wheelF");

    Physics(100);
    const float driven = chassis->Velocity().x;
    EXPECT_GT(driven, 3.0f) << "gas drives";
    EXPECT_TRUE(wheel->Hinge()->UseMotor());

    cart->SetFlingoutPower(-1.0f);
    // The new throttle is read by a physics step, so the motor and the drag are checked after one
    // step.
    Physics(1);
    EXPECT_FALSE(wheel->Hinge()->UseMotor()) << "braking cuts the motor";
    // The brake is angular drag on the wheel's body, twenty times the motor's force, so a stronger
    // motor also brakes harder.
    EXPECT_FLOAT_EQ(wheel->WheelBody()->AngularDrag(), wheel->Hinge()->Motor().Force * 20.0f);
    Physics(100);
    EXPECT_LT(chassis->Velocity().x, 0.2f) << "braking stops the cart";

    cart->SetFlingoutPower(0.0f);
    Physics(1);
    // Letting go of the brake must bring the small rolling drag back, or the wheels would stay
    // braked while coasting.
    EXPECT_FLOAT_EQ(wheel->WheelBody()->AngularDrag(), 0.05f);
    EXPECT_FALSE(wheel->Hinge()->UseMotor()) << "the motor stays off until the gas is pressed";

    cart->SetFlingoutPower(1.0f);
    Physics(60);
    EXPECT_TRUE(wheel->Hinge()->UseMotor());
    EXPECT_GT(chassis->Velocity().x, 2.0f) << "gas again drives again";
}

TEST_F(VehicleTest, TheDrivenBodyPushesWithTheThrottleInItsOwnFrameAndReversesWithIt) {
    engine::PhysicsWorld::Get().SetGravity({0, 0});
    Run();
    Vehicle* cart = Cart();
    Physics(1);
    engine::Rigidbody* seat = FreeSeat(cart);
    cart->_moveBody = seat;
    cart->_moveBodyForce = {100.0f, 0.0f};
    // Turned by 90 degrees, the seat's own x is the world's y. A force applied in world axes would
    // show up in x, which the checks below rule out.
    seat->GetTransform().SetEulerAngles({0, 0, 90});  // its x points up
    Physics(1);
    cart->StartSimulate(1.0f, true);
    Physics(20);
    EXPECT_GT(seat->Velocity().y, 1.0f);
    EXPECT_NEAR(seat->Velocity().x, 0.0f, 0.05f);

    cart->SetFlingoutPower(-1.0f);
    // The seat first has to lose the speed of the forward drive before it can move backwards, so
    // this takes more steps than the 20 above.
    Physics(60);
    EXPECT_LT(seat->Velocity().y, -1.0f) << "a negative throttle drives backwards";
}

TEST_F(VehicleTest, ADrivenBodyWithoutAForceKeepsItsSoundSilentRatherThanDividingByZero) {
    CartSettings settings;
    // The fragment ends in a comma because it is inserted in front of further components in the
    // template's list.
    settings.extra = R"({"type": "AudioSource", "fields": {"Loop": true}}, {"type": "EngineAudio"},)";
    Run();
    Vehicle* cart = Cart(settings);
    Physics(1);
    cart->_moveBody = FreeSeat(cart);
    cart->_moveBodyAudio = cart->Owner().GetComponent<EngineAudio>();
    cart->_moveBodyForce = {0.0f, 0.0f};
    cart->StartSimulate(1.0f, false);
    Physics(30);
    // An exact comparison also catches a division of zero by zero, since NaN equals nothing, not
    // even itself.
    EXPECT_EQ(cart->_moveBodyAudioValue, 0.0f);
    EXPECT_TRUE(cart->MoveBodyAudio()->IsMuted());
}

// Gravity is off and the seat is loose, so its speed must stay exactly zero if the driving force
// is really skipped. The throttle of -1 would cut the motor in a run; here the motor keeps going.
TEST_F(VehicleTest, WithoutARunControllerNeitherTheDrivenBodyNorTheThrottleActs) {
    engine::PhysicsWorld::Get().SetGravity({0, 0});
    Vehicle* cart = Cart();
    Physics(1);
    engine::Rigidbody* seat = FreeSeat(cart);
    cart->_moveBody = seat;
    cart->_moveBodyForce = {100.0f, 0.0f};
    cart->StartSimulate(1.0f, true);
    cart->SetFlingoutPower(-1.0f);
    Physics(20);
    EXPECT_FLOAT_EQ(glm::length(seat->Velocity()), 0.0f);
    EXPECT_TRUE(Wheel(cart, "wheelF")->Hinge()->UseMotor()) << "the brake needs a run";
}

TEST_F(VehicleTest, TheEngineValueFollowsTheSlowestTorquedWheelAndFallsSilentForGood) {
    CartSettings settings;
    settings.extra = R"({"type": "AudioSource", "fields": {"Loop": true}}, {"type": "EngineAudio"},)";
    Floor();
    Vehicle* cart = Cart(settings);
    EngineAudio* audio = cart->Owner().GetComponent<EngineAudio>();
    cart->_engineAudio = audio;
    Physics(1);
    EXPECT_TRUE(audio->IsMuted()) << "silent before the start";

    cart->StartSimulate(1.0f, false);
    Physics(150);
    const float spinB = Wheel(cart, "wheelB")->AngularSpeed(), spinF = Wheel(cart, "wheelF")->AngularSpeed();
    // The spin is brought to the share of the motor speed: -18 radians per second give -18 x 60 /
    // -1200 = 0.9.
    EXPECT_NEAR(cart->_engineAudioValue, std::min(spinB, spinF) * 60.0f / (-60.0f * 20), 0.05f);
    EXPECT_GT(cart->_engineAudioValue, 0.9f);
    // The value is worked out in the physics steps, but the sound takes it over in a frame, so a
    // frame has to pass before the mute is checked.
    Step(1);
    EXPECT_FALSE(audio->IsMuted());

    // With a limit of 1 the ordinary load of driving is enough to tear both wheels off.
    for (const char* name : {"wheelB", "wheelF"}) Wheel(cart, name)->Hinge()->SetBreakForce(1.0f);
    Physics(2);
    ASSERT_EQ(cart->GetBrokenPartsCount(), 2) << "broken wheels count as broken parts";
    EXPECT_TRUE(cart->IsEngineBroken());
    EXPECT_EQ(cart->_engineAudioValue, 0.0f);
    Step(1);
    EXPECT_TRUE(audio->IsMuted());
    cart->_engineAudioValue = 0.5f;  // not recomputed once broken: a replay's value still plays
    Step(1);
    EXPECT_FALSE(audio->IsMuted());
    EXPECT_EQ(cart->_engineAudioValue, 0.5f);
}

// Values are held to 0..1 on reading, and only zero mutes: 0.001 still sounds, while -0.2 reads as
// 0 and is silent. The cart is never started, so nothing overwrites the value written here.
TEST_F(VehicleTest, EngineValuesWrittenByPlaybackGiveTheSamePitchBack) {
    CartSettings settings;
    settings.extra = R"({"type": "AudioSource", "fields": {"Loop": true}}, {"type": "EngineAudio"},)";
    Vehicle* cart = Cart(settings);
    EngineAudio* audio = cart->Owner().GetComponent<EngineAudio>();
    cart->_engineAudio = audio;
    struct Case {
        float written, read;
        bool muted;
    };
    const Case cases[] = {{0.37f, 0.37f, false}, {1.0f, 1.0f, false}, {0.0f, 0.0f, true},
                          {1.7f, 1.0f, false},   {-0.2f, 0.0f, true}, {0.001f, 0.001f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("value " + std::to_string(c.written));
        cart->_engineAudioValue = c.written;
        Step(1);
        EXPECT_NEAR(audio->Value(), c.read, 1e-5f);
        EXPECT_EQ(audio->IsMuted(), c.muted);
        // What a recorder reads, written back, gives the same pitch.
        const float pitch = audio->PitchFactor();
        // Writing back what was read must change nothing more: 1.7 reads as 1, and 1 gives the
        // same pitch again. Otherwise a replay of a replay would drift.
        cart->_engineAudioValue = audio->Value();
        Step(1);
        EXPECT_NEAR(audio->PitchFactor(), pitch, 1e-4f);
    }
}

}  // namespace
