#pragma once
// The goal banner shown at the start of a run on a built-in level.

#include "engine/core/component.h"
#include "engine/core/object.h"

class Goal;
namespace engine {
class TextLabel;
}

/// Drops in from above with the current goal and its reward, stays, and rises away.
class GoalPanel : public engine::Component {
public:
    /// After `delay` seconds the banner drops in from 200 units above (0.5 s); `time`
    /// seconds after it arrived it rises 200 units (0.5 s) and is switched off. Without
    /// a goal nothing happens.
    void ShowAndHide(float delay, float time, const Goal* goal);
    /// The text of a goal on the banner: its description, then the progress line
    /// unless the goal is met within one run.
    static std::string GoalText(const Goal& goal);

    /// Scene data "_text": the goal's description and progress.
    engine::Handle<engine::TextLabel> _text;
    /// Scene data "_rewardText": the reward.
    engine::Handle<engine::TextLabel> _rewardText;
};
