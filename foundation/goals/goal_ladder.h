#pragma once
// The ladder of 330 goals the player works through one at a time.

#include <cstdint>
#include <vector>

#include "foundation/goals/goal.h"
#include "foundation/goals/goal_variant.h"

/// Builds the ladder. The player's record keeps only the index of the current goal, so
/// the ladder must come out the same on every start of every version: the series table,
/// the seed and the sort are fixed, and a golden test pins the result.
class GoalLadder {
public:
    GoalLadder() = delete;
    /// The 41 series in table order, each with all its goals left.
    static std::vector<GoalVariant> Series();
    /// Seeds the shared generator with 24 and deals the series' goals pass by pass:
    /// each pass takes every series whose threshold the ladder has reached (all that
    /// remain when none has), shuffles them with a random comparison through
    /// IntrospectiveSort and takes one goal of each. Goal k pays 110 + 10k.
    static std::vector<Goal> Generate();
    /// The number of goals on the ladder, counted from the series without dealing them
    /// (so without touching the shared generator). A GoalIndex equal to it means every
    /// goal is done.
    static std::int32_t Count();
    /// The seed of the shuffle.
    static constexpr std::int32_t SEED = 24;

    /// The ladder of this process in ladder order (empty until Install);
    /// PlayerData::GoalIndex indexes it.
    static const std::vector<Goal>& Goals();
    /// Makes `goals` the ladder of the process (start-up installs Generate()).
    static void Install(std::vector<Goal> goals);
};
