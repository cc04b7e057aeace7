// The run scene end to end: a scripted run to its results, the countdown, the final
// text, goal progress, purchases in the picker and of manual driving, the power swing,
// and choices that do not fit the level or the catalogue.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/custom_level/custom_level.h"
#include "engine/core/game_object.h"
#include "engine/host/host.h"
#include "engine/ui/text_label.h"
#include "foundation/flingout/flingout_data.h"
#include "foundation/player/statistics_name.h"
#include "gameplay/camera/camera_follow.h"
#include "gameplay/doll/doll.h"
#include "gameplay/doll/doll_part.h"
#include "gameplay/level/level.h"
#include "gameplay/level/prop_placeholder.h"
#include "gameplay/run/end_screen.h"
#include "gameplay/run/power_bar.h"
#include "gameplay/run/score_panel.h"
#include "gameplay/vehicle/vehicle.h"
#include "replay/replay.h"
#include "replay/replay_manager.h"
#include "tests/gameplay/run/run_fixture.h"
#include "tests/support/log_capture.h"
#include "ui/widgets/my_button.h"
#include "ui/widgets/picker_window.h"
#include "ui/widgets/scroll_element.h"

namespace runtest {
namespace {

using engine::GameObject;

/// The label of the named object anywhere in the scene, inactive ones included.
engine::TextLabel* LabelOf(const std::string& name) {
    // Roots are searched in turn and the first label found wins, so a name used twice in the scene
    // gives the earlier object in this order. Tests that use the result without a check rely on
    // the label being there.
    for (GameObject* root : engine::World::Get().Roots()) {
        engine::TextLabel* found = nullptr;
        root->VisitDepthFirst(true, [&](const GameObject& o) {
            // An object of that name without a label leaves `found` null, so the visit goes on
            // past it. The visitor returns true while nothing is found and false on the first hit.
            if (o.Name() == name) found = o.GetComponent<engine::TextLabel>();
            return found == nullptr;
        });
        if (found) return found;
    }
    return nullptr;
}

/// Whether some label of the message box shows `text`.
bool MessageBoxShows(const std::string& text) {
    // The box itself is looked up with inactive objects included, but its labels without them. A
    // closed box that still holds its last text therefore does not count as showing it.
    for (GameObject* root : engine::World::Get().Roots()) {
        MessageBox* box = root->GetComponentInChildren<MessageBox>(true);
        if (!box) continue;
        // The whole text must match, colour tags and line breaks included. Part of a sentence
        // finds nothing, so a caller expecting false has to spell the message exactly or the check
        // passes for the wrong reason.
        for (auto* label : box->Owner().GetComponentsInChildren<engine::TextLabel>(false))
            if (label->Text == text) return true;
    }
    return false;
}

// Null counts as not shown. An active label under an inactive parent counts as not shown too,
// since the whole chain of parents is asked.
bool IsShown(engine::TextLabel* label) { return label && label->Owner().ActiveInHierarchy(); }

/// A tap on the button, as the event system hands it over.
void Click(MyButton& button) {
    engine::PointerEventData event;
    button.OnPointerClick(event);
}

// Follows one run through all its stages: launch on load, rest, countdown, the write of the
// results, the end screen, the replay data and last the file on disk. The 40 coins at the start
// make the run's own earnings visible as a difference.
TEST_F(RunSceneTest, ScriptedRunEndsWithCountdownResultsAndOneSave) {
    StartGame(40);
    // Has to be set before LoadRun: the doll is expected to be flying as soon as the load returns,
    // with no step in between.
    Game::LaunchWhenReady = 0.8f;
    Game* game = LoadRun("Simple Stairs");
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->GetDoll(), nullptr);
    ASSERT_TRUE(game->GetDoll()->IsSimulating()) << "the scripted launch runs after the set-up";
    EXPECT_TRUE(game->GetReplayManager()->IsRecording());

