#pragma once
// A series of goals of one kind, from which the ladder is generated.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/goals/goal.h"

/// Yields Count goals of one kind in turn, the n-th (1-based) with AmountFunc(n).
class GoalVariant {
public:
    /// Maps the 1-based number of a goal within the series to its amount.
    using AmountFunction = std::function<std::int32_t(std::int32_t)>;

    /// A series of `count` goals; Left starts at Count.
    GoalVariant(GoalType type, bool once, std::optional<std::string> add, std::int32_t count,
                AmountFunction amountFunc, std::int32_t aperAfter);

    /// The kind copied into every goal.
    GoalType Type() const { return _type; }
    /// Whether every goal must be met within one run.
    bool InOneFlingout() const { return _inOneFlingout; }
    /// The body region copied into every goal, or none.
    const std::optional<std::string>& Additional() const { return _additional; }
    /// How many goals the ladder must hold before the series may yield one.
    std::int32_t ApearAfter() const { return _apearAfter; }
    /// The amount function (may be empty: amount 0).
    const AmountFunction& AmountFunc() const { return _amountFunc; }
    /// Number of goals in the series.
    std::int32_t Count() const { return _count; }
    /// Goals still to yield.
    std::int32_t Left() const { return _left; }

    /// The next goal with the reward, or none once Left is 0 (or below).
    std::optional<Goal> GetNextGoal(std::int32_t reward);

private:
    GoalType _type;
    bool _inOneFlingout;
    std::optional<std::string> _additional;
    std::int32_t _apearAfter;
    AmountFunction _amountFunc;
    std::int32_t _count;
    std::int32_t _left;
};
