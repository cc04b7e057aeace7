#pragma once
// The results screen of a run.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "foundation/goals/goal.h"
#include "gameplay/run/run_tally.h"
#include "gameplay/run/score_type.h"

class DynamicText;
class Indicator;
class MyButton;
namespace engine {
class CanvasGroup;
class GameObject;
class TextLabel;
}  // namespace engine

/// What the end screen shows of a finished run, all decided (and saved) by the run
/// before the screen shows it.
struct RunSummary {
    /// The run's figures.
    RunTally Tally;
    /// The doll can lose parts: the dismemberment row is shown.
    bool HasTears = false;
    /// The run had a vehicle: its row is shown.
    bool HasVehicle = false;
    /// A custom level: no coins, no goal.
    bool IsCustomLevel = false;
    /// The player's own custom level: the editor button is shown.
    bool OffersEditor = false;
    /// Coins of the run's points.
    std::int32_t Coins = 0;
    /// The goal of the run, if any.
    std::optional<Goal> RunGoal;
    /// This run's progress of it.
    float GoalProgress = 0;
    /// The run met it (its reward is already in the record).
    bool GoalCompleted = false;
    /// The goal after it, shown once the reward has been counted in.
    std::optional<Goal> NextGoal;
    /// Affordable levels not yet bought, for the badge.
    std::int32_t AvailableLevels = 0;
    /// Counts the coins counter up by the reward when the banner pays it.
    std::function<void()> ShowReward;
};

/// Shown once when the run completes: the coins of the run, one row per kind of
/// points, the current goal with this run's progress and its reward, and restart, menu
/// and (for the player's own custom levels) editor buttons. When the run met the goal
/// it shows the reward being paid and turns the banner over to the next goal. It only
/// shows what it is given; the results are the run's.
class EndScreen : public engine::Component {
public:
    /// The coins a run total pays (see CoinsForScore in run_results.h).
    static std::int32_t CoinsForScore(std::int32_t score);

    /// Fills and shows the screen.
    void Show(const RunSummary& summary);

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
    engine::Routine ChangeGoal(std::optional<Goal> newGoal, std::function<void()> showReward);

    std::uint64_t _restartListener = 0;
    std::uint64_t _menuListener = 0;
    std::uint64_t _editorListener = 0;
};