    engine::TextLabel* count = LabelOf("EndCount");
    ASSERT_NE(count, nullptr);
    std::vector<std::string> shown;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Sampled on every step, so a text is noted when it differs from the last one noted.
            // The same number held for many steps gives one entry, while a countdown that starts
            // anew adds its numbers again.
            if (IsShown(count) && (shown.empty() || shown.back() != count->Text)) shown.push_back(count->Text);
            // Waits for the replay as well as for completion, because the checks further down read
            // App::Replay.
            return game->IsCompleted() && App::Replay != nullptr;
        },
        120))
        << "the doll comes to rest and the run completes";
    std::vector<std::string> numbers;
    for (const auto& text : shown)
        if (text.size() == 1 && std::isdigit(static_cast<unsigned char>(text[0]))) numbers.push_back(text);
    ASSERT_GE(numbers.size(), 3u);
    // The doll may come to rest, move and rest again, which cancels a countdown on the way. Seen
    // as 3, 2, 3, 2, 1, the last three entries are still 3, 2, 1, so the last three are compared
    // and not the whole list.
    EXPECT_EQ(std::vector<std::string>(numbers.end() - 3, numbers.end()), (std::vector<std::string>{"3", "2", "1"}));

    const std::int32_t score = game->GetScorePanel()->Score();
    ASSERT_GT(score, 0);
    // The expected coins come from the same conversion the game uses, so the test holds for
    // whatever score the physics gives. What it checks is that the amount arrives in the record
    // once.
    const std::int32_t coins = EndScreen::CoinsForScore(score);

    // One write holds the coins, the record and the statistics of the run.
    auto results = std::find_if(writes.begin(), writes.end(),
                                [](const PlayerData& d) { return d.GetStatistics(StatisticsName::StartsCount) == 1; });
    // `results` points into `writes`, so it is read before the scene is stepped again: a further
    // write could invalidate it.
    ASSERT_NE(results, writes.end());
    // The count equals the distance to the end only if each write from the first with a start
    // onwards still has it. Start counts of 0, 1, 1 give 2 and 2; 0, 1, 0 would give 1 and 2 and
    // fail.
    EXPECT_EQ(std::count_if(writes.begin(), writes.end(),
                            [](const PlayerData& d) { return d.GetStatistics(StatisticsName::StartsCount) == 1; }),
              std::distance(results, writes.end()))
        << "no later write drops the run's statistics";
    for (auto it = writes.begin(); it != results; ++it) {
        EXPECT_EQ(it->Coins(), 40) << "nothing of the run is written before its results";
        EXPECT_EQ(it->GetLevelRecord("Simple Stairs"), 0);
    }
    // The run met the first goal ("Score 2000 points at once"): its reward is in the same write.
    ASSERT_EQ(results->GoalIndex(), 1) << "the scripted run meets the first goal";
    // The reward is read from the goal list, so changing its amount there needs no change here. A
    // score of exactly 2000 would give 40 + 60 + reward.
    EXPECT_EQ(results->Coins(), 40 + coins + App::Goals()[0].Reward());
    EXPECT_EQ(results->GetLevelRecord("Simple Stairs"), score);
    EXPECT_EQ(results->GetStatistics(StatisticsName::BestScore), score);
    EXPECT_EQ(results->GetStatistics(StatisticsName::BrokenBones), game->GetDoll()->TotalBoneBreaksCount());
    EXPECT_EQ(results->GetStatistics(StatisticsName::TotalDismemberments),
              static_cast<std::int32_t>(game->GetDoll()->TearedParts().size()));

    // The final text, the end screen and the hand-over to the replay viewer.
    ASSERT_TRUE(StepUntil([&] { return count->Text == "!!! NEW RECORD !!!"; }, 2)) << count->Text;
    EXPECT_EQ(count->FontSize, 90) << "200 x 0.45";
    engine::TextLabel* coinsRow = nullptr;
    // A missing end screen leaves the row null and ends the test at the assertion below instead of
    // dereferencing null.
    if (EndScreen* end = game->_endScreen.Get()) coinsRow = end->_coins.Get();
    ASSERT_NE(coinsRow, nullptr);
    EXPECT_TRUE(IsShown(coinsRow));
    EXPECT_EQ(coinsRow->Text, std::to_string(coins));
    // The goal line shows this run's progress, not the record's before (or after) it.
    engine::TextLabel* goalLine = game->_endScreen->_goalText.Get();
    ASSERT_NE(goalLine, nullptr);
    // The run met the goal, so its score is 2000 or more; the line is still expected to read 2000,
    // which means the progress shown stops at the goal's amount.
    EXPECT_NE(goalLine->Text.find("(2000 / 2000)"), std::string::npos) << goalLine->Text;
    ASSERT_NE(App::ReplayData, nullptr);
    EXPECT_EQ(App::ReplayData->Score(), score);
    EXPECT_EQ(App::ReplayData->LevelName(), "Simple Stairs");
    EXPECT_EQ(App::ReplayData->DollName(), "Simple");
    EXPECT_FALSE(App::Replay->Curves().empty());
    EXPECT_FALSE(game->GetReplayManager()->IsRecording());
    EXPECT_TRUE(StepUntil([&] { return game->_replayButton && game->_replayButton->Owner().ActiveSelf(); }, 2));

    // Up to here the captured writes were checked. Loading again shows that the file holds the
    // same result after the end screen has run, with the coins paid once and one start counted.
    auto onDisk = Store::Load();
    ASSERT_NE(onDisk, nullptr);
    EXPECT_EQ(onDisk->Coins(), 40 + coins + App::Goals()[0].Reward()) << "the end screen pays nothing itself";
    EXPECT_EQ(onDisk->GetLevelRecord("Simple Stairs"), score);
    EXPECT_EQ(onDisk->GetStatistics(StatisticsName::StartsCount), 1);
}

