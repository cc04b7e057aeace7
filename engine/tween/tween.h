#pragma once
// One tween: a value that runs from a start to an end over a duration, with its
// delay, loops, ease, time base and actions, and the handle code holds to it.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace engine {

/// How a tween with several loops goes on after each loop.
enum class LoopType : std::uint8_t {
    Restart,      ///< each loop starts again from the start value
    Yoyo,         ///< every second loop runs backwards, end to start
    Incremental,  ///< each loop starts where the last one ended, adding the change again
};

/// The clock a tween runs on.
enum class TweenUpdate : std::uint8_t {
    GameTime,     ///< scaled time, every frame: frozen at time scale 0
    RealTime,     ///< unscaled time, every frame: runs on while the game is paused
    PhysicsStep,  ///< every physics step, in 0.02 s of game time
};

/// How a rotation tween turns towards its end angles.
enum class RotateMode {
    Shortest,   ///< each angle the short way, never more than half a turn
    Beyond360,  ///< along the whole difference of the angles, full turns included
};

namespace detail {

/// The timeline every tween shares; subclasses read and write the animated value.
/// Owned by the tween manager while alive and by every handle to it.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Read on every update, so kept together at the front, flags first. The target's
    // anchor is held directly (as a handle does) so the update pass can fetch it ahead.
    bool alive = true;
    bool started = false;
    bool relative = false;
    bool inPhysicsList = false;
    bool finishing = false;  // inside Finish: its update action must not complete it again
    Ease ease = DefaultEase;
    LoopType loopType = LoopType::Restart;
    TweenUpdate update = TweenUpdate::GameTime;
    int loops = 1;
    int completedLoops = 0;
    float duration = 0.0f;
    float delay = 0.0f;
    double delayElapsed = 0.0;
    double elapsed = 0.0;  // since the start, delay excluded
    std::shared_ptr<ObjectAnchor> targetAnchor;
    /// The object whose value the tween writes (a transform's object, a component);
    /// accessors reach it by plain pointer, valid while this anchor holds it.
    std::shared_ptr<ObjectAnchor> accessAnchor;
    EaseParams easeParams;

    /// Start, update and completion actions; most tweens have none, so they live apart.
    struct Actions {
        std::function<void()> onStart;
        std::function<void()> onUpdate;
        std::vector<std::function<void()>> onComplete;
    };
    std::unique_ptr<Actions> actions;
    Actions& EditActions() {
        if (!actions) actions = std::make_unique<Actions>();
        return *actions;
    }

    /// Alive and its target (if it has one) and animated object still exist.
    bool IsLive() const { return alive && !TargetGone(); }
    bool TargetGone() const {
        return (targetAnchor && !targetAnchor->object) || (accessAnchor && !accessAnchor->object);
    }
    /// The target, or null when it has none or it is gone.
    Object* Target() const { return targetAnchor ? targetAnchor->object : nullptr; }
    void SetTarget(Object* object) { targetAnchor = object ? object->Anchor() : nullptr; }

    /// Moves the tween on by `delta` seconds of its clock.
    void Advance(double delta);
    /// Jumps to the end of the last loop, firing update and completion actions. Does
    /// nothing to an endless tween.
    void Complete();
    /// Ends the tween where it stands; no action runs.
    void Kill() { alive = false; }
    /// Drops the actions and the accessors once the manager has let go of a dead tween.
    void Release();

    /// The from mode: the value jumps now to the given end (or the present value plus
    /// it, when relative) and the tween runs back to the present value.
    virtual void ApplyFrom(bool isRelative) = 0;

protected:
    /// Reads the start value and works out the change, at the start.
    virtual void Begin() = 0;
    /// Writes the value `share` of the change along, `cycles` whole changes past the start.
    virtual void Apply(float share, int cycles) = 0;
    virtual void ReleaseAccess() = 0;

private:
    bool Start();
    void ApplyAt(double time);
    void Finish();
    void RunUpdate();
};

}  // namespace detail

/// A handle to a tween: copy it freely; it outlives the tween and then reads as not
/// alive. A default-made handle is "no tween"; every setter of a handle that is no
/// tween or a dead one does nothing, so calls chain safely:
///   Tweens::Move(box, {0, 3, 0}, 0.5f).SetEase(Ease::OutBack).SetUpdate(TweenUpdate::RealTime);
/// Setters apply before the tween starts (after its delay) unless they say otherwise.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : _core(std::move(core)) {}

    /// True when this names a tween, alive or not.
    explicit operator bool() const { return _core != nullptr; }
    /// Still running or waiting for its delay: not completed, not killed, and its target
    /// not destroyed.
    bool IsAlive() const { return _core && _core->IsLive(); }

    /// The object the tween belongs to: destroying it stops the tween without touching
    /// anything, and Tweens::Kill(target) finds it. Null clears it.
    Tween& SetTarget(Object* target);
    Tween& SetEase(Ease ease, const EaseParams& params = {});
    /// Seconds before the start; only before the tween has started.
    Tween& SetDelay(float seconds);
    /// Number of loops (-1: endless; 0 counts as 1) and how they follow each other.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUpdate(TweenUpdate update);
    /// The end value is an offset from the start value, read when the tween starts.
    Tween& SetRelative(bool relative = true);
    /// Turns the tween round now: the value jumps to the end value (or the present
    /// value plus it, with `relative`) and runs back to the present value.
    Tween& From(bool relative = false);
    /// Runs once when the tween starts, after its delay; replaces any earlier one.
    Tween& OnStart(std::function<void()> action);
    /// Runs after every update of the value; replaces any earlier one.
    Tween& OnUpdate(std::function<void()> action);
    /// Adds a completion action; completion actions run in the order they were added,
    /// after the last loop. A tween that is killed runs none.
    Tween& OnComplete(std::function<void()> action);
    /// Replaces every completion action with this one (none: clears them).
    Tween& SetOnComplete(std::function<void()> action);

    /// Jumps to the end of the last loop, running update and completion actions; does
    /// nothing to an endless tween.
    void Complete();
    /// Stops the tween where it stands (completing it first with `complete`).
    void Kill(bool complete = false);

    Object* Target() const;
    Ease GetEase() const { return _core ? _core->ease : DefaultEase; }
    bool IsRelative() const { return _core && _core->relative; }
    /// One loop's length, or all loops' (infinite for an endless tween).
    float Duration(bool includeLoops = true) const;
    float Delay() const { return _core ? _core->delay : 0.0f; }
    /// The loop count as set: -1 for endless.
    int Loops() const { return _core ? _core->loops : 0; }
    LoopType GetLoopType() const { return _core ? _core->loopType : LoopType::Restart; }
    TweenUpdate Update() const { return _core ? _core->update : TweenUpdate::GameTime; }
    /// Seconds run since the start, delay excluded.
    float Elapsed() const { return _core ? static_cast<float>(_core->elapsed) : 0.0f; }
    int CompletedLoops() const { return _core ? _core->completedLoops : 0; }
    /// The delay is over and the start value has been read.
    bool IsStarted() const { return _core && _core->started; }

    friend bool operator==(const Tween& a, const Tween& b) { return a._core == b._core; }

private:
    bool Editable() const { return _core && _core->alive; }
    std::shared_ptr<detail::TweenCore> _core;
};

/// Scene data writes a loop type by name ("Yoyo"); a number is read as its value.
template <>
struct FieldCodec<LoopType> {
    static void Read(const Json& j, LoopType& v, const RefResolver&);
    static Json Write(const LoopType& v, RefWriter&);
};

}  // namespace engine
