#pragma once
// A vehicle part that drives: its hinge motor, sharp and blurred sprites by spin, and
// skid dust on the ground.

#include <string>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "gameplay/vehicle/vehicle_part.h"

namespace engine {
class CircleCollider;
class HingeJoint;
class Rigidbody;
class TintedDrawable;
}  // namespace engine

/// A wheel of a vehicle. With a torque share it drives from Init on; the vehicle switches
/// its motor in manual driving. It cross-fades a sharp and a motion-blurred drawable by
/// its spin and raises dust where it spins faster than it rolls on the ground.
class VehicleWheel : public VehiclePart {
public:
    VehicleWheel();
    ~VehicleWheel() override;

    /// Spin about z in radians per second (counter-clockwise positive).
    float AngularSpeed() const;
    /// Speed over rim speed: 1 when it rolls without slipping, below 1 when it spins
    /// faster than it moves, unbounded when it slides without turning. A wheel whose
    /// speed and rim speed are both below RestSpeed counts as rolling (1), so a wheel at
    /// rest raises no dust.
    float Grip() const;
    /// Metres per second below which a wheel counts as standing still.
    static constexpr float RestSpeed = 0.05f;
    /// The wheel's share of the engine torque; 0 or less means it has no motor.
    float TorqueCoefficient() const { return _torqueCoefficient; }
    /// The wheel's hinge to the vehicle (its motor); null when missing or broken off.
    engine::HingeJoint* Hinge() const;
    /// The wheel's body; null when missing.
    engine::Rigidbody* WheelBody() const;

    /// Switches the motor on with a target of speed x -60 degrees per second and a force
    /// of share x torque x MigrationCoefficients::TORQUE; nothing without a torque share.
    void Init(float torque, float speed);
    /// Shows the skid dust again from a recorded "strength_x;y;z" text (replay event
    /// "ShowDust").
    void ShowDust(const std::string& parameters);

    /// Alphas of the sharp and the blurred drawable at `spin` (radians per second) for a
    /// blur that is complete at `blurSpeed`: the blurred one fades in up to half of it,
    /// then the sharp one fades out.
    struct BlurAlphas {
        /// Share of the sharp drawing's own alpha.
        float sharp = 1.0f;
        /// Share of the blurred drawing's own alpha.
        float blurred = 0.0f;
    };
    static BlurAlphas BlurFor(float spin, float blurSpeed);
    /// Strength of the dust a torqued wheel raises at `grip` on the ground, for a wheel of
    /// `mass` kilograms meeting the ground at `relativeSpeed`; 0 means no dust (grip 0.8
    /// and above).
    static float DustStrength(float grip, float mass, float relativeSpeed);

    // Scene data.
    /// The sharp drawable's colour, and the same with alpha 0 (taken at creation).
    engine::Color _normalColor, _normalColorAlpha;
    /// The blurred drawable's colour, and the same with alpha 0 (taken at creation).
    engine::Color _bluredColor, _bluredColorAlpha;
    /// Share of the engine torque; 0 or less: no motor.
    float _torqueCoefficient = 0.0f;
    /// The sharp wheel drawing.
    engine::Handle<engine::TintedDrawable> _normal;
    /// The motion-blurred wheel drawing.
    engine::Handle<engine::TintedDrawable> _blured;
    /// Spin (radians per second) at which the blur is complete.
    std::int32_t _blurSpeed = 10;
    /// Particle effect of skid dust.
    std::string _particleName = "wheeldust";
    /// The spin the drawings show; replay playback writes it while the body is kinematic.
    float _angularSpeed = 0.0f;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnContactStay(const engine::Collision& collision) override;

private:
    engine::Handle<engine::Rigidbody> _body;
    engine::Handle<engine::CircleCollider> _collider;
    engine::Handle<engine::HingeJoint> _hinge;
};