TEST_F(RunSceneTest, CustomLevelSavesNothingButHandsOverTheRun) {
    StartGame(40);
    // The custom level is handed over through App before the load, and the scene name stays empty.
    // The replay's level name is then "Custom" joined to the level's own name without a space.
    App::CustomLevel = std::make_shared<CustomLevel>("Ramp Party");
    Game::LaunchWhenReady = 0.8f;
    Game* game = LoadRun("");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetGoal(), nullptr) << "a custom level has no goal";
    EXPECT_FALSE(game->GetScorePanel()->IsBestScoreVisible());
    ASSERT_TRUE(StepUntil([&] { return game->IsCompleted() && App::Replay != nullptr; }, 120));
    // Completion alone would be too early to look: the extra steps give the end screen and any
    // late save time to happen before `writes` is expected to be empty.
    Step(120);
    EXPECT_TRUE(writes.empty()) << "nothing of a custom level's run is saved";
    ASSERT_NE(App::ReplayData, nullptr);
    EXPECT_EQ(App::ReplayData->LevelName(), "CustomRamp Party");
    EXPECT_EQ(App::ReplayData->Score(), game->GetScorePanel()->Score());
    ASSERT_NE(App::Replay->GetCustomLevel(), nullptr);
    EXPECT_EQ(App::Replay->GetCustomLevel()->Name, "Ramp Party");
    EXPECT_EQ(game->_endScreen->_coins->Text, "--");
    EXPECT_EQ(LabelOf("EndCount")->Text, "FLINGOUT COMPLETED");
}

TEST_F(RunSceneTest, MovementCancelsTheCountdownAndTheNextRestStartsFromThree) {
    StartGame();
    Game* game = LoadRun("Simple Stairs");
    ASSERT_NE(game, nullptr);
    engine::TextLabel* count = LabelOf("EndCount");
    // The doll is not launched here; its rest and movement are reported by hand, so the countdown
    // can be checked at fixed steps without depending on physics.
    game->DollOnMoveEnd();
    Step(50);  // past the first 0.75 s
    ASSERT_TRUE(IsShown(count));
    EXPECT_EQ(count->Text, "3");
    // Each further 45 steps bring the next number. The first wait is 50, so every check falls a
    // few steps after a change and not right on it.
    Step(45);
    EXPECT_EQ(count->Text, "2");
    game->DollOnMoveStart();
    EXPECT_FALSE(IsShown(count));
    // Longer than a whole countdown, which takes 50 + 45 + 45 = 140 steps to reach its last
    // number. A countdown that was merely hidden would have completed the run by now.
    Step(180);
    EXPECT_FALSE(IsShown(count));
    EXPECT_FALSE(game->IsCompleted());

    game->DollOnMoveEnd();
    Step(50);
    EXPECT_EQ(count->Text, "3");
    Step(45);
    // This separates a new start from a resumed one. The first countdown stopped at 2; had it gone
    // on from there, the run would be complete after these 95 steps.
    EXPECT_FALSE(game->IsCompleted());
    Step(45);
    EXPECT_EQ(count->Text, "1");
    EXPECT_TRUE(game->IsCompleted()) << "completion comes with the last number";
    EXPECT_TRUE(game->GetScorePanel()->IsDisabled());
    game->DollOnMoveStart();
    Step(60);
    EXPECT_NE(count->Text, "1") << "movement after completion changes nothing; the final text follows";
}

TEST_F(RunSceneTest, FinalTextComparesTheRunWithTheSavedRecord) {
    struct Case {
        std::int32_t points;
        const char* text;
        std::int32_t savedRecord;
    } cases[] = {{500, "FLINGOUT COMPLETED", 500}, {501, "!!! NEW RECORD !!!", 501}};
    for (const auto& c : cases) {
        Restart();
        RegisterGameTypes();
        // All cases share one test body, so the writes of the case before are dropped; otherwise
        // `writes.back()` could answer for the wrong run.
        writes.clear();
        StartGame(0, [](PlayerData& d) { d.SetAndSaveLevelRecord("Simple Stairs", 500); });
        Game* game = LoadRun("Simple Stairs");
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->GetScorePanel()->BestScore(), 500);
        // The two scores lie on either side of the limit: 500 equals the saved record and does not
        // beat it, 501 does. At 0.03 coins a point they give 15 and 15.03, so the coins cannot
        // tell them apart but the text and the record do.
        game->GetScorePanel()->AddScore(c.points, ScoreType::Regular);
        game->DollOnMoveEnd();
        Step(60 * 4);
        EXPECT_EQ(LabelOf("EndCount")->Text, c.text);
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes.back().GetLevelRecord("Simple Stairs"), c.savedRecord);
        EXPECT_EQ(writes.back().Coins(), 15) << "500 and 501 both pay 15 coins";
    }
}

