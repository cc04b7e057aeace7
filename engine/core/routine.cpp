/*
 * Runs coroutines in passes and decides which of them may go on. Starting a routine runs it at
 * once to its first wait, which is left in its promise; later passes compare that wait with their
 * own kind and resume the routine when it is ready. A pass counter, shared by the scheduler and
 * the awaiters, keeps a routine from being resumed by the pass in which it set its wait. Stopping
 * only marks an entry dead, and the outermost Resume destroys it as it ends.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/component.h"
#include "engine/core/time.h"

namespace engine {

// Entries are held by pointer, so references to them survive when a routine starts another and the
// vector grows. The owner pointer may dangle; the anchor tells whether the component still exists.
struct RoutineScheduler::Entry {
    RoutineId id;
    Component* owner = nullptr;
    std::shared_ptr<ObjectAnchor> ownerAnchor;
    Routine routine;
    bool dead = false;
    bool running = false;
};

struct RoutineScheduler::State {
    std::vector<std::unique_ptr<Entry>> entries;
    uint64_t nextId = 1;
    uint64_t pass = 1;
    int depth = 0;  // nesting of Resume/Start calls; compaction waits for 0
};

namespace {
// Copy of State::pass for the awaiters, which cannot reach the private State. Both start at 1, so
// the first Resume is pass 2 and accepts waits set before it.
thread_local uint64_t t_currentPass = 1;
}

// Rethrown only to learn its type for the log. The coroutine then counts as finished, so a parent
// waiting for it goes on.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& error) {
        Log::Exception(error, owner);
    } catch (...) {
        Log::Exception("unknown exception in a routine", owner);
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = other._handle;
        other._handle = nullptr;
    }
    return *this;
}

// Sets the flag before the promise dies with the coroutine; a parent sharing the flag then wakes
// even if this child was stopped halfway.
Routine::~Routine() {
    if (_handle) {
        *_handle.promise().done = true;
        _handle.destroy();
    }
}

// The parent's wait is stored before the child starts, since the child runs immediately and may
// even finish inside Start. An empty routine counts as already done, yet the parent still waits
// for a later AfterFrame pass.
void Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    WaitState wait;
    wait.kind = WaitKind::Routine;
    wait.childDone = _handle ? _handle.promise().done : std::make_shared<bool>(true);
    wait.setInPass = t_currentPass;
    parent.promise().wait = std::move(wait);
    Component* owner = parent.promise().owner;
    RoutineScheduler::Get().Start(owner, std::move(*this));
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> routine) {
    state.setInPass = t_currentPass;
    routine.promise().wait = std::move(state);
}

WaitAwaiter WaitSeconds(double seconds) {
    WaitAwaiter a;
    a.state.kind = WaitKind::GameSeconds;
    a.state.until = Time::GameTime() + seconds;
    return a;
}
WaitAwaiter WaitRealSeconds(double seconds) {
    WaitAwaiter a;
    a.state.kind = WaitKind::RealSeconds;
    a.state.until = Time::RealTime() + seconds;
    return a;
}
WaitAwaiter WaitNextFrame() {
    WaitAwaiter a;
    a.state.kind = WaitKind::NextFrame;
    return a;
}
WaitAwaiter WaitEndOfFrame() {
    WaitAwaiter a;
    a.state.kind = WaitKind::EndOfFrame;
    return a;
}
WaitAwaiter WaitPhysicsStep() {
    WaitAwaiter a;
    a.state.kind = WaitKind::PhysicsStep;
    return a;
}
WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    WaitAwaiter a;
    a.state.kind = WaitKind::Until;
    a.state.predicate = std::move(predicate);
    return a;
}

RoutineScheduler& RoutineScheduler::Get() {
    static RoutineScheduler scheduler;
    return scheduler;
}

RoutineScheduler::State& RoutineScheduler::S() const {
    static State state;
    return state;
}

void RoutineScheduler::RunUntilWait(Entry& entry) {
    auto handle = entry.routine.GetHandle();
    if (!handle || handle.done()) {
        entry.dead = true;
        return;
    }
    // Drops the old wait with its predicate and child flag; kind None satisfies no pass.
    handle.promise().wait = WaitState();
    // Marks the coroutine as executing: resuming it again from a nested pass would be undefined
    // behaviour, and cleanup must not destroy it.
    entry.running = true;
    handle.resume();
    entry.running = false;
    if (handle.done()) {
        *handle.promise().done = true;
        entry.dead = true;
    }
}

// An empty routine gives id 0. The owner is put in the promise before the first step, which may
// already await a child or throw.
RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
    State& s = S();
    auto handle = routine.GetHandle();
    if (!handle) return {};
    handle.promise().owner = owner;
    auto entry = std::make_unique<Entry>();
    entry->id = RoutineId{s.nextId++};
    entry->owner = owner;
    entry->ownerAnchor = owner ? owner->Anchor() : nullptr;
    entry->routine = std::move(routine);
    Entry* raw = entry.get();
    s.entries.push_back(std::move(entry));
    RoutineId id = raw->id;
    ++s.depth;
    RunUntilWait(*raw);
    --s.depth;
    return id;
}

// Marking instead of erasing lets a routine stop itself: it continues to its next wait and is not
// resumed again.
void RoutineScheduler::Stop(RoutineId id) {
    for (auto& e : S().entries)
        if (e->id == id) e->dead = true;
}

void RoutineScheduler::StopAll(Component* owner) {
    for (auto& e : S().entries)
        if (e->owner == owner) e->dead = true;
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    for (auto& e : S().entries)
        if (e->id == id) return !e->dead;
    return false;
}

void RoutineScheduler::Resume(Pass pass) {
    State& s = S();
    uint64_t thisPass = ++s.pass;
    t_currentPass = thisPass;
    ++s.depth;
    // Fixed before the loop, so routines started during this pass are not visited by it.
    size_t count = s.entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *s.entries[i];
        if (e.dead || e.running) continue;
        if (e.ownerAnchor && !e.ownerAnchor->object) {
            e.dead = true;
            continue;
        }
        auto handle = e.routine.GetHandle();
        if (!handle || handle.done()) {
            e.dead = true;
            continue;
        }
        const WaitState& w = handle.promise().wait;
        // A wait set in pass 5 is skipped by pass 5 and first looked at in pass 6.
        if (w.setInPass >= thisPass) continue;
        bool ready = false;
        switch (pass) {
            case Pass::AfterPhysicsStep: ready = w.kind == WaitKind::PhysicsStep; break;
            case Pass::EndOfFrame: ready = w.kind == WaitKind::EndOfFrame; break;
            case Pass::AfterFrame:
                switch (w.kind) {
                    case WaitKind::GameSeconds: ready = Time::GameTime() >= w.until; break;
                    case WaitKind::RealSeconds: ready = Time::RealTime() >= w.until; break;
                    case WaitKind::NextFrame: ready = true; break;
                    // An empty predicate counts as true.
                    case WaitKind::Until: ready = !w.predicate || w.predicate(); break;
                    case WaitKind::Routine: ready = !w.childDone || *w.childDone; break;
                    default: break;
                }
                break;
        }
        if (ready) RunUntilWait(e);
    }
    --s.depth;
    // Erasing shifts positions, so a nested Resume leaves it to the outermost one, whose loop
    // still indexes the vector.
    if (s.depth == 0) {
        // Routines started inside this pass run their first step at once; they are
        // eligible again from the next pass.
        std::erase_if(s.entries, [](const std::unique_ptr<Entry>& e) { return e->dead && !e->running; });
    }
}

// The id counter goes on, so ids from before the reset do not match new routines.
void RoutineScheduler::Reset() {
    State& s = S();
    s.entries.clear();
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto& e : S().entries)
        if (!e->dead) ++n;
    return n;
}

}  // namespace engine
