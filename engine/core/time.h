#pragma once
// Game and real time as the frame loop advances them.

#include <cstdint>
#include <functional>

namespace engine {

/// The clock every component reads. The loop advances it once per frame and once
/// per physics step; tests drive it through a manual clock.
class Time {
public:
    /// Length of one physics step in game seconds. Air time, flips and distance
    /// are scored per step, so this never changes at run time.
    static constexpr double FixedDeltaTime = 0.02;
    /// A slow frame runs at most this many physics steps; the rest of its game
    /// time is dropped so a slow frame cannot spiral.
    static constexpr int MaxStepsPerFrame = 12;
    /// The longest real frame the loop accepts; longer gaps (a debugger stop,
    /// a dragged window) count as this.
    static constexpr double MaxRealDelta = 0.25;

    /// Scale of game time against real time (0 pauses, 0.2 slow motion, 10 fast).
    static float TimeScale();
    static void SetTimeScale(float scale);

    /// Game seconds since start (scaled). Inside a physics step: the step's time.
    static double GameTime();
    /// Real seconds since start (unscaled), as the loop counts them: each frame capped
    /// at MaxRealDelta.
    static double RealTime();
    /// Seconds of the real-time clock since the program started: start-up and long
    /// frames count in full. What played time is measured by.
    static double SinceStartup();
    /// Game seconds of this frame (scaled); inside a physics step: FixedDeltaTime.
    static float DeltaTime();
    /// Real seconds of this frame.
    static float UnscaledDeltaTime();
    /// Frames completed since start.
    static int64_t FrameCount();
    /// True while the loop runs physics steps and their callbacks.
    static bool InPhysicsStep();
    /// Fraction of a physics step that game time has run past the last step,
    /// in [0, 1): what drawn placements interpolate by.
    static float PhysicsInterpolation();

    /// Loop-side controls (the frame loop and test harness use these).
    struct Driver {
        /// Starts a frame of `realDelta` real seconds; returns how many physics
        /// steps it must run.
        static int BeginFrame(double realDelta);
        static void BeginPhysicsStep();
        static void EndPhysicsStep();
        static void EndFrame();
        /// Back to time zero, scale 1 (between tests). The start-up clock stays.
        static void Reset();
        /// Where SinceStartup reads (tests: a manual clock); null: the system's steady
        /// clock since the program started.
        static void SetStartupClock(std::function<double()> clock);
    };
};

}  // namespace engine
