#pragma once
// The constants that carry the game's physics tuning over to our physics layer.
//
// The doll and vehicle rules were written for another engine, whose numbers count in
// other units than ours. Our physics layer (engine/physics) works in metres, kilograms,
// seconds and real newtons. The rules keep their own numbers; these factors are applied
// once, where a template's value or a rule's number meets the physics layer.

/// Class-wide factors of the physics set-up.
struct MigrationCoefficients {
    /// Wheel motor force factor: a wheel's motor force is its torque share x TORQUE.
    static constexpr float TORQUE = 72.0f;
    /// Hinge spring and damper factor: every spring strength and damper is multiplied by
    /// it before it reaches a joint (target angles are not scaled).
    static constexpr float SPRING = 10.0f;
    /// Joint break force and break torque factor of templates.
    static constexpr float BREAK = 75.0f;
    /// Factor of a vehicle's start push.
    static constexpr float PUSH = 0.7f;
    /// The doll's part joints take BREAK x 0.85.
    static constexpr float DOLL_BREAK = BREAK * 0.85f;

    /// The rules' speed unit per metre per second of the physics layer. The rules count
    /// speeds in a unit four times finer than ours (their doll stood about seven units
    /// tall where ours stands 1.8 m): a doll at rest is slower than 3 of their units, a
    /// hit of 13.4 units is the lightest that counts, a bone breaks above 66.7 units.
    /// Every speed a rule of the doll reads goes through ToRuleSpeed; the forces the doll
    /// rules give in their units reach the layer through ToNewtons (their length unit is
    /// a quarter metre, their mass unit our kilogram). Lengths in templates and poses are
    /// authored in metres directly.
    static constexpr float SPEED = 4.0f;

    /// A physics-layer speed (m/s) in the rules' unit.
    static constexpr float ToRuleSpeed(float metresPerSecond) { return metresPerSecond * SPEED; }
    /// A force (or impulse) of the rules' unit in newtons (newton-seconds).
    static constexpr float ToNewtons(float ruleForce) { return ruleForce / SPEED; }

    /// Units of the vehicle's crash rule per newton of the physics layer. The crash rule
    /// (VehiclePart::CrashStrength) and the break limits of vehicle templates count joint
    /// loads around 1e9 (a break at 1.2e9 of a 2 kg part scores 2050), where our vehicles'
    /// joints hold a few thousand newtons: a template's BreakForce x BREAK is in crash
    /// units and reaches the joint through CrashForceToNewtons (1.2e9 is 4000 N), and the
    /// load a joint broke at, at most its limit, reaches the rule through ToCrashForce.
    /// Break torques take the same factor, as lengths are the same.
    static constexpr float CRASH_FORCE = 300000.0f;

    /// A joint load in newtons, in the crash formula's units.
    static constexpr float ToCrashForce(float newtons) { return newtons * CRASH_FORCE; }
    /// A break limit of the crash formula's units, in newtons.
    static constexpr float CrashForceToNewtons(float crashForce) { return crashForce / CRASH_FORCE; }
};