// The first loop feeds progress that is not a finite number, the second runs through the goal
// types. Both replace the level's goal after loading, while the index still starts at 0, so an
// index of 1 means that this run met its goal.
TEST_F(RunSceneTest, GoalProgressPerGoalType) {
    struct Case {
        GoalType type;
        std::int32_t amount;
        float savedProgress;
        std::int32_t goalIndex;
        bool inOneRun = false;
        bool headBroken = false;  // the doll dies in the run
    } cases[] = {
        {GoalType::Score, 100000, 300, 0},      // raised by the score panel
        {GoalType::ScoreAlive, 100000, 300, 0}, // added at the end while the doll lives
        {GoalType::ScoreAlive, 100000, 0, 0, false, true},  // a dead doll adds nothing
        {GoalType::Meters, 100000, 0, 0},       // a doll that never moved went no metres
        {GoalType::Flips, 100000, 0, 0},        // points are not flips
        {GoalType::Score, 300, 0, 1},           // met: the next goal, progress back to 0
        {GoalType::Score, 100000, 0, 0, true},  // missed within one run: nothing kept
        {GoalType::Score, 300, 0, 1, true},     // met within one run: the next goal
    };
    struct Broken {
        float progress;
    } broken[] = {{std::numeric_limits<float>::quiet_NaN()}, {std::numeric_limits<float>::infinity()}};
    for (const auto& b : broken) {
        Restart();
        RegisterGameTypes();
        StartGame();
        Game* game = LoadRun("Simple Stairs");
        ASSERT_NE(game, nullptr);
        // Infinity is larger than 100000 and would meet the goal in a plain comparison, while NaN
        // compares false with everything. The index staying at 0 shows that neither counts as met.
        game->SetGoal(Goal(110, GoalType::Flips, 100000, false));
        game->SetGoalValue(b.progress);
        // Cleared just before the countdown starts, so that `writes.front()` below is the first
        // write after it, the one with the results.
        writes.clear();
        game->DollOnMoveEnd();
        Step(60 * 4);
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes.front().GoalValue(), 0.0f) << "a broken progress is not stored";
        EXPECT_EQ(writes.front().GoalIndex(), 0);
    }
    for (const auto& c : cases) {
        // Each case starts on a fresh record, on the first goal.
        Store::FinishWrites();
        // The pending writes are finished before the file is removed; one still under way could
        // put the old record back. Without the removal a goal met in one case would raise the
        // index the next case starts from.
        std::filesystem::remove(Data().Path() / "player.gd");
        Restart();
        RegisterGameTypes();
        StartGame();
        Game* game = LoadRun("Simple Stairs");
        ASSERT_NE(game, nullptr);
        game->SetGoalValue(0);
        game->SetGoal(Goal(110, c.type, c.amount, c.inOneRun));
        // The doll has to be dead before its rest is reported, because ScoreAlive looks at it when
        // the run ends. The same 300 points are added afterwards as in the other cases, so the
        // saved 0 comes from the death and not from a missing score.
        if (c.headBroken) {
            Doll* doll = game->GetDoll();
            ASSERT_NE(doll, nullptr);
            doll->StartSimulate(0.0f);
            doll->Part(Doll::Head)->Damage(150, {}, 1.0f);
            ASSERT_FALSE(doll->IsAlive());
        }
        // The points go straight to the panel, without any flight. A Score goal of 300 is thus met
        // exactly at its limit, while goals for flips or metres stay at 0.
        game->GetScorePanel()->AddScore(300, ScoreType::Regular);
        writes.clear();
        game->DollOnMoveEnd();
        ASSERT_TRUE(StepUntil([&] { return game->IsCompleted(); }, 30));
        Step(60);
        ASSERT_FALSE(writes.empty());
        EXPECT_FLOAT_EQ(writes.front().GoalValue(), c.savedProgress) << static_cast<int>(c.type) << " " << c.inOneRun;
        EXPECT_EQ(writes.front().GoalIndex(), c.goalIndex) << static_cast<int>(c.type) << " " << c.inOneRun;
    }
}

TEST_F(RunSceneTest, PowerSwingsWhileHeldDropsOnLeavingAndResumesOnReturn) {
    StartGame();
    Game* game = LoadRun("Simple Stairs");
    ASSERT_NE(game, nullptr);
    PowerBar* bar = game->_powerBar.Get();
    ASSERT_NE(bar, nullptr);
    game->PlayButtonDown();
    // 15 steps are still on the way up; with the next 30 the swing has passed the top. The reading
    // is kept as the bound for the swing that starts again below.
    Step(15);
    const float rising = bar->Value();
    EXPECT_GT(rising, 0.0f);
    Step(30);
    EXPECT_LT(bar->Value(), 1.0f) << "past the top it swings back";
    EXPECT_GT(bar->Value(), 0.0f);

    game->PlayButtonExit();
    EXPECT_EQ(bar->Value(), 0.0f);
    Step(10);
    EXPECT_EQ(bar->Value(), 0.0f) << "the swing stopped";
    game->PlayButtonEnter();
    Step(10);
    EXPECT_EQ(bar->Value(), 0.0f) << "coming back without a held pointer does nothing";

    // The button asks the input whether a pointer is held, so the press is injected and the input
    // updated before the button is entered. Without this, entering does nothing, as checked just
    // above.
    engine::Input& input = engine::Host::CurrentInput();
    input.InjectPointerDown({10, 10});
    input.Update(nullptr);
    game->PlayButtonEnter();
    Step(10);
    const float resumed = bar->Value();
    EXPECT_GT(resumed, 0.0f);
    // Ten steps from 0 cannot rise above fifteen steps from 0, apart from the small margin. A
    // swing that went on from its old place after 45 steps would not be bound by this.
    EXPECT_LT(resumed, rising + 0.05f) << "the swing starts again from 0";
    input.InjectPointerUp({10, 10});
    input.Update(nullptr);

    game->PlayButtonClick();
    EXPECT_TRUE(game->GetDoll()->IsSimulating());
    EXPECT_EQ(game->_playButton->Text(), "RESET");
    EXPECT_TRUE(game->GetReplayManager()->IsRecording());
}

