#pragma once
// One goal of the ladder: its kind, target, reward and localised description.

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/goals/goal_type.h"

/// A goal, made by GoalVariant::GetNextGoal. Not stored: the player's record keeps only
/// the ladder index and the progress.
class Goal {
public:
    /// Sets the fields and builds the description in the current language (a Velocity
    /// goal is always within one run, whatever `inOneFlingout` says).
    Goal(std::int32_t reward, GoalType type, std::int32_t amount, bool inOneFlingout,
         std::optional<std::string> additional = std::nullopt);

    /// Coins paid when the goal is met.
    std::int32_t Reward() const { return _reward; }
    /// Changes the reward.
    void SetReward(std::int32_t reward) { _reward = reward; }
    /// The goal's kind.
    GoalType Type() const { return _type; }
    /// The target.
    std::int32_t Amount() const { return _amount; }
    /// Whether it must be met within one run.
    bool InOneFlingout() const { return _inOneFlingout; }
    /// A body region of a Bones goal ("Leg", "Arm", "Spine", "Head"), or none.
    const std::optional<std::string>& Additional() const { return _additional; }
    /// The description in the language of construction; none for a type outside
    /// GoalType unless the goal is within one run.
    const std::optional<std::string>& Description() const { return _description; }

    /// Whether the cached record's GoalValue, rounded to the nearest integer (halves to
    /// even), is at least Amount. False before the record store is open.
    bool CheckForComplete() const;
    /// "(progress / amount)" with the progress rounded as above and limited to 0..Amount.
    std::string GetAmountDescription() const;
    /// Whether `progress` (a run's, before it is saved) rounded the same way reaches Amount.
    bool IsCompletedBy(float progress) const;
    /// "(progress / amount)" for a given progress, rounded and limited as above.
    std::string GetAmountDescription(float progress) const;

    /// The description of such a goal in the current language.
    static std::optional<std::string> Describe(GoalType type, std::int32_t amount, bool inOneFlingout,
                                               const std::optional<std::string>& additional);

private:
    std::int32_t _reward;
    GoalType _type;
    std::int32_t _amount;
    bool _inOneFlingout;
    std::optional<std::string> _additional;
    std::optional<std::string> _description;
};
