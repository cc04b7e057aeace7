/*
 * Runs the frame as a fixed sequence of world steps, routine passes and hook phases. Hooks from
 * both AddHook and AddSystemHook go through Insert into one list sorted by phase, then order, and
 * RunHooks calls those of a single phase. A hook's system name decides its lifetime: named hooks
 * stay, while unnamed ones can be removed by token or all at once.
 */
#include "engine/core/loop.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/assert.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {
namespace {

struct Hook {
    int token;
    LoopPhase phase;
    int order;
    std::function<void()> call;
    std::string system;  // empty for hooks added with AddHook
};

struct LoopState {
    std::vector<Hook> hooks;
    int nextToken = 1;
};

LoopState& S() {
    static LoopState state;
    return state;
}

void RunHooks(LoopPhase phase) {
    // A hook may add or remove hooks; run from a snapshot of the tokens.
    std::vector<int> tokens;
    for (auto& h : S().hooks)
        if (h.phase == phase) tokens.push_back(h.token);
    // A hook removed by an earlier one is skipped, and one added now waits until this phase runs
    // again, which for PhysicsStep can be the next step of the same frame.
    for (int token : tokens) {
        auto& hooks = S().hooks;
        auto it = std::find_if(hooks.begin(), hooks.end(), [token](const Hook& h) { return h.token == token; });
        if (it == hooks.end()) continue;
        auto call = it->call;  // the hook may remove itself
        GuardedCall("loop hook", nullptr, call);
    }
}

}  // namespace

namespace {

int Insert(LoopPhase phase, int order, std::function<void()> call, std::string system) {
    LoopState& s = S();
    int token = s.nextToken++;
    Hook h{token, phase, order, std::move(call), std::move(system)};
    // upper_bound places a new hook after those with the same phase and order: into orders -100,
    // 0, 100 a new 0 goes just before 100, so ties run in the order they were added.
    auto at = std::upper_bound(s.hooks.begin(), s.hooks.end(), h, [](const Hook& a, const Hook& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    s.hooks.insert(at, std::move(h));
    return token;
}

}  // namespace

int Loop::AddHook(LoopPhase phase, std::function<void()> hook, int order) {
    return Insert(phase, order, std::move(hook), {});
}

void Loop::AddSystemHook(std::string_view name, LoopPhase phase, int order, std::function<void()> hook) {
    for (const Hook& h : S().hooks)
        if (!h.system.empty() && h.system == name) return;
    Insert(phase, order, std::move(hook), std::string(name));
}

void Loop::RemoveHook(int token) {
    std::erase_if(S().hooks, [token](const Hook& h) { return h.token == token && h.system.empty(); });
}

void Loop::ResetHooks() {
    std::erase_if(S().hooks, [](const Hook& h) { return h.system.empty(); });
}

void Loop::RunFrame(double realDelta) {
#if FLING_CHECKS
    // A frame run from inside a frame would step every component twice over.
    static bool inFrame = false;
    FLING_ASSERT(!inFrame, "Loop::RunFrame was called from inside a frame");
    struct FrameMark {
        FrameMark() { inFrame = true; }
        ~FrameMark() { inFrame = false; }
    } mark;
#endif
    World& world = World::Get();
    RoutineScheduler& routines = RoutineScheduler::Get();

    int steps = Time::Driver::BeginFrame(realDelta);
    RunHooks(LoopPhase::FrameStart);
    world.RunStarts();

    // With 0 steps the whole physics part is skipped. RunStarts comes again in each step so that a
    // component created during the previous one can start before its first physics step.
    for (int i = 0; i < steps; ++i) {
        Time::Driver::BeginPhysicsStep();
        world.RunStarts();
        world.RunPhysicsStep();
        RunHooks(LoopPhase::PhysicsStep);
        routines.Resume(RoutineScheduler::Pass::AfterPhysicsStep);
        Time::Driver::EndPhysicsStep();
    }

    world.RunFrame();
    routines.Resume(RoutineScheduler::Pass::AfterFrame);
    RunHooks(LoopPhase::Frame);
    world.RunAfterFrame();
    RunHooks(LoopPhase::AfterFrame);
    RunHooks(LoopPhase::Render);
    routines.Resume(RoutineScheduler::Pass::EndOfFrame);
    RunHooks(LoopPhase::EndOfFrame);
    // Comes after the last hook phase, so objects destroyed during the frame are freed before a
    // pending scene load is applied.
    world.FlushDestroyed();
    SceneManager::ApplyPendingLoad();
    Time::Driver::EndFrame();
}

}  // namespace engine