TEST_F(RunSceneTest, PickerPurchaseTakesCoinsAndGrantsTheItemInOneWrite) {
    StartGame(3000);
    Game* game = LoadRun("Simple Stairs");
    ASSERT_NE(game, nullptr);
    Window* window = game->_window.Get();
    ASSERT_NE(window, nullptr);
    window->Show(WindowType::Doll, {0, 0});
    Step(60);
    ScrollElement* zombie = nullptr;
    ScrollElement* big = nullptr;
    ScrollElement* spider = nullptr;
    for (const auto& tile : window->Elements()) {
        // The list may hold empty handles and inactive tiles; both are passed over, so that the
        // names are matched against the tiles on show.
        if (!tile || !tile->Owner().ActiveSelf()) continue;
        if (tile->Name() == "Zombie") zombie = tile.Get();
        if (tile->Name() == "Big") big = tile.Get();
        if (tile->Name() == "Spider") spider = tile.Get();
    }
    ASSERT_TRUE(zombie && big && spider);
    ASSERT_TRUE(zombie->IsLocked());

    writes.clear();
    game->WindowOnElementClick(WindowType::Doll, spider);  // 8000 > 3000
    EXPECT_FALSE(MessageBoxShows("Do you want to buy SPIDER?"));
    game->WindowOnElementClick(WindowType::Doll, zombie);  // exactly the coins
    Step(30);
    EXPECT_TRUE(MessageBoxShows("Do you want to buy ZOMBIE?"));

    EXPECT_TRUE(writes.empty()) << "nothing is bought before the player agrees";

    MessageBox::Hide();
    // The purchase is called directly in place of pressing the box's button. It reads the coins
    // from the record itself, takes the price and grants the item together: 3000 - 3000 = 0 coins
    // and Zombie owned in a single write.
    ASSERT_TRUE(game->BuyWindowElement(WindowType::Doll, zombie));
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].Coins(), 0);
    EXPECT_TRUE(writes[0].GetItemBuyStatus("Zombie"));
    EXPECT_FALSE(zombie->IsLocked());
    // The new doll is checked after one step and not in the same call as the purchase.
    Step();
    EXPECT_EQ(Game::DollName(), "Zombie");
    EXPECT_EQ(game->GetDoll()->Name(), "Zombie");
    EXPECT_EQ(game->Coins(), 0);

    // The counter said 0 now: a second purchase finds no coins in the record and changes nothing.
    EXPECT_FALSE(game->BuyWindowElement(WindowType::Doll, big));
    // Holds whether or not the refused purchase writes: the last record must show 0 coins and no
    // Big.
    EXPECT_EQ(writes.back().Coins(), 0);
    EXPECT_FALSE(writes.back().GetItemBuyStatus("Big"));
    EXPECT_TRUE(big->IsLocked());
}

TEST_F(RunSceneTest, ManualModeIsOfferedFromTenThousandCoinsAndBuyingDoesNotSwitchIt) {
    struct Case {
        std::int32_t coins;
        bool offered;
    } cases[] = {{9999, false}, {10000, true}};
    for (const auto& c : cases) {
        Restart();
        RegisterGameTypes();
        StartGame(c.coins);
        Game* game = LoadRun("Simple Stairs");
        ASSERT_NE(game, nullptr);
        game->ModeButtonClick();
        Step(30);
        // Exactly one of the two messages is expected, on either side of the price: 9999 coins
        // bring the refusal, 10000 the offer.
        EXPECT_EQ(MessageBoxShows("Do you want to buy MANUAL HANDLING MODE for <color=#CCAA00>10000</color> coins?"),
                  c.offered);
        EXPECT_EQ(MessageBoxShows("Not enough coins for MANUAL HANDLING MODE \n You need <color=#CCAA00>10000</color> coins"),
                  !c.offered);
        MessageBox::Hide();
        writes.clear();
        EXPECT_EQ(game->BuyManualMode(), c.offered);
        EXPECT_EQ(game->IsManualModeOpened(), c.offered);
        EXPECT_FALSE(Game::IsManualMode()) << "buying does not switch the mode";
        if (!c.offered) {
            // A refusal may write nothing or write the record again, as long as the coins stay at
            // 9999.
            EXPECT_TRUE(writes.empty() || writes.back().Coins() == 9999);
            continue;
        }
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].Coins(), 0);
        EXPECT_TRUE(writes[0].GetItemBuyStatus("Manual Mode"));
        EXPECT_FALSE(game->_manualModeLock->ActiveSelf());
        // The same button that offered the mode now switches it, since the mode is owned: the
        // first click turns it on, the second off.
        game->ModeButtonClick();
        EXPECT_TRUE(Game::IsManualMode());
        Step(60);
        game->ModeButtonClick();
        EXPECT_FALSE(Game::IsManualMode());
    }
}

