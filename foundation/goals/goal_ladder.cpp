/*
 * Deals a fixed table of goal series into one long ladder and holds the ladder in use. Generate
 * seeds the shared random generator, then makes passes over the series that still have goals,
 * shuffling those eligible and taking one goal from each until none is left. The result depends on
 * the table order, the seed and the number of random draws, so a change to one of them can move
 * goals under a saved index. Install stores a finished ladder, and Goals returns an empty one
 * until then.
 */
#include "foundation/goals/goal_ladder.h"

#include <algorithm>
#include <memory>

#include "foundation/goals/introspective_sort.h"
#include "engine/base/random.h"

// Row order matters as much as the numbers: it is the order in which each pool enters the shuffle.
// The last number of a row is the ladder length at which the series may join. The first 21 rows
// hold 158 goals together, which is why the threshold 158 opens just as they run out.
std::vector<GoalVariant> GoalLadder::Series() {
    using T = GoalType;
    // A null region must become an empty optional, because a std::string cannot be built from a
    // null pointer.
    auto v = [](T type, bool once, const char* add, std::int32_t count, GoalVariant::AmountFunction amount,
                std::int32_t after) {
        return GoalVariant(type, once, add ? std::optional<std::string>(add) : std::nullopt, count, std::move(amount),
                           after);
    };
    return {
        v(T::Score, true, nullptr, 10, [](int n) { return 2000 * n; }, 0),
        v(T::Score, false, nullptr, 10, [](int n) { return 10000 * n; }, 0),
        v(T::ScoreWithoutVehicle, true, nullptr, 10, [](int n) { return 1500 * n; }, 20),
        v(T::ScoreWithoutVehicle, false, nullptr, 10, [](int n) { return 10000 * n; }, 20),
        v(T::Air, true, nullptr, 5, [](int n) { return n + 1; }, 0),
        v(T::Air, false, nullptr, 10, [](int n) { return 5 * n; }, 0),
        v(T::Flips, true, nullptr, 5, [](int n) { return n; }, 0),
        v(T::Flips, false, nullptr, 10, [](int n) { return 3 * n; }, 0),
        v(T::VehicleParts, true, nullptr, 9, [](int n) { return n; }, 10),
        v(T::VehicleParts, false, nullptr, 9, [](int n) { return 10 * n; }, 10),
        v(T::Velocity, true, nullptr, 10, [](int n) { return 10 * n + 10; }, 0),
        v(T::Bones, true, nullptr, 10, [](int n) { return 4 * n - 3; }, 10),
        v(T::Bones, false, nullptr, 10, [](int n) { return 20 * n; }, 10),
        v(T::Bones, true, "Leg", 5, [](int n) { return 2 * n; }, 30),
        v(T::Bones, false, "Leg", 5, [](int n) { return 20 * n; }, 30),
        v(T::Bones, true, "Arm", 5, [](int n) { return 2 * n; }, 30),
        v(T::Bones, false, "Arm", 5, [](int n) { return 20 * n; }, 30),
        v(T::Bones, true, "Spine", 5, [](int n) { return n; }, 30),
        v(T::Bones, false, "Spine", 5, [](int n) { return 20 * n; }, 30),
        v(T::Bones, true, "Head", 5, [](int n) { return n; }, 30),
        v(T::Bones, false, "Head", 5, [](int n) { return 20 * n; }, 30),
        v(T::Score, true, nullptr, 10, [](int n) { return 3000 * n + 20000; }, 158),
        v(T::Score, false, nullptr, 10, [](int n) { return 30000 * n + 100000; }, 158),
        v(T::ScoreWithoutVehicle, true, nullptr, 10, [](int n) { return 1500 * n + 15000; }, 158),
        v(T::ScoreWithoutVehicle, false, nullptr, 10, [](int n) { return 10000 * n + 100000; }, 158),
        v(T::Air, true, nullptr, 4, [](int n) { return n + 6; }, 180),
        v(T::Air, false, nullptr, 5, [](int n) { return 5 * n + 50; }, 158),
        v(T::VehicleParts, false, nullptr, 3, [](int n) { return 10 * n + 90; }, 160),
        v(T::TNT, true, nullptr, 10, [](int n) { return n; }, 158),
        v(T::TNT, false, nullptr, 10, [](int n) { return 5 * n; }, 158),
        v(T::Bones, true, nullptr, 6, [](int n) { return 2 * n + 38; }, 180),
        v(T::Bones, false, nullptr, 5, [](int n) { return 20 * n + 200; }, 160),
        v(T::ScoreAlive, true, nullptr, 10, [](int n) { return 1000 * n; }, 242),
        v(T::ScoreAlive, false, nullptr, 5, [](int n) { return 5000 * n; }, 242),
        v(T::Arrows, true, nullptr, 10, [](int n) { return n; }, 242),
        v(T::Arrows, false, nullptr, 10, [](int n) { return 10 * n; }, 242),
        v(T::Saws, true, nullptr, 10, [](int n) { return n; }, 242),
        v(T::Saws, false, nullptr, 10, [](int n) { return 10 * n; }, 242),
        v(T::Meters, true, nullptr, 12, [](int n) { return 5 * n + 40; }, 242),
        v(T::Meters, false, nullptr, 12, [](int n) { return 50 * n + 250; }, 242),
        v(T::TNT, false, nullptr, 10, [](int n) { return 5 * n + 50; }, 250),
    };
}

