/*
 * Checks that the goal ladder comes out the same each time: 330 goals with steadily rising
 * rewards, taken pass by pass from the series table. A goal does not say which series it came
 * from, so OriginOf looks it up in the table, and the tests of passes and edges count on that
 * answer. Line turns a goal into the text that is compared with a stored listing. The last two
 * tests run the sort on its own, once with a consistent comparison and once with a random one, and
 * seed the generator first so that a run can be repeated.
 */
#include "foundation/goals/goal_ladder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "app/app.h"
#include "foundation/goals/introspective_sort.h"
#include "engine/base/random.h"
#include "tests/app/app_fixture.h"

namespace {

// Which series (1-based, in table order) and which use of it made a goal. Within one
// kind, the series' amounts never overlap, so the goal tells.
struct Origin {
    // Both numbers count from 1, which leaves 0 free to mean that no series made the goal.
    int series = 0;
    int use = 0;
};

// Walks the series in table order and tries each use from 1 to Count, so the first match wins. A
// goal equal to the third amount of the fifth table entry comes back as {5, 3}.
Origin OriginOf(const Goal& goal) {
    std::vector<GoalVariant> series = GoalLadder::Series();
    for (std::size_t i = 0; i < series.size(); ++i) {
        const GoalVariant& s = series[i];
        if (s.Type() != goal.Type() || s.Additional() != goal.Additional()) continue;
        // For velocity the one-flingout flag is left out of the match. For the other kinds it is
        // needed: score, air and flips have both a single-flingout and a total series, and the
        // flag tells them apart.
        if (s.Type() != GoalType::Velocity && s.InOneFlingout() != goal.InOneFlingout()) continue;
        for (int n = 1; n <= s.Count(); ++n)
            if (s.AmountFunc()(n) == goal.Amount()) return {static_cast<int>(i) + 1, n};
    }
    // Series 0, which the pass test asserts against before it counts a use.
    return {};
}

// The layout has to stay equal to that of the stored listing: index, reward, type, amount, once or
// total, and the additional text or "-". The first goal's line therefore starts with "0 110". The
// type is written as its enum number, so reordering GoalType changes the text as well.
std::string Line(std::size_t k, const Goal& goal) {
    std::ostringstream out;
    out << k << ' ' << goal.Reward() << ' ' << static_cast<int>(goal.Type()) << ' ' << goal.Amount() << ' '
        << (goal.InOneFlingout() ? "once" : "total") << ' ' << goal.Additional().value_or("-");
    return out.str();
}

class GoalLadderTest : public apptest::AppTest {};

TEST_F(GoalLadderTest, LadderHas330GoalsPayingOneHundredTenPlusTenPerStep) {
    const std::vector<Goal> goals = GoalLadder::Generate();
    ASSERT_EQ(goals.size(), 330u);
    EXPECT_EQ(GoalLadder::Count(), 330);
    std::int64_t total = 0;
    for (std::size_t k = 0; k < goals.size(); ++k) {
        // Index 0 pays 110 and index 329 pays 110 + 3290 = 3400, the reward checked for the last
        // goal below.
        EXPECT_EQ(goals[k].Reward(), 110 + 10 * static_cast<int>(k)) << k;
        total += goals[k].Reward();
    }
    // Ties the closed sum to the generated goals: 330 * 110 + 10 * (329 * 330 / 2) = 36300 +
    // 542850 = 579150.
    EXPECT_EQ(total, App::GetTotalGoalsMoney(330));
    EXPECT_EQ(goals.back().Reward(), 3400);
}

TEST_F(GoalLadderTest, TotalGoalsMoney) {
    // Two goals pay 110 + 120 = 230 and ten pay 1100 + 450 = 1550. A negative count has to give 0,
    // like an empty ladder.
    const std::pair<int, int> cases[] = {{-5, 0}, {0, 0}, {1, 110}, {2, 230}, {10, 1550}, {330, 579150}};
    for (auto [count, money] : cases) EXPECT_EQ(App::GetTotalGoalsMoney(count), money) << count;
}

// Which series make up each pass does not depend on the shuffle; only the order
// within a pass does.
TEST_F(GoalLadderTest, EveryPassTakesOneGoalOfEachSeriesInItsPool) {
    // `first` is the 0-based index of the pass's first goal, and the pass runs up to the `first`
    // of the next one. `series` must be in ascending order, because it is compared with a sorted
    // list.
    struct Pass {
        int first;
        std::vector<int> series;
    };
    // Both ends are included: range(5, 8) gives 5, 6, 7, 8.
    auto range = [](int a, int b) {
        std::vector<int> v;
        for (int i = a; i <= b; ++i) v.push_back(i);
        return v;
    };
    // Only appends the parts and does not sort them, so they have to be passed in ascending order.
    auto join = [](std::initializer_list<std::vector<int>> parts) {
        std::vector<int> v;
        for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
        return v;
    };
    // Seven series (1, 2, 5, 6, 7, 8, 11), which is why the pass at goal 0 is followed by one at
    // goal 7.
    const std::vector<int> p1 = join({{1, 2}, range(5, 8), {11}});
    const std::vector<int> p6 = join({range(1, 4), {6}, range(8, 21)});
    const std::vector<int> p10 = join({range(1, 4), {6}, range(8, 13)});
    const std::vector<int> p15 = join({range(22, 25), range(27, 30), {32}});
    const std::vector<int> p21 = join({range(22, 25), range(29, 31)});
    const std::vector<int> p29 = join({{33}, range(35, 41)});
    const std::vector<Pass> passes = {
        {0, p1}, {7, p1}, {14, join({{1, 2}, range(5, 13)})}, {25, range(1, 13)}, {38, range(1, 21)},
        {59, p6}, {78, p6}, {97, p6}, {116, p6}, {135, p10}, {146, {3, 4, 9, 10, 12, 13}}, {152, {3, 4, 12, 13}},
        {156, {3, 4}}, {158, join({range(22, 25), {27, 29, 30}})}, {165, p15}, {174, p15}, {183, range(22, 32)},
        {194, join({range(22, 27), range(29, 32)})}, {204, join({range(22, 26), range(29, 32)})},
        {213, join({range(22, 26), range(29, 31)})}, {221, p21}, {228, p21},
        {235, join({range(22, 25), {29, 30}})}, {241, range(33, 41)}, {250, range(33, 41)}, {259, range(33, 41)},
        {268, range(33, 41)}, {277, range(33, 41)}, {286, p29}, {294, p29}, {302, p29}, {310, p29}, {318, p29},
        {326, {39, 40}}, {328, {39, 40}},
    };
    const std::vector<Goal> goals = GoalLadder::Generate();
    ASSERT_EQ(goals.size(), 330u);
    std::map<int, int> uses;  // series -> goals taken so far
    for (std::size_t p = 0; p < passes.size(); ++p) {
        // The last pass has no successor and ends with the ladder: 328 up to 330 is two goals.
        const int end = p + 1 < passes.size() ? passes[p + 1].first : 330;
        // Checks the table against itself first: a wrong start index would otherwise show up as
        // confusing mismatches of series.
        ASSERT_EQ(end - passes[p].first, static_cast<int>(passes[p].series.size())) << "pass " << p + 1;
        std::vector<int> made;
        for (int k = passes[p].first; k < end; ++k) {
            const Origin origin = OriginOf(goals[k]);
            ASSERT_NE(origin.series, 0) << Line(k, goals[k]);
            // The count goes up before the comparison, so a series' first goal must be its use 1,
            // the next its use 2. A skipped or repeated amount fails here even if the pass has the
            // right series.
            EXPECT_EQ(origin.use, ++uses[origin.series]) << "uses of a series come in order: " << Line(k, goals[k]);
            made.push_back(origin.series);
        }
        // Sorting takes the shuffle out of the comparison but keeps duplicates, so a series taken
        // twice in one pass still fails.
        std::sort(made.begin(), made.end());
        EXPECT_EQ(made, passes[p].series) << "pass " << p + 1 << " from goal " << passes[p].first;
    }
}

TEST_F(GoalLadderTest, EdgesOfTheLadder) {
    const std::vector<Goal> goals = GoalLadder::Generate();
    ASSERT_EQ(goals.size(), 330u);
    // Multisets, because the order inside the first pass comes from the shuffle.
    std::multiset<std::tuple<GoalType, int, bool>> first, expected = {
        {GoalType::Score, 2000, true}, {GoalType::Score, 10000, false}, {GoalType::Air, 2, true},
        {GoalType::Air, 5, false},     {GoalType::Flips, 1, true},      {GoalType::Flips, 3, false},
        {GoalType::Velocity, 20, true}};
    for (int k = 0; k < 7; ++k) first.insert({goals[k].Type(), goals[k].Amount(), goals[k].InOneFlingout()});
    EXPECT_EQ(first, expected);
    // Nine goals have to fill a set of nine series, so none of them may share a series.
    std::set<int> late;
    for (int k = 241; k < 250; ++k) late.insert(OriginOf(goals[k]).series);
    EXPECT_EQ(late, (std::set<int>{33, 34, 35, 36, 37, 38, 39, 40, 41}));
    // The final four goals form two passes of two. Each pair is compared without regard to order,
    // but the pairs themselves may not mix: 95 and 800 come before 100 and 850.
    std::multiset<int> last2 = {goals[326].Amount(), goals[327].Amount()};
    std::multiset<int> last = {goals[328].Amount(), goals[329].Amount()};
    EXPECT_EQ(last2, (std::multiset<int>{95, 800}));
    EXPECT_EQ(last, (std::multiset<int>{100, 850}));
}

// A stored GoalIndex names a goal only through this order: any change of the series,
// the seed, the generator or the sort shows here.
TEST_F(GoalLadderTest, LadderMatchesTheFrozenOrder) {
    std::ifstream file(FLING_SOURCE_DIR "/tests/app/data/goal_ladder.txt");
    ASSERT_TRUE(file) << "missing tests/app/data/goal_ladder.txt";
    // Blank lines and lines starting with # are skipped, so entry k of this list belongs to goal
    // k.
    std::vector<std::string> frozen;
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line[0] != '#') frozen.push_back(line);
    const std::vector<Goal> goals = GoalLadder::Generate();
    ASSERT_EQ(frozen.size(), goals.size());
    for (std::size_t k = 0; k < goals.size(); ++k) ASSERT_EQ(Line(k, goals[k]), frozen[k]);
    EXPECT_EQ(GoalLadder::Generate().size(), 330u) << "a second generation";
    // Generates the ladder anew for each goal, so anything one generation leaves behind that
    // alters the next would show.
    for (std::size_t k = 0; k < goals.size(); ++k) EXPECT_EQ(Line(k, GoalLadder::Generate()[k]), frozen[k]);
}