TEST_F(RunSceneTest, RestartKeepsThePoseAndSetUpAppliesItAgain) {
    StartGame();
    Game* game = LoadRun("Simple Stairs");
    ASSERT_NE(game, nullptr);
    // Three poses are needed for the walk 0, last, 0, 1, 2 below. With two, the last NextPose
    // would wrap to 0 and not reach 2.
    ASSERT_GE(game->CurrentPoses().size(), 3u);
    EXPECT_EQ(Game::PoseIndex(), 0);
    game->PrevPose();
    EXPECT_EQ(Game::PoseIndex(), static_cast<std::int32_t>(game->CurrentPoses().size()) - 1) << "wraps to the last";
    game->NextPose();
    EXPECT_EQ(Game::PoseIndex(), 0) << "wraps to the first";
    game->NextPose();
    game->NextPose();
    EXPECT_EQ(Game::PoseIndex(), 2);
    // Taken before the launch moves the doll. Comparing it after the reload shows that the pose
    // was really applied again and not just its index kept.
    const glm::vec3 posed = game->GetDoll()->GetTransform().Position();

    game->PlayButtonClick();  // launch
    ASSERT_TRUE(game->GetDoll()->IsSimulating());
    game->NextPose();
    EXPECT_EQ(Game::PoseIndex(), 2) << "no pose change while the doll flies";
    Step(30);

    // The load replaces the scene, so the pointer is fetched anew; the old controller must not be
    // used after this.
    game = LoadRun("Simple Stairs");  // what the restart loads
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(Game::PoseIndex(), 2);
    EXPECT_NEAR(glm::distance(game->GetDoll()->GetTransform().Position(), posed), 0.0f, 1e-3f);
}

TEST_F(RunSceneTest, ChoicesThatDoNotFitAreRepairedWithALogLine) {
    StartGame();
    // The capture has to exist before the load, since that is when the choices are repaired and
    // the lines are logged.
    enginetest::LogCapture log;
    // Three choices may or may not fit the level, so the expected warning follows from its number
    // of places: none for three places, one otherwise.
    Game::_propNames = {"Saw", "Saw", "Saw"};
    Game::_propNamesSet = true;
    Game::_dollName = "No Such Doll";
    Game::_vehicleName = "No Such Car";
    Game* game = LoadRun("Simple Stairs");
    ASSERT_NE(game, nullptr);
    const size_t places = game->GetLevel() ? game->GetLevel()->PropPlaceholders.size() : 0;
    EXPECT_EQ(Game::PropNames().size(), places);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "prop choices for a level with"), places == 3 ? 0 : 1);
    ASSERT_NE(game->GetDoll(), nullptr) << "the first doll stands in";
    EXPECT_EQ(Game::DollName(), App::Dolls().begin()->first);
    EXPECT_GE(log.Count(engine::LogLevel::Error, "No Such Doll"), 1);
    EXPECT_EQ(game->GetVehicle(), nullptr);
    // A doll is required, so the first of the catalogue stands in. A vehicle is not: an unknown
    // name is cleared and the run goes on foot.
    EXPECT_TRUE(Game::VehicleName().empty());
    EXPECT_GE(log.Count(engine::LogLevel::Error, "No Such Car"), 1);

    // A vehicle without start poses: the pose buttons keep the doll as it stands.
    GameObject* car = GameObject::Create("car", &game->Owner());
    game->SetVehicle(car->AddComponent<Vehicle>());
    ASSERT_TRUE(game->CurrentPoses().empty());
    // Both directions are tried because they wrap differently: on an empty list, stepping back to
    // the last pose would give index 0 - 1 = -1.
    game->NextPose();
    game->PrevPose();
    EXPECT_EQ(Game::PoseIndex(), 0);
    EXPECT_GE(log.Count(engine::LogLevel::Warning, "no start poses"), 1);
}

}  // namespace
}  // namespace runtest

