/*
 * Ages, moves, emits and draws the particles of one effect. Each frame Simulate first steps the
 * live particles and then emits from the rate and the bursts, so new particles start the next step
 * where they were born. Play and Stop steer two flags: one for emission, the other kept set while
 * leftover particles live on. World-space particles can land on height profiles kept in a ring of
 * slots; each particle remembers its slot, so a new profile leaves earlier particles on theirs
 * until the slot is reused. Draw turns the particles into flat shapes in one reused batch.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/field_numbers.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/graphics/camera.h"

namespace engine {
namespace {

constexpr float DegToRad = 3.14159265f / 180.0f;
/// A huge frame step runs at most this many whole cycles of a looping system; the
/// bursts of the skipped ones would only pile up beyond the cap anyway.
constexpr int MaxCyclesPerStep = 64;

Color32 ToColor32(const Color& c) {
    return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}

Color ToColor(Color32 c) { return Color::FromBytes(c.r, c.g, c.b, c.a); }

uint32_t NextSeed() {
    static uint32_t counter = 0;
    // Spread consecutive counters over the whole word (a multiplicative hash).
    uint32_t seed = (++counter) * 2654435761u;
    // Xorshift can never leave a state of zero, so a zero seed is replaced.
    return seed ? seed : 1u;
}

}  // namespace

void FieldCodec<ParticleBurst>::Read(const Json& j, ParticleBurst& v, const RefResolver&) {
    if (!j.is_object() || !j.contains("count")) throw std::runtime_error("a burst is { \"time\": t, \"count\": n }");
    // Resets to the defaults first, so optional fields absent from the JSON do not keep what v
    // held before.
    v = ParticleBurst{};
    v.Count = ReadIntegerField<int>(j.at("count"));
    if (j.contains("time")) v.Time = ReadFloatField(j.at("time"));
    if (j.contains("cycles")) v.Cycles = ReadIntegerField<int>(j.at("cycles"));
    if (j.contains("interval")) v.Interval = ReadFloatField(j.at("interval"));
}

Json FieldCodec<ParticleBurst>::Write(const ParticleBurst& v, RefWriter&) {
    return Json{{"time", v.Time}, {"count", v.Count}, {"cycles", v.Cycles}, {"interval", v.Interval}};
}

ParticleSystem::ParticleSystem() : _random(NextSeed()) {}

uint32_t ParticleSystem::NextRandom() {
    // xorshift32: plenty for looks, and private so effects never disturb seeded game sequences.
    uint32_t x = _random;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    _random = x;
    return x;
}

// The top 24 bits over 2^24 fit a float exactly, so the result stays below 1 and is never rounded
// up to it.
float ParticleSystem::Random01() { return float(NextRandom() >> 8) * (1.0f / 16777216.0f); }

float ParticleSystem::RandomRange(float a, float b) { return a + (b - a) * Random01(); }

void ParticleSystem::OnStart() {
    if (PlayOnStart) Play(false);
}

void ParticleSystem::OnFrame() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Play(bool withChildren) {
    auto play = [](ParticleSystem& s) {
        // A system that is still emitting keeps its clock, so calling Play again does not repeat
        // its bursts.
        if (!s._emitting) {
            s._time = 0.0f;
            s._rateDebt = 0.0f;
            s._emitting = true;
        }
        s._playing = true;
    };
    if (!withChildren) {
        play(*this);
        return;
    }
    for (ParticleSystem* s : Owner().GetComponentsInChildren<ParticleSystem>(true)) play(*s);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    auto stop = [clear](ParticleSystem& s) {
        s._emitting = false;
        if (clear) s._particles.clear();
        // With particles left the system goes on playing; Simulate drops the flag once the last
        // one has died.
        if (s._particles.empty()) s._playing = false;
    };
    if (!withChildren) {
        stop(*this);
        return;
    }
    for (ParticleSystem* s : Owner().GetComponentsInChildren<ParticleSystem>(true)) stop(*s);
}

void ParticleSystem::Clear(bool withChildren) {
    auto clear = [](ParticleSystem& s) {
        s._particles.clear();
        if (!s._emitting) s._playing = false;
    };
    if (!withChildren) {
        clear(*this);
        return;
    }
    for (ParticleSystem* s : Owner().GetComponentsInChildren<ParticleSystem>(true)) clear(*s);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (_emitting || !_particles.empty()) return true;
    if (!withChildren) return false;
    for (ParticleSystem* s : Owner().GetComponentsInChildren<ParticleSystem>(true))
        if (s->_emitting || !s->_particles.empty()) return true;
    return false;
}

void ParticleSystem::Emit(int count) { EmitNow(count); }

// Copies the heights, sample i standing at x0 + i * step; samples beyond MaxGroundSamples are left
// out. Unusable input removes the ground for new particles.
void ParticleSystem::SetGround(float x0, float step, std::span<const float> heights) {
    if (heights.empty() || !std::isfinite(x0) || !(step > 0) || !std::isfinite(step)) {
        ClearGround();
        return;
    }
    if (_grounds.empty()) _grounds.resize(GroundProfiles);
    GroundProfile& ground = _grounds[size_t(_nextGround)];
    ground.x0 = x0;
    ground.step = step;
    ground.count = int(std::min(heights.size(), size_t(MaxGroundSamples)));
    std::copy_n(heights.begin(), ground.count, ground.heights);
    _ground = _nextGround;
    // A slot is overwritten after GroundProfiles further calls, and particles that still refer to
    // it then meet the new heights.
    _nextGround = (_nextGround + 1) % GroundProfiles;
}

// Only particles emitted from now on lose the ground; those in flight keep their slot, whose
// heights stay stored.
void ParticleSystem::ClearGround() { _ground = -1; }

float ParticleSystem::GroundAt(float x) const {
    return _ground < 0 ? std::numeric_limits<float>::quiet_NaN() : _grounds[size_t(_ground)].At(x);
}

// Ground height at x, or NaN where there is none. The position is first turned into sample units:
// with x0 = 10 and step = 0.5, x = 11.2 gives 2.4, which lies between samples 2 and 3.
float ParticleSystem::GroundProfile::At(float x) const {
    if (count == 1) return heights[0];
    const float at = (x - x0) / step;
    // Must come before the conversion to int below, which is undefined for NaN.
    if (std::isnan(at)) return at;
    if (at < 0.0f || at > float(count - 1)) {
        // Beyond its ends the ground goes on level, or as a slope where its last samples
        // lie on one straight line (a ramp stays a ramp; a step does not become one).
        const bool low = at < 0.0f;
        const int end = low ? 0 : count - 1;
        // Looks up to four samples inward from the end: of 10 samples, the high side compares 9
        // with 5.
        const int inner = low ? std::min(4, count - 1) : std::max(count - 5, 0);
        const float h0 = heights[end], h1 = heights[inner];
        if (std::isnan(h0) || std::isnan(h1) || end == inner) return h0;
        const float slope = (h0 - h1) / float(end - inner);  // per sample
        // The negated test makes a NaN sample fail too, so a gap near the end also leaves the
        // ground level.
        for (int k = std::min(end, inner) + 1; k < std::max(end, inner); ++k)
            if (!(std::abs(heights[k] - (h0 + slope * float(k - end))) < 0.02f)) return h0;
        // The slope per sample becomes a rise per unit, held to 2 either way, times the signed
        // distance past the end. With step 0.5 and 0.1 per sample, one unit beyond the high end
        // adds 0.2.
        return h0 + std::clamp(slope / step, -2.0f, 2.0f) * (at - float(end)) * step;
    }
    // The last sample itself is in range; the limit then gives t = 1 instead of reading past it.
    const int i = std::min(int(at), count - 2);
    const float t = at - float(i);
    // A column without ground next to one with it: the ground ends at the nearer one.
    if (std::isnan(heights[i])) return t > 0.5f ? heights[i + 1] : heights[i];
    // As on the other side, exactly halfway counts as having no ground.
    if (std::isnan(heights[i + 1])) return t < 0.5f ? heights[i] : heights[i + 1];
    // A rise of more than a few centimetres between two samples is a step's edge
    // somewhere between them: the higher side holds up to the next sample, so particles
    // may hover a little by a step but never cut into its corner.
    if (std::abs(heights[i + 1] - heights[i]) > StepRise) return std::max(heights[i], heights[i + 1]);
    return heights[i] + (heights[i + 1] - heights[i]) * t;
}

void ParticleSystem::EmitNow(int count) {
    // Negative when MaxParticles was lowered below the live count; nothing is emitted then, and
    // the surplus lives out its time.
    const int room = std::clamp(MaxParticles, 0, HardParticleLimit) - ParticleCount();
    count = std::min(count, room);
    if (count <= 0) return;

    const bool world = Space == SimulationSpace::World;
    // Local particles stay relative to the system, and Draw applies the transform to them instead.
    const glm::mat4 toWorld = world ? GetTransform().LocalToWorld() : glm::mat4(1.0f);
    const glm::quat turn = world ? GetTransform().Rotation() : glm::quat(1, 0, 0, 0);
    // Drawn once per call, so that with ColorPerEmission all particles of this emission share one
    // colour and shade.
    const uint32_t emissionPick = NextRandom();
    const float emissionShade = Random01();
    const float radius = std::max(0.0f, ShapeRadius);

    _particles.reserve(_particles.size() + size_t(count));
    for (int i = 0; i < count; ++i) {
        glm::vec2 position{0.0f};
        glm::vec2 direction{0.0f, 1.0f};
        switch (Shape) {
            case EmitterShape::Point: {
                float a = Random01() * 6.2831853f;
                direction = {std::cos(a), std::sin(a)};
                break;
            }
            case EmitterShape::Cone: {
                // The angle is taken from the emitter's up axis to both sides, so a ShapeAngle of
                // 30 spreads over 60 degrees.
                float a = RandomRange(-ShapeAngle, ShapeAngle) * DegToRad;
                direction = {-std::sin(a), std::cos(a)};
                position = {RandomRange(-radius, radius), 0.0f};
                break;
            }
            case EmitterShape::Circle: {
                float a = Random01() * 6.2831853f;
                direction = {std::cos(a), std::sin(a)};
                // The square root spreads particles evenly over the area. A plain random radius
                // would put half of them within half the radius, a quarter of the disc.
                position = direction * (radius * std::sqrt(Random01()));
                break;
            }
        }
        Particle p;
        // Randomness only lowers the value: a StartSpeed of 10 with 0.3 gives speeds between 7 and
        // 10. Lifetime and size work the same way.
        const float speed = StartSpeed * (1.0f - SpeedRandomness * Random01());
        p.Position = glm::vec3(toWorld * glm::vec4(position, 0.0f, 1.0f));
        p.Velocity = turn * glm::vec3(direction * speed, 0.0f);
        p.StartLifetime = StartLifetime * (1.0f - LifetimeRandomness * Random01());
        p.RemainingLifetime = p.StartLifetime;
        p.StartSize = glm::vec3(StartSize * (1.0f - SizeRandomness * Random01()));
        p.Rotation3D = {0.0f, 0.0f, RandomRange(StartRotation.x, StartRotation.y)};
        p.AngularVelocity = RandomRange(AngularSpeed.x, AngularSpeed.y);
        Color color = StartColor;
        if (!RandomColors.empty())
            color = RandomColors[(ColorPerEmission ? emissionPick : NextRandom()) % RandomColors.size()];
        // One factor for all three colour channels changes the brightness and leaves the hue and
        // alpha alone.
        const float shade = 1.0f - std::clamp(ColorVariation, 0.0f, 1.0f) * (ColorPerEmission ? emissionShade : Random01());
        p.StartColor = ToColor32({color.r * shade, color.g * shade, color.b * shade, color.a});
        if (CollideWithGround && world) p.Ground = _ground;
        _particles.push_back(p);
    }
}

// The range includes from but not to, so a burst at 0.1 fires once when one step ends at 0.1 and
// the next begins there. The end of a cycle is included, because no later range starts at that
// time.
void ParticleSystem::EmitBurstsBetween(float from, float to, bool includeEnd) {
    for (const ParticleBurst& burst : Bursts) {
        const int cycles = std::max(1, burst.Cycles);
        for (int c = 0; c < cycles; ++c) {
            const float at = burst.Time + float(c) * std::max(0.0f, burst.Interval);
            if (at >= from && (at < to || (includeEnd && at == to))) EmitNow(burst.Count);
            // Without an interval the repeats would all fall on the same moment, so the burst
            // fires once.
            if (burst.Interval <= 0) break;
        }
    }
}

void ParticleSystem::Simulate(float seconds) {
    if (!(seconds > 0)) return;  // paused (time scale 0) or a bad step: nothing moves
    // Particles that expire here make room under the cap for the emission below.
    StepParticles(seconds);
    if (_emitting) {
        // A looping duration must be above zero, since the loop takes it off until the step is
        // used up. One that does not loop may be zero: it fires its bursts at time 0 and stops.
        const float duration = Looping ? std::max(Duration, 0.001f) : std::max(Duration, 0.0f);
        float from = _time;
        float to = _time + seconds;
        // Each pass covers the part of the step inside one cycle. With a duration of 1, a clock at
        // 0.9 and a step of 0.3, the passes cover 0.9 to 1 and 0 to 0.2, and the clock ends at
        // 0.2.
        for (int cycle = 0;; ++cycle) {
            const float end = std::min(to, duration);
            EmitBurstsBetween(from, end, to >= duration);
            // Carries the fraction of a particle between frames: a rate of 10 at steps of 0.016
            // adds 0.16 each time, so the seventh step emits one and keeps 0.12.
            _rateDebt += std::max(0.0f, RateOverTime) * std::max(0.0f, end - from);
            const float whole = std::floor(_rateDebt);
            _rateDebt -= whole;
            // Limited while still a float, because a huge rate could exceed the range of int.
            EmitNow(int(std::min(whole, float(MaxParticles) + 1.0f)));
            if (to < duration) {
                _time = to;
                break;
            }
            if (!Looping) {
                _time = duration;
                _emitting = false;
                break;
            }
            to -= duration;
            from = 0.0f;
            if (cycle + 1 >= MaxCyclesPerStep) {
                _time = std::fmod(to, duration);
                break;
            }
        }
    }
    if (!_emitting && _particles.empty()) _playing = false;
}

// Moves the survivors and drops the dead in one pass. The write position never passes the read
// position, so no unread particle is overwritten and the drawing order is kept.
void ParticleSystem::StepParticles(float seconds) {
    glm::vec3 gravity{0.0f, -Gravity, 0.0f};
    // Gravity points down in the world, so a turned local system needs it in its own axes.
    if (Space == SimulationSpace::Local) gravity = GetTransform().InverseTransformDirection(gravity);
    // Held at 0 so that strong drag over a long step stops a particle instead of reversing it: a
    // Drag of 5 over 0.3 seconds would give -0.5.
    const float keep = std::max(0.0f, 1.0f - Drag * seconds);
    size_t alive = 0;
    for (size_t i = 0; i < _particles.size(); ++i) {
        Particle p = _particles[i];
        const glm::vec3 previous = p.Position;
        p.RemainingLifetime -= seconds;
        if (p.RemainingLifetime <= 0) continue;
        p.Velocity = (p.Velocity + gravity * seconds) * keep;
        p.Position += p.Velocity * seconds;
        p.Rotation3D.z += p.AngularVelocity * seconds;
        // SetParticles can bring in any slot number, so it is checked before use.
        if (p.Ground >= 0 && size_t(p.Ground) < _grounds.size()) {
            const GroundProfile& ground = _grounds[size_t(p.Ground)];
            // Where there is no ground the height is NaN, the comparisons below fail and the
            // particle falls on.
            const float height = ground.At(p.Position.x);
            const float radius =
                0.5f * std::max(p.StartSize.x, p.StartSize.y) * EvaluateScaleKeys(SizeOverLifetime, p.NormalizedAge());
            if (height + radius > p.Position.y && ground.Outside(p.Position.x)) continue;
            if (height + radius > p.Position.y) {
                const float before = ground.At(previous.x);
                // This factor is for friction and hides the drag factor of the same name outside
                // the loop.
                const float keep = std::clamp(1.0f - Friction, 0.0f, 1.0f);
                const float bounce = std::clamp(Bounce, 0.0f, 1.0f);
                // A side hit needs both the old position and the old ground to be clearly below
                // the new column. With radius 0.1 and ground rising from 0 to 1, a particle at 0.5
                // is turned back, while one coming from 1.2 lands on top.
                if (!std::isnan(before) && previous.y < height + radius - 0.05f && before < height - 0.05f) {
                    // Into a higher column from the side (a step, a wall): back it goes.
                    p.Position.x = previous.x;
                    p.Velocity.x = -p.Velocity.x * bounce;
                } else {
                    // Onto the ground: it bounces in part and the ground rubs off its
                    // sliding, so debris settles instead of sinking.
                    p.Position.y = height + radius;
                    // Only a falling particle is reflected; one already rising would be pushed
                    // back into the ground.
                    if (p.Velocity.y < 0) p.Velocity.y = -p.Velocity.y * bounce;
                    p.Velocity.x *= keep;
                    p.AngularVelocity *= keep;
                }
            }
        }
        _particles[alive++] = p;
    }
    _particles.resize(alive);
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
    const size_t n = std::min(out.size(), _particles.size());
    std::copy_n(_particles.begin(), n, out.begin());
    return int(n);
}

// Replaces the whole set: live particles beyond the accepted count are gone, and a negative count
// leaves none. The emission state is not touched.
void ParticleSystem::SetParticles(std::span<const Particle> particles, int count) {
    const size_t n = std::min({size_t(std::max(count, 0)), particles.size(),
                               size_t(std::clamp(MaxParticles, 0, HardParticleLimit))});
    _particles.assign(particles.begin(), particles.begin() + std::ptrdiff_t(n));
}

void ParticleSystem::Draw(const DrawContext& context) {
    if (_particles.empty()) return;
    // Cameras are orthographic and unturned: world x-y maps to pixels affinely.
    const glm::vec2 origin = context.ToScreen({0, 0, 0});
    // Pixel vectors of one world unit along x and y. A particle's place is then a weighted sum of
    // them, without a ToScreen call for each one.
    const glm::vec2 ex = context.ToScreen({1, 0, 0}) - origin;
    const glm::vec2 ey = context.ToScreen({0, 1, 0}) - origin;
    const float ppu = std::sqrt(ey.x * ey.x + ey.y * ey.y);
    if (ppu <= 0) return;
    const bool local = Space == SimulationSpace::Local;
    const glm::mat4 toWorld = local ? DrawMatrix() : glm::mat4(1.0f);
    // The length of the matrix's first column, used as one scale for both sides, the outline and
    // the size.
    const float scale = local ? std::sqrt(toWorld[0][0] * toWorld[0][0] + toWorld[0][1] * toWorld[0][1]) : 1.0f;
    const RectF view = context.camera.PixelRect();
    const float outline = std::max(0.0f, OutlineWidth) * ppu * scale;
    const Color outlineBase = OutlineColor;

    _batch.Clear();
    for (const Particle& p : _particles) {
        const glm::vec3 world = local ? glm::vec3(toWorld * glm::vec4(p.Position, 1.0f)) : p.Position;
        const glm::vec2 s = origin + world.x * ex + world.y * ey;
        const float age = p.NormalizedAge();
        const float size = EvaluateScaleKeys(SizeOverLifetime, age) * scale;
        const float width = p.StartSize.x * size * ppu;
        const float height = p.StartSize.y * size * ppu;
        if (width <= 0 || height <= 0) continue;
        const Color color = ToColor(p.StartColor) * EvaluateColorKeys(ColorOverLifetime, age);
        const Color32 fill = ToColor32(color);
        Color32 rim = ToColor32(outlineBase);
        // The outline fades with the particle's alpha but keeps its own colour.
        rim.a = Color::ToByte(outlineBase.a * color.a);

        glm::vec2 velocity{0.0f};
        // The full larger side, not half of it, so a turned square is covered too: its corner lies
        // at most about 0.71 of that side from the centre.
        float reach = std::max(width, height);
        if (Look == ParticleLook::Spark) {
            // The zero fourth component keeps the matrix's translation out of the velocity.
            const glm::vec3 v = local ? glm::vec3(toWorld * glm::vec4(p.Velocity, 0.0f)) : p.Velocity;
            velocity = v.x * ex + v.y * ey;
            reach += std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y) * SparkStretch;
        }
        if (s.x + reach < view.x || s.y + reach < view.y || s.x - reach > view.x + view.width ||
            s.y - reach > view.y + view.height)
            continue;

        switch (Look) {
            case ParticleLook::Circle:
                _batch.AddCircle(s, width * 0.5f, fill, outline, rim, Softness);
                break;
            case ParticleLook::Square: {
                const float a = p.Rotation3D.z * DegToRad;
                const float c = std::cos(a), sn = std::sin(a);
                // Uses the size in world units, since ex and ey already hold the pixels per unit.
                const glm::vec2 across = (c * ex + sn * ey) * (0.5f * p.StartSize.x * size);
                const glm::vec2 down = (-sn * ex + c * ey) * (0.5f * p.StartSize.y * size);
                _batch.AddBox(s, across, down, fill, outline, rim);
                break;
            }
            case ParticleLook::Spark: {
                const float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
                // A particle at rest has no direction, so its spark points up; y grows downward on
                // screen.
                glm::vec2 dir = speed > 1e-4f ? velocity / speed : glm::vec2(0.0f, -1.0f);
                const float half = width * 0.5f;
                // With a half width of 2 pixels, a speed of 100 and a SparkStretch of 0.05, the
                // head lies 2 pixels ahead of the particle and the tail 7 behind.
                _batch.AddSpark(s + dir * half, s - dir * (half + speed * SparkStretch), half, fill);
                break;
            }
        }
    }
    _batch.Draw(context.renderer, Blend);
}

}  // namespace engine
