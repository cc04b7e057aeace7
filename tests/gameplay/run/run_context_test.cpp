// The door from the pieces to the run: inert outside a run, the run's while it stands.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "foundation/goals/goal.h"
#include "gameplay/run/game.h"
#include "gameplay/run/run_context.h"
#include "gameplay/run/run_tally.h"
#include "gameplay/run/score_panel.h"
#include "tests/gameplay/run/idle_game.h"
#include "tests/support/engine_fixture.h"

namespace {

// Needs only the bare engine, with no catalogues or scene: one test runs without a controller and
// the other makes an idle one.
class RunContextTest : public enginetest::EngineTest {};

TEST_F(RunContextTest, OutsideARunEveryCallIsInert) {
    // A precondition: with a controller still installed, the calls below would reach it and prove
    // nothing about being inert.
    ASSERT_EQ(RunContext::Current(), nullptr);
    RunContext::AddScore(ScoreType::Regular, 100);
    RunContext::CountGoal(GoalType::Saws);
    RunContext::CountPointsGoal(100);
    RunContext::AddEvent("Doll/head", "ShowBone");
    EXPECT_FALSE(RunContext::IsRecording());
    EXPECT_EQ(RunContext::RecordTime(), 0.0f);
    EXPECT_FALSE(RunContext::GoalIs(GoalType::Saws));
    EXPECT_FALSE(RunContext::DollPoint().has_value());
}

TEST_F(RunContextTest, APieceScoresIntoTheRunsTallyWhichThePanelShows) {
    Game* game = runtest::MakeIdleGame(7);
    // The goal of 1000 lies well above the 350 points scored below, and progress starts at 0, so
    // the goal value read later comes from those two scores alone.
    game->SetGoal(Goal(110, GoalType::Score, 1000, false));
    game->SetGoalProgress(0);
    ASSERT_EQ(RunContext::Current(), game);
    ScorePanel* panel = game->GetScorePanel();

    RunContext::AddScore(ScoreType::BoneBreak, 300);
    RunContext::AddScore(ScoreType::Air, 50);
    EXPECT_EQ(game->Tally().Total, 350);
    EXPECT_EQ(game->Tally().PointsOf(ScoreType::BoneBreak), 300);
    EXPECT_EQ(panel->Score(), 350) << "the panel shows the run's tally";
    EXPECT_EQ(panel->BestScore(), 350);
    EXPECT_FLOAT_EQ(game->GoalValue(), 350.0f) << "points raise a points goal";

    // Closes the tally directly, as the idle controller plays no run to its end. The 10 points
    // that follow must leave 350, not 360.
    game->Tally().Closed = true;
    RunContext::AddScore(ScoreType::Regular, 10);
    EXPECT_EQ(panel->Score(), 350) << "a completed run takes no points";

    // The step comes before Current() is read again. From here on `game` and `panel` point at
    // destroyed objects and must not be used.
    engine::World::Get().Destroy(&game->Owner());
    Step();
    EXPECT_EQ(RunContext::Current(), nullptr) << "the run's end uninstalls it";
    RunContext::AddScore(ScoreType::Regular, 10);  // nothing left to reach
}

}  // namespace