TEST_F(GoalLadderTest, InitBuildsTheLadderOnce) {
    App::Init();
    ASSERT_EQ(App::Goals().size(), 330u);
    // Addresses are compared because a rebuilt ladder would hold equal goals and pass a comparison
    // by value.
    const Goal* first = &App::Goals().front();
    App::Init();
    EXPECT_EQ(&App::Goals().front(), first);
}

TEST(IntrospectiveSortTest, SortsEverySizeAroundTheThresholds) {
    engine::Random::InitState(7);
    // Sizes 0 and 1 have nothing to exchange. The largest sizes must contain repeated values, as
    // only about fifty different ones can be drawn, so equal elements are covered too.
    for (int size : {0, 1, 2, 3, 4, 15, 16, 17, 33, 200, 2000}) {
        std::vector<int> items;
        for (int i = 0; i < size; ++i) items.push_back(engine::Random::Range(0, 50));
        std::vector<int> expected = items;
        std::sort(expected.begin(), expected.end());
        IntrospectiveSort<int>(items, [](const int& a, const int& b) { return a < b ? -1 : (a > b ? 1 : 0); });
        EXPECT_EQ(items, expected) << size;
    }
}

TEST(IntrospectiveSortTest, RandomComparisonStaysInsideTheList) {
    engine::Random::InitState(3);
    for (int size : {2, 3, 17, 21, 64, 500}) {
        std::vector<int> items;
        for (int i = 0; i < size; ++i) items.push_back(i);
        // The answers contradict each other, so no particular order can be expected. std::sort may
        // not be given such a comparison: its behaviour would be undefined.
        IntrospectiveSort<int>(items, [](const int&, const int&) { return engine::Random::Range(-1, 2); });
        std::vector<int> sorted = items;
        std::sort(sorted.begin(), sorted.end());
        // The items started as 0 to size - 1 without repeats, so after an ordinary sort place i
        // must hold i. A lost or doubled entry shifts this.
        for (int i = 0; i < size; ++i) ASSERT_EQ(sorted[i], i) << "every entry kept once, size " << size;
    }
}

}  // namespace
