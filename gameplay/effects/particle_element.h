#pragma once
// A named burst effect (blood, crash debris, dust, wheel dust, fireworks) fired by code
// with a strength.

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/particles/particle_system.h"

/// Fires the ParticleSystem on its object (or, when it has none, the first one below
/// it, so a game effect can wrap a plain particle template), which then plays only
/// when fired. A burst moves the effect
/// to a point and emits `_emissionCount` particles scaled by the strength (clamped to
/// 0.._maxStrength), with their lifetime, speed and size scaled by it too unless the
/// `_affect...` switches say otherwise. The scaled start values stay set until the
/// next burst.
class ParticleElement : public engine::Component {
public:
    /// Particles per burst at strength 1.
    int _emissionCount = 10;
    /// Strengths above this count as this.
    float _maxStrength = 5.0f;
    /// The strength scales the particle count.
    bool _affectCount = true;
    /// The strength scales the start lifetime.
    bool _affectLifeTime = true;
    /// The strength scales the start speed.
    bool _affectSpeed = true;
    /// The strength scales the start size.
    bool _affectSize = true;

    /// Fires one burst at world `position`, turned `angle` degrees about z, scaled by
    /// `strength`. Nothing is emitted at strength 0 or below. A system that collides
    /// with the ground gets the profile of the static surfaces below the point, out to
    /// its GroundReach either side.
    void Emit(glm::vec3 position, float angle, float strength);

    /// How far below a burst the ground is looked for.
    static constexpr float GroundSearchDepth = 12.0f;
    /// Spacing of the ground profile's samples (world units).
    static constexpr float GroundSampleStep = 0.3f;
    /// How far above a burst a column inside a block counts its top: high enough that
    /// particles only ever meet it from the side.
    static constexpr float WallHeight = 100.0f;

    /// Particles per burst at strength 1.
    int EmissionCount() const { return _emissionCount; }
    /// The particle count of the last burst.
    int LastCount() const { return _count; }
    /// The start lifetime, speed and size the last burst used.
    float LastLifeTime() const { return _lifeTime; }
    float LastSpeed() const { return _speed; }
    float LastSize() const { return _size; }
    /// The particle system it fires (null before creation).
    engine::ParticleSystem* System() const { return _particle.Get(); }

protected:
    void OnCreate() override;

private:
    void FindGround(glm::vec3 position);

    /// Where the last profile was taken: bursts close to it (wheel dust, every physics
    /// step) reuse it instead of casting its rays again.
    glm::vec2 _groundAt{0.0f};
    bool _hasGround = false;
    engine::Handle<engine::ParticleSystem> _particle;
    float _origLifeTime = 1.0f;
    float _origSpeed = 1.0f;
    float _origSize = 1.0f;
    int _count = 0;
    float _lifeTime = 0.0f;
    float _speed = 0.0f;
    float _size = 0.0f;
};
