#pragma once
// Particle systems: emitters of short-lived flat shapes (blood, dust, debris,
// sparks) simulated in game time and drawn in one batch per system.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/type_info.h"
#include "engine/graphics/drawable.h"
#include "engine/particles/lifetime_keys.h"
#include "engine/particles/particle.h"
#include "engine/particles/particle_batch.h"

namespace engine {

/// Where new particles start and which way they fly, in the system's local space
/// (the side view's x-y plane; "up" is local +y).
enum class EmitterShape {
    Point,   ///< from the origin, in every direction
    Cone,    ///< from a segment of 2 x ShapeRadius across local up, within ShapeAngle of up
    Circle,  ///< from inside a circle of ShapeRadius, straight outward from its centre
};

/// Which space live particles are simulated in.
enum class SimulationSpace {
    Local,  ///< particles move with the system's object
    World,  ///< particles stay where they were born when the object moves
};

/// A number of particles emitted at a time of the system's cycle, repeated `Cycles`
/// times `Interval` seconds apart.
struct ParticleBurst {
    float Time = 0.0f;
    int Count = 10;
    int Cycles = 1;
    float Interval = 0.5f;
};

/// Scene data writes a burst as { "time": 0, "count": 10, "cycles": 1, "interval": 0.5 }
/// (all but "count" optional).
template <>
struct FieldCodec<ParticleBurst> {
    static void Read(const Json& j, ParticleBurst& v, const RefResolver& refs);
    static Json Write(const ParticleBurst& v, RefWriter& refs);
};

/// An emitter and its live particles. The public fields are the design (scene data);
/// game code may change them at run time, and new particles take the values current
/// at their birth. Start values are per-particle random within
/// [value x (1 - randomness), value], so scaling a start value scales its whole range.
///
/// The system's own clock runs in game time from Play: it emits RateOverTime particles
/// per second and its Bursts during each cycle of Duration seconds, over and over when
/// Looping. Particles age in game time, so a time scale of 0 freezes them.
class ParticleSystem : public Drawable {
public:
    // Cycle.
    /// Seconds of one emission cycle (at least 0.001 when looping).
    float Duration = 1.0f;
    /// Starts the next cycle at the end of one; else emission ends after Duration.
    bool Looping = true;
    /// Plays before the object's first frame; switch off in OnCreate for systems fired by code.
    bool PlayOnStart = true;
    /// Where live particles move: in the world or with the object.
    SimulationSpace Space = SimulationSpace::World;

    // Start values of new particles.
    /// Seconds a new particle lives, and the fraction 0..1 it may fall short by.
    float StartLifetime = 1.0f;
    float LifetimeRandomness = 0.0f;
    /// Units per second along the shape's direction.
    float StartSpeed = 2.0f;
    /// Fraction 0..1 a particle's speed may fall short of StartSpeed.
    float SpeedRandomness = 0.0f;
    /// Diameter in world units.
    float StartSize = 0.2f;
    /// Fraction 0..1 a particle's size may fall short of StartSize.
    float SizeRandomness = 0.0f;
    /// Degrees about z, drawn uniformly from [x, y].
    glm::vec2 StartRotation{0.0f, 0.0f};
    /// Degrees per second about z, drawn uniformly from [x, y].
    glm::vec2 AngularSpeed{0.0f, 0.0f};
    /// The colour of new particles (unless RandomColors has some).
    Color StartColor = Color::White();
    /// 0..1: each particle's red, green and blue are darkened by up to this fraction.
    float ColorVariation = 0.0f;
    /// When not empty, each particle takes one of these at random instead of StartColor.
    std::vector<Color> RandomColors;
    /// One colour draw per emission (burst, Emit call or frame of rate emission) instead
    /// of one per particle: a firework burst of one colour.
    bool ColorPerEmission = false;

    // Motion.
    /// Downward acceleration in world units per second squared.
    float Gravity = 0.0f;
    /// Fraction of velocity lost per second.
    float Drag = 0.0f;

    // Ground (World space only).
    /// Particles meet the ground profile set with SetGround instead of falling through
    /// it, so debris and dust settle on the level.
    bool CollideWithGround = false;
    /// How far to either side of a burst its ground profile reaches, in world units.
    float GroundReach = 3.0f;
    /// Fraction of the speed into the ground a particle bounces back with.
    float Bounce = 0.3f;
    /// Fraction of the speed along the ground a particle loses at each touch.
    float Friction = 0.5f;

    // Shape.
    /// Where particles start and which way they fly.
    EmitterShape Shape = EmitterShape::Cone;
    /// Half-angle of the cone in degrees.
    float ShapeAngle = 25.0f;
    /// Half the cone's base, or the circle's radius, in local units.
    float ShapeRadius = 0.1f;

