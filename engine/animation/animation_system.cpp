/*
 * Holds one shared list of handles to enabled animated components and steps them from a hook in
 * the loop's frame phase. Register fills the list, Unregister and UpdateAll prune it, and
 * UpdateAll hands each live, active member the frame's seconds through GuardedCall.
 */
#include "engine/animation/animation_system.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/core/loop.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {
namespace {

struct SystemState {
    std::vector<Handle<Component>> members;
};

SystemState& S() {
    static SystemState state;
    return state;
}

void EnsureHook() {
    Loop::AddSystemHook("animation", LoopPhase::Frame, HookOrder::Animation,
                        [] { AnimationSystem::UpdateAll(Time::DeltaTime()); });
}

}  // namespace

void AnimationSystem::Register(Component& component) {
    EnsureHook();
    auto& members = S().members;
    // Registering the same component twice must leave one entry, or it would advance twice a
    // frame.
    if (std::find(members.begin(), members.end(), &component) == members.end()) members.emplace_back(&component);
}

void AnimationSystem::Unregister(Component& component) {
    std::erase_if(S().members, [&](const Handle<Component>& h) { return h.Get() == &component || !h; });
}

void AnimationSystem::UpdateAll(float seconds) {
    // A copy: events may enable, disable or destroy animated objects.
    const std::vector<Handle<Component>> members = S().members;
    for (const Handle<Component>& handle : members) {
        // The handle is resolved only now, because an earlier member's events may have destroyed
        // this component since the copy was made.
        Component* c = handle.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        GuardedCall("animation", c, [&] {
            if (auto* animation = dynamic_cast<Animation*>(c)) animation->Advance(seconds);
            else if (auto* animator = dynamic_cast<Animator*>(c)) animator->Update(seconds);
        });
    }
    std::erase_if(S().members, [](const Handle<Component>& h) { return !h; });
}

}  // namespace engine