namespace runtest {
namespace {

TEST_F(RunSceneTest, GoingOnFootSwitchesManualDrivingOffAndHidesTheModeButton) {
    // The mode is owned from the start, so the click on the mode button switches it and does not
    // open the offer.
    StartGame(0, [](PlayerData& d) { d.BuyItem("Manual Mode"); });
    Game::_vehicleName = "Shop Cart";
    Game* game = LoadRun("Simple Stairs");
    ASSERT_NE(game, nullptr);
    if (!game->GetVehicle()) GTEST_SKIP() << "the catalogue's cart is not built yet";
    Step(60);
    game->ModeButtonClick();
    ASSERT_TRUE(Game::IsManualMode());
    Step(60);
    Window* window = game->_window.Get();
    window->Show(WindowType::Vehicles, {0, 0});
    Step(60);
    ScrollElement* none = nullptr;
    for (const auto& tile : window->Elements())
        if (tile && tile->Owner().ActiveSelf() && tile->Name() == "None") none = tile.Get();
    ASSERT_NE(none, nullptr);
    ASSERT_TRUE(game->_changeModeButton->Owner().ActiveSelf());
    ASSERT_FALSE(none->IsLocked()) << "free items are owned from the start";
    // Choosing no vehicle has to undo what depended on it: manual driving goes off, its button is
    // hidden and the pose index returns to 0, because an index into the cart's poses need not fit
    // the list on foot.
    game->WindowOnElementClick(WindowType::Vehicles, none);
    EXPECT_EQ(game->GetVehicle(), nullptr);
    EXPECT_TRUE(Game::VehicleName().empty());
    EXPECT_FALSE(Game::IsManualMode());
    EXPECT_FALSE(game->_changeModeButton->Owner().ActiveSelf());
    EXPECT_EQ(Game::PoseIndex(), 0) << "the first pose of the list on foot";
}

// The tip tells the player to hold the play button: shown in automatic driving, gone
// for good in manual driving, where there is no play button.
TEST_F(RunSceneTest, TipShowsOnlyInAutomaticDriving) {
    for (bool manual : {false, true}) {
        Restart();
        RegisterGameTypes();
        StartGame(0, [](PlayerData& d) { d.BuyItem("Manual Mode"); });
        Game::_vehicleName = "Shop Cart";
        Game::_isManualMode = manual;
        Game* game = LoadRun("Simple Stairs");
        ASSERT_NE(game, nullptr);
        if (!game->GetVehicle()) GTEST_SKIP() << "the catalogue's cart is not built yet";
        ASSERT_EQ(Game::IsManualMode(), manual);
        Step(60 * 4);
        engine::TextLabel* tip = game->_tipText.Get();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->Owner().ActiveInHierarchy(), !manual) << "manual " << manual;
        // Active alone would also hold for a tip that is still fading; full opacity shows that it
        // can be read.
        if (!manual) EXPECT_FLOAT_EQ(tip->Tint.a, 1.0f);
    }
}

// The launch tells the level's timed pieces once (bombs and turrets start on it) and
// turns the play button into the reset button.
TEST_F(RunSceneTest, LaunchRaisesStartFlingoutOnce) {
    StartGame();
    Game* game = LoadRun("Simple Stairs");
    ASSERT_NE(game, nullptr);
    Step(60);
    // Declared before the subscription, whose handler holds a reference to it. Locals are
    // destroyed in reverse order, so the counter outlives the subscription.
    int launches = 0;
    engine::Subscription heard = game->StartFlingout.Add([&] { ++launches; });
    ASSERT_FALSE(game->GetDoll()->IsSimulating());
    game->StartSimulation(0.5f);
    game->StartSimulation(0.5f);
    EXPECT_EQ(launches, 1);
    EXPECT_TRUE(game->GetDoll()->IsSimulating());
    EXPECT_EQ(game->_playButton->Text(), Sl::GetValue("RESET"));
}

// In manual driving the accelerator is the launch: pressed before the run it starts it
// at full power; during the run it and the brake only set the throttle.
TEST_F(RunSceneTest, AcceleratorLaunchesAtFullPowerThenOnlyDrives) {
    StartGame(0, [](PlayerData& d) { d.BuyItem("Manual Mode"); });
    Game::_vehicleName = "Shop Cart";
    Game::_isManualMode = true;
    Game* game = LoadRun("Simple Stairs");
    ASSERT_NE(game, nullptr);
    Vehicle* vehicle = game->GetVehicle();
    ASSERT_NE(vehicle, nullptr);
    Step(60);
    MyButton* accelerate = game->_accelerateButton.Get();
    MyButton* brake = game->_stopButton.Get();
    ASSERT_TRUE(accelerate && brake);
    int launches = 0;
    engine::Subscription heard = game->StartFlingout.Add([&] { ++launches; });
    engine::PointerEventData event;
    // The press itself launches, without waiting for the release. The accelerator then stays held,
    // which is why the first row of the table below releases it.
    accelerate->OnPointerDown(event);
    EXPECT_EQ(launches, 1);
    EXPECT_TRUE(game->GetDoll()->IsSimulating());
    EXPECT_TRUE(vehicle->IsManualMode());
    EXPECT_FLOAT_EQ(vehicle->FlingoutPower(), 1.0f) << "full power, whatever the power bar shows";

    struct Press {
        MyButton* button;
        bool down;
        float throttle;
    } presses[] = {{accelerate, false, 0.0f}, {brake, true, -1.0f}, {brake, false, 0.0f}, {accelerate, true, 1.0f}};
    // The rows build on each other and run in order: released 0, brake pressed -1, brake released
    // 0, accelerator pressed 1. The last is the same press that launched before, now during the
    // run.
    for (const Press& p : presses) {
        if (p.down) {
            p.button->OnPointerDown(event);
        } else {
            p.button->OnPointerUp(event);
        }
        EXPECT_FLOAT_EQ(vehicle->FlingoutPower(), p.throttle) << (p.button == brake ? "brake " : "gas ") << p.down;
    }
    EXPECT_EQ(launches, 1) << "pressed again during the run it launches nothing";
}

TEST_F(RunSceneTest, PauseOnlyAtFullOrSlowMotionSpeedAndRestoresIt) {
    StartGame();
    Game* game = LoadRun("Simple Stairs");
    ASSERT_NE(game, nullptr);
    MyButton* pause = game->_pauseButton.Get();
    ASSERT_NE(pause, nullptr);
    struct Case {
        float scale;
        bool pauses;
    } cases[] = {{0.5f, false}, {0.2f, true}, {1.0f, true}};
    // The cases share one scene without a restart, so each must leave the game running at its
    // speed and the dialog closed for the next.
    for (const auto& c : cases) {
        engine::Time::SetTimeScale(c.scale);
        Click(*pause);
        Step(30);
        EXPECT_EQ(engine::Time::TimeScale(), c.pauses ? 0.0f : c.scale) << c.scale;
        EXPECT_EQ(MessageBoxShows("GAME IS PAUSED"), c.pauses);
        if (!c.pauses) continue;
        for (GameObject* root : engine::World::Get().Roots())
            if (MessageBox* box = root->GetComponentInChildren<MessageBox>(true))
                for (MyButton* button : box->Owner().GetComponentsInChildren<MyButton>(false))
                    if (button->Text() == "Resume") Click(*button);
        Step(60);
        // The 0.2 case is the telling one: a dialog that simply set the speed to 1 on closing
        // would end slow motion.
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), c.scale) << "closing the dialog restores the speed";
    }
}

