#pragma once
// Resumable routines: C++20 coroutines owned by a component and stepped by the frame loop.
//
//   engine::Routine Blink(Light* light) {
//       co_await engine::WaitSeconds(0.5);        // game time
//       light->SetOn(false);
//       co_await engine::WaitRealSeconds(1.0);    // real time, goes on at time scale 0
//       co_await engine::WaitNextFrame();
//   }
//   StartRoutine(Blink(this));
//
// A routine runs at once up to its first wait. After that it is resumed by the loop:
// seconds, next-frame and routine waits after the frame step, physics-step waits after
// each physics step, end-of-frame waits at the end of the frame. A wait always lasts at
// least until the next pass of its kind, so a routine never resumes twice in one pass.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Component;

/// Identifies a started routine; stays safe to use after the routine ends.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, PhysicsStep, Until, Routine };

/// What a suspended routine waits for.
struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0.0;
    std::function<bool()> predicate;
    std::shared_ptr<bool> childDone;
    uint64_t setInPass = 0;
};

/// The coroutine type of a routine. Move-only; destroying it destroys the coroutine.
class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::shared_ptr<bool> done = std::make_shared<bool>(false);
        Component* owner = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    bool Done() const { return !_handle || _handle.done(); }
    Handle GetHandle() const { return _handle; }

    /// Awaiting a routine starts it as a child owned by the same component and waits
    /// until it ends.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle _handle = nullptr;
};

/// The awaiter all waits share.
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> routine);
    void await_resume() const noexcept {}
};

/// Waits `seconds` of game time (frozen at time scale 0).
WaitAwaiter WaitSeconds(double seconds);
/// Waits `seconds` of real time.
WaitAwaiter WaitRealSeconds(double seconds);
WaitAwaiter WaitNextFrame();
WaitAwaiter WaitEndOfFrame();
WaitAwaiter WaitPhysicsStep();
/// Waits until `predicate` is true, checked once per frame after the frame step.
WaitAwaiter WaitUntil(std::function<bool()> predicate);

/// Steps every live routine. Owned by the loop; components reach it through
/// Component::StartRoutine and friends.
class RoutineScheduler {
public:
    enum class Pass { AfterPhysicsStep, AfterFrame, EndOfFrame };

    static RoutineScheduler& Get();

    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(Component* owner);
    bool IsRunning(RoutineId id) const;
    /// Resumes the routines whose waits this pass satisfies.
    void Resume(Pass pass);
    /// Drops every routine (tests, quitting).
    void Reset();
    size_t Count() const;

private:
    RoutineScheduler() = default;
    struct Entry;
    void RunUntilWait(Entry& entry);
    struct State;
    State& S() const;
};

}  // namespace engine
