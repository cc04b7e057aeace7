/*
 * Fills the goal banner from a goal and runs its drop, wait and rise as two chained tweens, the
 * second started by the completion callback of the first.
 */
#include "gameplay/run/goal_panel.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text_label.h"
#include "foundation/goals/goal.h"

std::string GoalPanel::GoalText(const Goal& goal) {
    // A missing description counts as empty text; the amount line can still follow it after the
    // line break.
    std::string text = goal.Description().value_or("");
    if (!goal.InOneFlingout()) text += "\n" + goal.GetAmountDescription();
    return text;
}

void GoalPanel::ShowAndHide(float delay, float time, const Goal* goal) {
    if (!goal) return;
    Owner().SetActive(true);
    if (auto* text = _text.Get()) text->Text = GoalText(*goal);
    if (auto* reward = _rewardText.Get()) reward->Text = std::to_string(goal->Reward());
    engine::GameObject* banner = &Owner();
    const glm::vec3 place = GetTransform().LocalPosition();
    engine::Tweens::Kill(banner);
    // The tween ends at `place`, so the banner is first lifted to its start: with a local y of 50
    // it waits at 250 through `delay`, then drops to 50.
    GetTransform().SetLocalPosition(place + glm::vec3(0, 200, 0));
    engine::Tweens::LocalMove(banner, place, 0.5f)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(delay)
        .SetTarget(banner)
        .OnComplete([banner, place, time] {
            engine::Tweens::LocalMove(banner, place + glm::vec3(0, 200, 0), 0.5f)
                .SetEase(engine::Ease::InBack)
                .SetDelay(time)
                .SetTarget(banner)
                .OnComplete([banner, place] {
                    banner->SetActive(false);
                    // Put back while hidden, so that the next call reads the resting place and not
                    // the raised one.
                    banner->GetTransform().SetLocalPosition(place);
                });
        });
}
