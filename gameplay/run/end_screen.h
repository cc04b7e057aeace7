#pragma once
// The results screen of a run.

#include <cstdint>
#include <map>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "foundation/goals/goal.h"
#include "gameplay/run/score_type.h"

class Doll;
class DynamicText;
class Indicator;
class MyButton;
class Vehicle;
namespace engine {
class CanvasGroup;
class GameObject;
class TextLabel;
}  // namespace engine

/// Shown once when the run completes: the coins of the run, one row per kind of
/// points, the current goal with its reward, and restart, menu and (for the player's
/// own custom levels) editor buttons. When the run met the goal it pays the reward and
/// turns the banner over to the next goal.
class EndScreen : public engine::Component {
public:
    /// The coins a run total pays: total x 0.03 (single precision) rounded to the
    /// nearest, halves to even (0, 17, 50, 100, 150 pay 0, 1, 2, 3, 4).
    static std::int32_t CoinsForScore(std::int32_t score);

    /// Fills and shows the screen; returns the coins of the run (0 on a custom level).
    /// The coins counter counts up to them; the run controller saves them together with
    /// the run's results, so the two are one write.
    std::int32_t Show(const Doll* doll, const Vehicle* vehicle, const std::map<ScoreType, std::int32_t>& scores,
                      const Goal* currentGoal, bool currentGoalCompleted, const Goal* newGoal, bool isCustomLevel);

    /// Scene data "_goalPanel": the goal banner.
    engine::Handle<engine::GameObject> _goalPanel;
    /// Scene data "_goalText": goal description and progress.
    engine::Handle<engine::TextLabel> _goalText;
    /// Scene data "_goalRewardText": goal reward counter.
    engine::Handle<DynamicText> _goalRewardText;
    /// Scene data "_statsGroup": the block of result rows.
    engine::Handle<engine::CanvasGroup> _statsGroup;
    /// Scene data "_restartButton".
    engine::Handle<MyButton> _restartButton;
    /// Scene data "_menuButton".
    engine::Handle<MyButton> _menuButton;
    /// Scene data "_editorButton".
    engine::Handle<MyButton> _editorButton;
    /// Scene data: the row labels (values and the captions of the optional rows).
    engine::Handle<engine::TextLabel> _coins, _damage, _airTime, _flips, _boneBreaking, _dismembermentText,
        _dismemberment, _vehicleBreakingText, _vehicleBreaking;
    /// Scene data "_levelsIndicator": affordable levels not yet bought.
    engine::Handle<Indicator> _levelsIndicator;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Routine ChangeGoal(std::optional<Goal> newGoal);

    std::uint64_t _restartListener = 0;
    std::uint64_t _menuListener = 0;
    std::uint64_t _editorListener = 0;
};