TEST_F(RunSceneTest, PropsModeEntersOnceAndPlayWaitsForTheCamera) {
    StartGame();
    Game* game = LoadRun("Simple Stairs");
    ASSERT_NE(game, nullptr);
    if (!game->GetLevel() || game->GetLevel()->PropPlaceholders.empty()) GTEST_SKIP() << "a level without places";
    Step(60);
    MyButton* play = game->_playButton.Get();
    // In this mode the play button has a third role: it reads DONE and leaves the mode, next to
    // START before the launch and RESET after it.
    game->EnterPropsMode();
    EXPECT_TRUE(game->IsPropsMode());
    EXPECT_FALSE(play->IsEnabled()) << "until the camera has arrived";
    EXPECT_FALSE(game->_cameraFollow->IsFollowTarget());
    game->EnterPropsMode();
    Step(30);
    EXPECT_FALSE(play->IsEnabled()) << "a second entry starts nothing new";
    Step(30);
    EXPECT_TRUE(play->IsEnabled());
    EXPECT_EQ(play->Text(), "DONE");

    Window* window = game->_window.Get();
    // The picker is opened for vehicles on purpose: a tap on a place that got through would turn
    // it to another type, and the type is what is compared.
    window->Show(WindowType::Vehicles, {0, 0});
    Step(60);
    PropPlaceholder* place = game->GetLevel()->PropPlaceholders[0].Get();
    game->OnPropPlaceholderClick(place);
    EXPECT_EQ(window->Type(), WindowType::Vehicles) << "a place tapped while the picker is open is ignored";
    window->Hide();
    Step(60);

    game->PlayButtonClick();  // leaves the mode
    EXPECT_FALSE(game->IsPropsMode());
    EXPECT_TRUE(game->_cameraFollow->IsFollowTarget());
    EXPECT_EQ(play->Text(), "START");
    EXPECT_FALSE(game->GetDoll()->IsSimulating()) << "leaving the mode does not launch";
}

}  // namespace
}  // namespace runtest

namespace runtest {
namespace {

TEST_F(RunSceneTest, PurchaseAnsweredAfterTheRunSceneIsGoneBuysNothing) {
    // Exactly the price, so the purchase would go through if the controller were still there.
    // Unchanged coins at the end therefore come from its absence and not from a lack of money.
    StartGame(10000);
    Game* game = LoadRun("Simple Stairs");
    ASSERT_NE(game, nullptr);
    game->ModeButtonClick();
    Step(30);
    ASSERT_TRUE(MessageBoxShows("Do you want to buy MANUAL HANDLING MODE for <color=#CCAA00>10000</color> coins?"));

    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Demo"));  // the box stays, the controller goes
    ASSERT_EQ(Game::Instanse(), nullptr);
    Step(5);
    // Cleared after the scene change, so that any write found later comes from the answer to the
    // box.
    writes.clear();
    bool answered = false;
    for (GameObject* root : engine::World::Get().Roots())
        if (MessageBox* box = root->GetComponentInChildren<MessageBox>(true))
            for (MyButton* button : box->Owner().GetComponentsInChildren<MyButton>(false))
                if (button->Text() == "Yes") {
                    Click(*button);
                    answered = true;
                }
    Step(30);
    // Without a box to answer, the checks below would pass without having tested anything, so the
    // test is skipped instead.
    if (!answered) GTEST_SKIP() << "the message box did not outlive the scene";
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(Store::Cached()->Coins(), 10000);
}

}  // namespace
}  // namespace runtest
