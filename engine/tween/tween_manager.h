#pragma once
// Runs every live tween from the frame loop: game-time and real-time tweens after the
// frame step, physics-step tweens inside each physics step.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/tween.h"

namespace engine {

/// The one owner of live tweens (TweenManager::Get()). Its loop hooks are system
/// hooks installed with the first tween (they survive Loop::ResetHooks). Tweens may be
/// started, completed and killed from their own actions while tweens are updated:
/// a tween started then waits for the next update; a killed one is removed after it.
class TweenManager {
public:
    static TweenManager& Get();

    /// Takes a new tween into the update lists.
    void Add(std::shared_ptr<detail::TweenCore> tween);
    /// Moves a tween whose clock changed between the frame and the physics-step list.
    void Relist(const std::shared_ptr<detail::TweenCore>& tween);

    /// Kills every live tween of `target` (completing each first with `complete`);
    /// returns how many.
    int Kill(const Object* target, bool complete);
    /// Completes every live finite tween of `target`; returns how many.
    int Complete(const Object* target);
    /// True while any tween of `target` is alive.
    bool IsTweening(const Object* target) const;
    /// Kills (or completes, then kills) every tween; returns how many were alive.
    int KillAll(bool complete);
    /// Live tweens.
    int AliveCount() const;

    /// Multiplies the time of every tween (1: normal speed).
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale);

    /// Runs the game-time and real-time tweens by this frame's time.
    void UpdateFrame();
    /// Runs the physics-step tweens by one step.
    void UpdatePhysicsStep();

    /// Drops every tween without running actions, and the time scale back to 1 (tests).
    void Reset();

private:
    TweenManager() = default;
    void EnsureHooks();
    /// A clock that went back to zero means the engine was reset (between tests): the
    /// tweens of before may hold actions on objects that are gone, so they are dropped.
    void CheckClockReset();
    void Compact(std::vector<std::shared_ptr<detail::TweenCore>>& list);
    template <class F>
    void ForEachLive(F&& visit) const;

    std::vector<std::shared_ptr<detail::TweenCore>> _frame;
    std::vector<std::shared_ptr<detail::TweenCore>> _physics;
    float _timeScale = 1.0f;
    int _updating = 0;
    double _lastRealTime = 0.0;
    int64_t _lastFrame = 0;
};

}  // namespace engine
