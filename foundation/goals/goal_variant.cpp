/*
 * Deals out a series of goals by counting _left down to zero; _apearAfter is stored but not tested
 * here.
 */
#include "foundation/goals/goal_variant.h"

GoalVariant::GoalVariant(GoalType type, bool once, std::optional<std::string> add, std::int32_t count,
                         AmountFunction amountFunc, std::int32_t aperAfter)
    : _type(type),
      _inOneFlingout(once),
      _additional(std::move(add)),
      _apearAfter(aperAfter),
      _amountFunc(std::move(amountFunc)),
      _count(count),
      _left(count) {}

std::optional<Goal> GoalVariant::GetNextGoal(std::int32_t reward) {
    if (_left <= 0) return std::nullopt;
    --_left;
    // Taken after the decrement, so it is 1-based: with a count of 3, the first call leaves 2 and
    // gives 3 - 2 = 1.
    const std::int32_t number = _count - _left;
    const std::int32_t amount = _amountFunc ? _amountFunc(number) : 0;
    return Goal(reward, _type, amount, _inOneFlingout, _additional);
}