    // Emission.
    /// Particles per second while emitting.
    float RateOverTime = 10.0f;
    /// Particles emitted at set times of each cycle.
    std::vector<ParticleBurst> Bursts;
    /// Live particles never exceed this (nor HardParticleLimit); emission beyond it is dropped.
    int MaxParticles = 1000;
    /// No system holds more, whatever its data says: a damaged scene cannot ask for
    /// gigabytes.
    static constexpr int HardParticleLimit = 100000;

    // Over lifetime (keys over the normalised age 0..1, sorted by age).
    /// (age, multiplier) of the start size.
    std::vector<glm::vec2> SizeOverLifetime;
    /// Multiplies the start colour.
    std::vector<ColorKey> ColorOverLifetime;

    // Look.
    /// The shape each particle is drawn as.
    ParticleLook Look = ParticleLook::Circle;
    /// How particles combine with the picture: Alpha, or Additive for glows on dark skies.
    BlendMode Blend = BlendMode::Alpha;
    /// Outline in world units (0: none), drawn in OutlineColor behind the fill; it
    /// fades with the particle.
    float OutlineWidth = 0.0f;
    /// The outline's colour (the game's dark ink by default).
    Color OutlineColor = Color::FromBytes(40, 40, 48);
    /// 0: a crisp disc; up to 1: the disc fades out toward its rim over that
    /// fraction of its radius (puffs of dust).
    float Softness = 0.0f;
    /// Sparks are stretched along their motion by their speed times this (seconds).
    float SparkStretch = 0.05f;

    /// A stopped system with its own random sequence.
    ParticleSystem();

    /// Starts emitting from the cycle's start (a playing system keeps its clock).
    void Play(bool withChildren = true);
    /// Stops emitting; live particles play out, or vanish with `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    /// Removes every live particle.
    void Clear(bool withChildren = true);
    /// Most samples of one ground profile.
    static constexpr int MaxGroundSamples = 41;
    /// Ground profiles kept at once: particles of older bursts than this many profiles
    /// back land on a newer one, so it outnumbers the bursts alive at a time.
    static constexpr int GroundProfiles = 96;
    /// A rise between two neighbouring samples above this (world units) is an edge, not
    /// a slope.
    static constexpr float StepRise = 0.2f;
    /// The ground under the particles born from now on, as heights (world y) of its top
    /// at x = x0 + i x step; NaN where a column has none. Between samples the ground runs
    /// straight. A particle keeps its centre half its size above the ground: falling
    /// onto it, it bounces and slides; running into a higher column from the side, it
    /// bounces back. Beyond the profile the ground goes on level (or as the ramp its
    /// ends show), and a particle that falls below it there is gone: it could only be
    /// sinking into ground nobody looked at. Only used with CollideWithGround.
    void SetGround(float x0, float step, std::span<const float> heights);
    /// New particles meet no ground.
    void ClearGround();
    /// The ground height the profile of the latest SetGround gives at `x` (NaN: none).
    float GroundAt(float x) const;
    /// Emits `count` particles now with the current start values, playing or not.
    void Emit(int count);
    /// Advances the clock, emission and particles by `seconds` of game time; the frame
    /// step calls it with the frame's game time.
    void Simulate(float seconds);

    /// Played and not finished: emitting, or past its last cycle with particles left.
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    /// Emitting or with live particles (and so, with `withChildren`, any system below).
    bool IsAlive(bool withChildren = true) const;
    /// Seconds into the current cycle.
    float Time() const { return _time; }

    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    /// The live particles, oldest first.
    std::span<const Particle> Particles() const { return _particles; }
    /// Copies up to out.size() live particles into `out`; returns how many.
    int GetParticles(std::span<Particle> out) const;
    /// Replaces the live particles with the first `count` of `particles` (at most
    /// MaxParticles); ones with no lifetime left die at the next step.
    void SetParticles(std::span<const Particle> particles, int count);

    /// Draws the live particles in one batch, oldest first (so the newest lie on top).
    void Draw(const DrawContext& context) override;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    uint32_t NextRandom();
    float Random01();
    float RandomRange(float a, float b);
    void EmitNow(int count);
    /// Bursts due in [from, to), or [from, to] at the end of a cycle.
    void EmitBurstsBetween(float from, float to, bool includeEnd);
    void StepParticles(float seconds);

    struct GroundProfile {
        float x0 = 0.0f;
        float step = 1.0f;
        int count = 0;
        float heights[MaxGroundSamples];
        float At(float x) const;
        bool Outside(float x) const { return x < x0 || x > x0 + step * float(count - 1); }
    };

    std::vector<Particle> _particles;
    /// A ring of profiles; new particles take _ground (-1: none).
    std::vector<GroundProfile> _grounds;
    int _ground = -1;
    int _nextGround = 0;
    ParticleBatch _batch;
    uint32_t _random;
    float _time = 0.0f;
    float _rateDebt = 0.0f;
    bool _playing = false;
    bool _emitting = false;
};

}  // namespace engine
