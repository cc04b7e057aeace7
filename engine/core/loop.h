#pragma once
// The frame: input, starts, physics steps, frame step, routines, after-frame step,
// rendering, end of frame (destruction, scene change). Systems (input, physics,
// tweens, audio, rendering) plug in through phase hooks.

#include <functional>
#include <string_view>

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

/// Orders of the engine's hooks within their phase (lower runs first), so that which
/// system is used first never decides what runs first.
namespace HookOrder {
inline constexpr int HostInput = -1000;   ///< FrameStart: the host gathers input
inline constexpr int Ui = -500;           ///< FrameStart: layout, then pointer events to widgets
inline constexpr int AudioClock = 0;      ///< FrameStart: the silent mixer clock without a device
inline constexpr int PhysicsTweens = -100;  ///< PhysicsStep: tweens that move bodies, before the step
inline constexpr int Physics = 0;         ///< PhysicsStep: the physics world steps and calls back
inline constexpr int Tweens = 0;          ///< Frame: tweens of game and real time
inline constexpr int Animation = 100;     ///< Frame: animators, after tweens
inline constexpr int HostClear = -1000;   ///< Render: the host clears the target
inline constexpr int Cameras = 0;         ///< Render: cameras draw, canvases over them
}  // namespace HookOrder

class Loop {
public:
    /// Adds a hook; lower `order` runs first within a phase. Returns a token.
    static int AddHook(LoopPhase phase, std::function<void()> hook, int order = 0);
    static void RemoveHook(int token);

    /// Installs a system's hook once under `name`: later calls with the same name change
    /// nothing, and ResetHooks keeps it. Systems call this on first use.
    static void AddSystemHook(std::string_view name, LoopPhase phase, int order, std::function<void()> hook);

    /// Runs one whole frame of `realDelta` real seconds.
    static void RunFrame(double realDelta);

    /// Drops every hook added with AddHook (tests); systems' hooks stay.
    static void ResetHooks();
};

}  // namespace engine
