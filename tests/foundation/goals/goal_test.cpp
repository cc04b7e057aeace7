/*
 * Checks how goals word themselves in two languages, compare their target with the player's stored
 * progress, and are handed out by a series. A goal builds its description when constructed, from
 * the language set at that moment. Its completion is read from the player store at the time of the
 * call, so those tests open the store and save a new progress value before each check.
 */
#include "foundation/goals/goal.h"

#include <gtest/gtest.h>

#include "foundation/goals/goal_variant.h"
#include "foundation/localization/sl.h"
#include "foundation/player/player_data.h"
#include "tests/foundation/data_folder_fixture.h"

namespace {

class GoalTest : public foundationtest::DataFolderTest {
protected:
    // Goes through Save, which does nothing until the store is open, so a test must call Init
    // first.
    static void SetProgress(float value) {
        BaseGameData<PlayerData>::Save([value](PlayerData& data) { data.SetGoalValue(value); });
    }
};

struct DescriptionRow {
    GoalType type;
    std::int32_t amount;
    bool once;
    // Names a body part for bone goals. Absent and empty both give the general wording, as the
    // rows for 10 and 2 bones show.
    std::optional<std::string> additional;
    const char* english;
    const char* russian;
};

TEST_F(GoalTest, DescriptionsInBothLanguages) {
    const DescriptionRow rows[] = {
        {GoalType::Score, 500, false, {}, "Score 500 points", "Набери 500 очков"},
        {GoalType::Bones, 10, false, {}, "Break bones 10 times", "Cломай кости 10 раз"},
        {GoalType::Bones, 3, false, "Head", "Break head 3 times", "Cломай голову 3 раза"},
        {GoalType::Bones, 1, false, "Head", "Break head 1 time", "Cломай голову 1 раз"},
        {GoalType::Bones, 21, false, "Head", "Break head 21 time", "Cломай голову 21 раз"},
        {GoalType::Bones, 2, false, "", "Break bones 2 times", "Cломай кости 2 раза"},
        {GoalType::Flips, 2, true, {}, "Make 2 flips at once", "Сделай 2 кувырка за бросок"},
        {GoalType::Air, 5, false, {}, "Hold in air 5 seconds", "Пробудь в воздухе 5 секунд"},
        {GoalType::VehicleParts, 5, false, {}, "Break 5 vehicle's parts", "Cломай 5 частей транспорта"},
        {GoalType::ScoreWithoutVehicle, 1000, false, {}, "Score 1000 points without vehicle",
         "Набери 1000 очков без транспорта"},
        {GoalType::Velocity, 50, false, {}, "Reach 50 km/h velocity at once", "Набери скорость 50 км/ч за бросок"},
        {GoalType::TNT, 3, false, {}, "Explode 3 TNT", "Взорви 3 TNT"},
        {GoalType::Arrows, 5, false, {}, "Get hit from arrows 5 times", "Получи повреждения от стрел 5 раз"},
        {GoalType::Saws, 1, false, {}, "Get hit from saws 1 time", "Получи повреждения от пил 1 раз"},
        {GoalType::ScoreAlive, 1000, false, {}, "Score 1000 points without head break",
         "Набери 1000 очков без перелома головы"},
        {GoalType::Meters, 100, false, {}, "Move 100 meters", "Двигайся 100 метров"},
        {GoalType::Meters, 1, false, {}, "Move 1 meters", "Двигайся 1 метр"},
    };
    // The language is switched before each construction because the text is fixed there. The
    // Russian noun form depends on the number: 1 and 21 take one form, 2 and 3 another.
    for (const auto& row : rows) {
        Sl::ChangeLanguage("en");
        Goal english(110, row.type, row.amount, row.once, row.additional);
        Sl::ChangeLanguage("ru");
        Goal russian(110, row.type, row.amount, row.once, row.additional);
        EXPECT_EQ(english.Description(), row.english);
        EXPECT_EQ(russian.Description(), row.russian);
    }
}

// The fixture's reset leaves English active, and switching afterwards must not change a goal that
// already exists.
TEST_F(GoalTest, DescriptionKeepsTheLanguageOfConstruction) {
    Goal goal(110, GoalType::Score, 5, false);
    Sl::ChangeLanguage("ru");
    EXPECT_EQ(goal.Description(), "Score 5 points");
}

TEST_F(GoalTest, VelocityIsAlwaysWithinOneRun) {
    // Passes false for the single-run flag, yet a velocity goal sets it anyway and gets the
    // matching ending.
    Goal goal(110, GoalType::Velocity, 50, false);
    EXPECT_TRUE(goal.InOneFlingout());
    EXPECT_TRUE(goal.Description()->ends_with(" at once"));
}

// An unknown type adds no text of its own, so the description stays absent unless the single-run
// ending is appended.
TEST_F(GoalTest, UnknownTypeHasNoDescriptionUnlessOnce) {
    Goal plain(110, static_cast<GoalType>(99), 5, false);
    Goal once(110, static_cast<GoalType>(99), 5, true);
    EXPECT_FALSE(plain.Description().has_value());
    EXPECT_EQ(once.Description(), " at once");
}

// Progress is rounded before it is compared, and a half goes to the even neighbour: 2.5 becomes 2
// and misses a target of 3, while 3.5 becomes 4 and meets it. The displayed amount is held between
// 0 and the target, so 4 shows as 3 and -4 as 0.
TEST_F(GoalTest, CompletionRoundsHalvesToEven) {
    BaseGameData<PlayerData>::Init("player.gd", nullptr);
    Goal goal(110, GoalType::Score, 3, false);
    struct Row {
        float progress;
        bool complete;
        const char* amount;
    };
    const Row rows[] = {{2.5f, false, "(2 / 3)"}, {3.5f, true, "(3 / 3)"}, {2.51f, true, "(3 / 3)"},
                        {-4.0f, false, "(0 / 3)"}, {12.0f, true, "(3 / 3)"}, {0.5f, false, "(0 / 3)"}};
    for (const auto& row : rows) {
        SetProgress(row.progress);
        EXPECT_EQ(goal.CheckForComplete(), row.complete) << row.progress;
        EXPECT_EQ(goal.GetAmountDescription(), row.amount) << row.progress;
    }
    Goal ten(110, GoalType::Flips, 10, false);
    SetProgress(12.0f);
    EXPECT_EQ(ten.GetAmountDescription(), "(10 / 10)");
    SetProgress(-1.0f);
    EXPECT_EQ(ten.GetAmountDescription(), "(0 / 10)");
}

// With no store open the progress counts as 0, which misses a target of 1 but meets a target of 0.
TEST_F(GoalTest, CompletionBeforeTheStoreOpensIsFalse) {
    Goal goal(110, GoalType::Score, 1, false);
    EXPECT_FALSE(goal.CheckForComplete());
    Goal zero(110, GoalType::Score, 0, false);
    EXPECT_TRUE(zero.CheckForComplete());
}

TEST_F(GoalTest, SeriesYieldsItsGoalsInTurn) {
    // The function receives the goal's place in the series, starting at 1, so n * 10 gives 10, 20
    // and 30.
    GoalVariant series(GoalType::Bones, true, "Leg", 3, [](std::int32_t n) { return n * 10; }, 4);
    EXPECT_EQ(series.ApearAfter(), 4);
    std::vector<std::int32_t> amounts, lefts;
    // The series returns an empty result once no goals are left, which ends the loop.
    while (auto goal = series.GetNextGoal(120)) {
        amounts.push_back(goal->Amount());
        lefts.push_back(series.Left());
        EXPECT_EQ(goal->Reward(), 120);
        EXPECT_EQ(goal->Type(), GoalType::Bones);
        EXPECT_TRUE(goal->InOneFlingout());
        EXPECT_EQ(goal->Additional(), "Leg");
    }
    EXPECT_EQ(amounts, (std::vector<std::int32_t>{10, 20, 30}));
    EXPECT_EQ(lefts, (std::vector<std::int32_t>{2, 1, 0}));
    EXPECT_FALSE(series.GetNextGoal(130));

    // Without an amount function the series still yields its goal, with an amount of 0.
    GoalVariant noFunction(GoalType::Score, false, std::nullopt, 1, nullptr, 0);
    EXPECT_EQ(noFunction.GetNextGoal(110)->Amount(), 0);
}

}  // namespace
