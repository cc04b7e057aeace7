#pragma once
// The frame: input, starts, physics steps, frame step, routines, after-frame step,
// rendering, end of frame (destruction, scene change). Systems (input, physics,
// tweens, audio, rendering) plug in through phase hooks.

#include <functional>

namespace engine {

/// Where a hook runs within a frame, in frame order.
enum class LoopPhase {
    FrameStart,   ///< before anything else: input is gathered here
    PhysicsStep,  ///< inside each physics step, after the components' physics step
    Frame,        ///< after the components' frame step and the routines it wakes
    AfterFrame,   ///< after the components' after-frame step
    Render,       ///< drawing
    EndOfFrame,   ///< after end-of-frame routines, before destruction and scene change
};

class Loop {
public:
    /// Adds a hook; lower `order` runs first within a phase. Returns a token.
    static int AddHook(LoopPhase phase, std::function<void()> hook, int order = 0);
    static void RemoveHook(int token);

    /// Runs one whole frame of `realDelta` real seconds.
    static void RunFrame(double realDelta);

    /// Drops every hook (tests).
    static void ResetHooks();
};

}  // namespace engine
