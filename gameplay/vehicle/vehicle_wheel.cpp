/*
 * Runs a wheel's motor, fades its two drawings by spin and raises dust when it slips on the
 * ground. OnCreate caches the body, collider, hinge and colours that the other methods rely on, so
 * it has to run before Init. Each frame the spin goes through BlurFor to the drawings, and each
 * ground contact goes through Grip and DustStrength to the effect and the replay event.
 */
#include "gameplay/vehicle/vehicle_wheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/graphics/drawable.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/effects/particles_manager.h"
#include "gameplay/level/ground.h"
#include "gameplay/physics/migration_coefficients.h"
#include "gameplay/run/run_context.h"

namespace {

engine::Color Lerp(const engine::Color& a, const engine::Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Keeps red, green and blue, so a fade between the two colours changes only the alpha.
engine::Color WithoutAlpha(engine::Color c) {
    c.a = 0.0f;
    return c;
}

}  // namespace

VehicleWheel::VehicleWheel() = default;
VehicleWheel::~VehicleWheel() = default;

float VehicleWheel::AngularSpeed() const {
    engine::Rigidbody* body = _body.Get();
    return body ? body->AngularVelocity() : 0.0f;
}

float VehicleWheel::Grip() const {
    engine::Rigidbody* body = _body.Get();
    engine::CircleCollider* collider = _collider.Get();
    if (!body || !collider) return 0.0f;
    // At speed 4 with a spin of -20 and a radius of 0.25 the rim moves at 5, so the grip is 0.8.
    // The rim speed is taken without sign, so the direction of spin does not matter.
    const float speed = glm::length(body->Velocity());
    const float rim = std::fabs(AngularSpeed() * collider->WorldRadius());
    // A wheel at rest jitters by tiny amounts whose ratio means nothing; it rolls.
    if (speed < RestSpeed && rim < RestSpeed) return 1.0f;
    // Avoids dividing by zero. Infinity lies above the dust limit, so a wheel that slides without
    // turning raises none.
    if (rim <= 0.0f) return INFINITY;
    return speed / rim;
}

engine::HingeJoint* VehicleWheel::Hinge() const { return _hinge.Get(); }
engine::Rigidbody* VehicleWheel::WheelBody() const { return _body.Get(); }

void VehicleWheel::OnCreate() {
    VehiclePart::OnCreate();
    _body = Owner().GetComponent<engine::Rigidbody>();
    _collider = Owner().GetComponent<engine::CircleCollider>();
    _hinge = Owner().GetComponent<engine::HingeJoint>();
    // OnFrame also needs both drawings, so with one missing the colours are never used.
    if (!_normal || !_blured) return;
    _normalColor = _normal->GetColor();
    _normalColorAlpha = WithoutAlpha(_normalColor);
    _bluredColor = _blured->GetColor();
    _bluredColorAlpha = WithoutAlpha(_bluredColor);
}

void VehicleWheel::Init(float torque, float speed) {
    // A wheel without a torque share keeps its hinge motor as the template set it.
    if (_torqueCoefficient <= 0.0f) return;
    engine::HingeJoint* hinge = _hinge.Get();
    if (!hinge) return;
    engine::JointMotor motor;
    // A speed of 100 gives -6000; the minus sign makes the wheel turn clockwise, which is
    // forwards.
    motor.TargetVelocity = speed * -60.0f;
    motor.Force = _torqueCoefficient * torque * MigrationCoefficients::TORQUE;
    motor.FreeSpin = true;
    hinge->SetMotor(motor);
    hinge->SetUseMotor(true);
}

VehicleWheel::BlurAlphas VehicleWheel::BlurFor(float spin, float blurSpeed) {
    // With blurSpeed 10, a spin of 2.5 gives b = 0.5, so sharp 1 and blurred 0.5; a spin of 7.5
    // gives b = 1.5, so sharp 0.5 and blurred 1. A blurSpeed of 0 or less shows only the blurred
    // drawing, even at rest.
    const float b = blurSpeed > 0.0f ? std::fabs(spin) / (blurSpeed * 0.5f) : 2.0f;
    return {1.0f - std::clamp(b - 1.0f, 0.0f, 1.0f), std::clamp(b, 0.0f, 1.0f)};
}

void VehicleWheel::OnFrame() {
    engine::TintedDrawable* normal = _normal.Get();
    engine::TintedDrawable* blured = _blured.Get();
    if (!normal || !blured) return;
    engine::Rigidbody* body = _body.Get();
    float spin = _angularSpeed;
    // A kinematic body is not moved by the physics, so the stored spin is kept for playback to
    // write. Otherwise the live spin replaces it.
    if (body && !body->IsKinematic()) {
        spin = AngularSpeed();
        _angularSpeed = spin;
    }
    const BlurAlphas alphas = BlurFor(spin, static_cast<float>(_blurSpeed));
    normal->SetColor(Lerp(_normalColorAlpha, _normalColor, alphas.sharp));
    blured->SetColor(Lerp(_bluredColorAlpha, _bluredColor, alphas.blurred));
}

float VehicleWheel::DustStrength(float grip, float mass, float relativeSpeed) {
    // Written as a negated comparison so that a grip that is not a number also gives 0.
    if (!(grip < 0.8f)) return 0.0f;
    // Grip 0.5, 20 kg and a relative speed of 6.7 give 0.5 x (20 + 6) / 20 = 0.65; the speed's
    // fraction is dropped.
    return (1.0f - grip) * (mass + std::trunc(relativeSpeed)) / 20.0f;
}

void VehicleWheel::OnContactStay(const engine::Collision& collision) {
    VehiclePart::OnContactStay(collision);
    if (_torqueCoefficient <= 0.0f || collision.Contacts.empty() || engine::Time::TimeScale() <= 0.0f) return;
    const float g = Grip();
    // The cheap grip test comes first and spares the component lookup for wheels that roll well.
    if (g > 0.95f || !collision.OtherObject || !collision.OtherObject->GetComponent<Ground>()) return;
    const float r = glm::length(collision.RelativeVelocity);
    ParticleElement* effect = ParticlesManager::Get(_particleName);
    // From 0.8 up DustStrength would give 0, so leaving here avoids emitting and recording empty
    // dust.
    if (g >= 0.8f || !effect) return;
    engine::Rigidbody* body = _body.Get();
    const float s = DustStrength(g, body ? body->Mass() : 0.0f, r);
    const glm::vec3 point{collision.Contacts.front().Point, 0.0f};
    effect->Emit(point, 0.0f, s);

    if (RunContext::IsRecording()) RunContext::AddEvent(Path(), "ShowDust", DustText{s, {point}}.Format());
}

void VehicleWheel::ShowDust(const std::string& parameters) {
    const std::optional<DustText> text = DustText::Parse(parameters);
    // Text that does not parse, or that holds no point, shows nothing.
    if (!text || text->Points.empty()) return;
    if (ParticleElement* effect = ParticlesManager::Get(_particleName)) effect->Emit(text->Points.front(), 0.0f, text->Strength);
}
