/*
 * Keeps the program's clocks: real time, game time scaled by the time scale, and the game time
 * that physics has reached. BeginFrame advances the first two and returns how many fixed steps are
 * due; the caller wraps each step in BeginPhysicsStep and EndPhysicsStep, and EndFrame counts the
 * frame. During a step, GameTime and DeltaTime answer with physics values.
 */
#include "engine/core/time.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {
namespace {

struct Clock {
    float timeScale = 1.0f;
    double gameTime = 0.0;
    double realTime = 0.0;
    double physicsTime = 0.0;  // game time the physics steps have reached
    float deltaTime = 0.0f;
    float unscaledDelta = 0.0f;
    int64_t frameCount = 0;
    bool inPhysics = false;
    double frameGameTime = 0.0;
};

Clock g_clock;

// Taken while the program loads, before main.
const std::chrono::steady_clock::time_point g_startup = std::chrono::steady_clock::now();
std::function<double()> g_startupClock;

}  // namespace

float Time::TimeScale() { return g_clock.timeScale; }
// Negative scales become 0, which stops game time while real time runs on; a non-finite scale
// becomes 1.
void Time::SetTimeScale(float scale) { g_clock.timeScale = std::isfinite(scale) ? std::max(0.0f, scale) : 1.0f; }
double Time::GameTime() { return g_clock.inPhysics ? g_clock.physicsTime : g_clock.gameTime; }
double Time::RealTime() { return g_clock.realTime; }

double Time::SinceStartup() {
    if (g_startupClock) return g_startupClock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_startup).count();
}

void Time::Driver::SetStartupClock(std::function<double()> clock) { g_startupClock = std::move(clock); }
float Time::DeltaTime() { return g_clock.inPhysics ? static_cast<float>(FixedDeltaTime) : g_clock.deltaTime; }
float Time::UnscaledDeltaTime() { return g_clock.unscaledDelta; }
int64_t Time::FrameCount() { return g_clock.frameCount; }
bool Time::InPhysicsStep() { return g_clock.inPhysics; }

// How far game time is ahead of physics, as a share of one step: 0.005 s ahead with 0.02 s steps
// gives 0.25. The result stays below 1.
float Time::PhysicsInterpolation() {
    double behind = g_clock.gameTime - g_clock.physicsTime;
    return static_cast<float>(std::clamp(behind / FixedDeltaTime, 0.0, 0.999999));
}

int Time::Driver::BeginFrame(double realDelta) {
    realDelta = std::clamp(realDelta, 0.0, MaxRealDelta);
    g_clock.unscaledDelta = static_cast<float>(realDelta);
    g_clock.realTime += realDelta;
    double gameDelta = realDelta * g_clock.timeScale;
    g_clock.deltaTime = static_cast<float>(gameDelta);
    g_clock.gameTime += gameDelta;

    // Steps are counted with a small tolerance so that 0.02 s frames at scale 1
    // give exactly one step each despite floating-point drift.
    constexpr double epsilon = 1e-9;
    int steps = static_cast<int>(std::floor((g_clock.gameTime - g_clock.physicsTime) / FixedDeltaTime + epsilon));
    // Moving physicsTime forward leaves exactly the capped number of steps to run, so a long frame
    // builds up no backlog for later frames.
    if (steps > MaxStepsPerFrame) {
        steps = MaxStepsPerFrame;
        // Drop the time the capped steps cannot cover.
        g_clock.physicsTime = g_clock.gameTime - MaxStepsPerFrame * FixedDeltaTime;
    }
    return std::max(steps, 0);
}

void Time::Driver::BeginPhysicsStep() {
    g_clock.inPhysics = true;
    g_clock.physicsTime += FixedDeltaTime;
}

void Time::Driver::EndPhysicsStep() { g_clock.inPhysics = false; }

void Time::Driver::EndFrame() { ++g_clock.frameCount; }

// Restores the time scale too, but leaves a clock set through SetStartupClock in place.
void Time::Driver::Reset() { g_clock = Clock(); }

}  // namespace engine
