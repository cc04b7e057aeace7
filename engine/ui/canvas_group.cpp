/*
 * Folds the groups on an object and its ancestors into one effect.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

CanvasGroup::Effect CanvasGroup::Combine(Effect above, const GameObject& object) {
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (!group->IsActiveAndEnabled()) continue;
        const float alpha = std::clamp(group->Alpha, 0.0f, 1.0f);
        // Must come before this group's own values are applied, or they would be lost too.
        if (group->IgnoreParentGroups) above = Effect{};
        // Alphas multiply, so 0.5 under 0.5 gives 0.25.
        above.alpha *= alpha;
        above.interactable = above.interactable && group->Interactable;
        above.blocksRaycasts = above.blocksRaycasts && group->BlocksRaycasts;
    }
    return above;
}

CanvasGroup::Effect CanvasGroup::At(const GameObject& object) {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o; o = o->Parent()) chain.push_back(o);
    Effect effect;
    // Runs from the root down, so a reset drops only what lies above.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) effect = Combine(effect, **it);
    return effect;
}

}  // namespace engine
