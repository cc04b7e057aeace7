#pragma once
// A solid surface of a level or a prop, which raises dust where bodies hit it hard.

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/physics/physics_listener.h"
#include "gameplay/doll/doll_part.h"

/// A puff of dust travels in the replay in the same text form as a hit's blood: the
/// strength, then up to three points, in the invariant number form.
using DustText = BloodText;

/// Marks a solid surface: floors, ramps, stairs, the piston, bouncer pads. The doll and
/// the vehicle ask for it to know they are on the ground; the level colouring tints it;
/// and it puffs dust where something hits it hard, recording the puff for the replay.
class Ground : public engine::Component, public engine::PhysicsListener {
public:
    Ground() = default;

    /// Most contact points one hit puffs dust at.
    static constexpr int MaxDustPoints = 3;

    /// Scene data "_particleName": the particle effect of the dust.
    std::string _particleName = "dust";
    /// Scene data "_minForceToParticle": the impact speed from which dust shows.
    float _minForceToParticle = 26.0f;

    /// The dust strength for an impact speed (whole units) and the hitting body's mass,
    /// or none below the threshold. A bomb's hits raise a tenth of the dust.
    std::optional<float> DustStrength(float speed, float otherMass, bool otherIsBomb) const;
    /// Receiver of the replay event "ShowDust": emits the recorded puffs.
    void ShowDust(const std::string& parameters);

    void OnContactBegin(const engine::Collision& collision) override;

protected:
    void OnStart() override;

    /// The ground's replay path, taken before its first frame.
    std::string _path;
};
