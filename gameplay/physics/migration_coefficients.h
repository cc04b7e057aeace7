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

    /// The rules' speed unit per metre per second of the physics layer. The doll rules count
    /// speeds in a unit four times finer than ours: a doll is at rest below 3 of their units
    /// (0.75 m/s), a hit of 13.4 units (3.35 m/s) is the lightest that counts, a bone breaks
    /// above 66.7 units (16.7 m/s). Every speed a doll rule reads goes through ToRuleSpeed.
    /// Their forces, impulses and torques are counted in the matching unit (a quarter of a
    /// newton, of a newton-second, of a newton-metre; masses are our kilograms, lengths in
    /// templates and poses our metres) and reach the layer through ToNewtons: the doll's
    /// joint break limits (template x DOLL_BREAK), its holders (x BREAK), the behaviour
    /// springs and dampers (x SPRING), the launch impulse and the eject pull.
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