std::vector<Goal> GoalLadder::Generate() {
    // The series live in one place; the pool and the remaining list hold pointers, so
    // a goal taken through the pool lowers the same series' count.
    std::vector<GoalVariant> storage = Series();
    // These pointers aim into storage, so storage must not grow or shrink from here on.
    std::vector<GoalVariant*> remaining;
    for (GoalVariant& series : storage) remaining.push_back(&series);
    engine::Random::InitState(SEED);
    std::vector<Goal> goals;
    std::vector<GoalVariant*> pool;
    // The arguments are ignored, and each comparison draws once from the generator. The sort's
    // sequence of comparisons therefore decides this pass's order and also the generator state
    // that the next pass starts from.
    const std::function<int(GoalVariant* const&, GoalVariant* const&)> shuffle =
        [](GoalVariant* const&, GoalVariant* const&) { return engine::Random::Range(-1, 2); };
    while (!remaining.empty()) {
        // Taken once per pass, so a series whose threshold is crossed midway waits for the next
        // pass. The first two passes deal 7 goals each; the third starts at 14 and admits the
        // series with threshold 10.
        const auto made = static_cast<std::int32_t>(goals.size());
        pool.clear();
        for (GoalVariant* series : remaining)
            if (series->ApearAfter() <= made) pool.push_back(series);
        // Keeps the loop going when no threshold is met. The rows with thresholds up to 180 hold
        // 241 goals, so at 241 the series waiting for 242 and the one waiting for 250 all enter
        // together.
        if (pool.empty()) pool = remaining;
        IntrospectiveSort(pool, shuffle);
        for (GoalVariant* series : pool) {
            // The size is read before the goal is added and grows within the pass: the first goal
            // pays 110, the last of 330 pays 3400.
            const auto reward = static_cast<std::int32_t>(110 + 10 * goals.size());
            if (auto goal = series->GetNextGoal(reward)) goals.push_back(std::move(*goal));
            // Erasing is possible inside this loop because pool is a separate list. It keeps the
            // order of the other series, on which the next pool depends.
            if (series->Left() <= 0) remaining.erase(std::find(remaining.begin(), remaining.end(), series));
        }
    }
    return goals;
}

std::int32_t GoalLadder::Count() {
    std::int32_t count = 0;
    // A negative Left counts as 0, since such a series yields no goal. The whole table is rebuilt
    // on each call.
    for (const GoalVariant& series : Series()) count += std::max<std::int32_t>(0, series.Left());
    return count;
}

namespace {

std::vector<Goal>& Installed() {
    static std::vector<Goal> goals;
    return goals;
}

}  // namespace

const std::vector<Goal>& GoalLadder::Goals() { return Installed(); }

// The vector behind Goals stays the same object, but references to single goals taken from it
// earlier become invalid.
void GoalLadder::Install(std::vector<Goal> goals) { Installed() = std::move(goals); }
