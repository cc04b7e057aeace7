#pragma once
// Finding components below an object while it is being switched on.

#include <vector>

#include "engine/core/game_object.h"

/// The T components on `object` and below it, depth-first in child order, skipping
/// objects switched off themselves (and everything under them). Unlike the engine's
/// search by active state, it also works from a creation step: while an object is being
/// switched on, its own components are created before its children count as active.
template <class T>
std::vector<T*> ComponentsBelow(const engine::GameObject& object) {
    std::vector<T*> found;
    auto visit = [&found](auto& self, const engine::GameObject& o) -> void {
        for (T* c : o.GetComponents<T>()) found.push_back(c);
        for (auto& child : o.Children())
            if (child->ActiveSelf() && !child->IsDestroying()) self(self, *child);
    };
    visit(visit, object);
    return found;
}

/// The first of ComponentsBelow, or null.
template <class T>
T* ComponentBelow(const engine::GameObject& object) {
    std::vector<T*> found = ComponentsBelow<T>(object);
    return found.empty() ? nullptr : found.front();
}
