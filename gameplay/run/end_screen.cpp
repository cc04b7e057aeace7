/*
 * Fills the results screen from a finished RunSummary and animates it in. Show writes the rows,
 * drops the goal banner into place, unfolds the stats block and slides the buttons in, all through
 * tweens tied to the object they move. If the goal was met on a built-in level it also starts
 * ChangeGoal, a timed routine that pays the reward on screen and turns the banner to the next
 * goal. The button listeners live from OnStart to OnDestroy.
 */
#include "gameplay/run/end_screen.h"

#include <string>

#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text_label.h"
#include "foundation/localization/sl.h"
#include "foundation/player/shop_catalogue.h"
#include "foundation/utilities/ks_utilites.h"
#include "gameplay/run/run_choices.h"
#include "gameplay/run/run_host.h"
#include "gameplay/run/run_results.h"
#include "gameplay/shop/shop_items.h"
#include "ui/widgets/dynamic_text.h"
#include "ui/widgets/indicator.h"
#include "ui/widgets/my_button.h"

namespace {

void SetText(const engine::Handle<engine::TextLabel>& label, const std::string& text) {
    // A label the scene does not supply is skipped, so Show can write its rows without checking
    // each handle.
    if (auto* l = label.Get()) l->Text = text;
}

void SetShown(const engine::Handle<engine::TextLabel>& label, bool shown) {
    if (auto* l = label.Get()) l->Owner().SetActive(shown);
}

/// Moves a button in from `offset` beside its place after `delay`, over a random time.
void MoveIn(engine::GameObject* object, glm::vec3 offset, float delay) {
    if (!object) return;
    // The resting place has to be read before the shift, because it is the tween's target. The
    // object jumps to the offset at once and waits there for the delay, so it is out of place from
    // the first frame.
    const glm::vec3 place = object->GetTransform().LocalPosition();
    object->GetTransform().SetLocalPosition(place + offset);
    engine::Tweens::LocalMove(object, place, engine::Random::Range(0.35f, 0.5f))
        .SetDelay(delay)
        .SetEase(engine::Ease::OutBack)
        .SetTarget(object);
}

}  // namespace

// The leading :: picks the free function from run_results.h; without it the method would call
// itself.
std::int32_t EndScreen::CoinsForScore(std::int32_t score) { return ::CoinsForScore(score); }

void EndScreen::OnStart() {
    if (auto* restart = _restartButton.Get())
        _restartListener = restart->AddOnClickListener([] { RunHost::Get().Restart(); });
    if (auto* menu = _menuButton.Get())
        _menuListener = menu->AddOnClickListener([] {
            // Only the menu button forgets the player's choices; restart and editor leave them as
            // they are for what comes next.
            RunChoices::Current().Clear();
            RunHost::Get().ToMenu();
        });
    if (auto* editor = _editorButton.Get())
        _editorListener = editor->AddOnClickListener([] { RunHost::Get().ToEditor(); });
}

void EndScreen::OnDestroy() {
    if (auto* restart = _restartButton.Get()) restart->RemoveOnClickListeners(_restartListener);
    if (auto* menu = _menuButton.Get()) menu->RemoveOnClickListeners(_menuListener);
    if (auto* editor = _editorButton.Get()) editor->RemoveOnClickListeners(_editorListener);
}

void EndScreen::Show(const RunSummary& summary) {
    Owner().SetActive(true);
    const RunTally& tally = summary.Tally;
    const bool isCustomLevel = summary.IsCustomLevel;

    if (isCustomLevel) {
        SetText(_coins, "--");
        // The goal banner is hidden on a custom level, and the result rows move by 75 units.
        if (auto* stats = _statsGroup.Get()) stats->GetTransform().Translate({0, 75, 0}, true);
    } else {
        SetText(_coins, std::to_string(summary.Coins));
    }

    using std::to_string;
    SetText(_damage, to_string(tally.PointsOf(ScoreType::Regular)));
    // Halves go to the even neighbour: 2.5 seconds shows as 2 and 3.5 as 4. The same rounded
    // number picks the word form, so figure and word agree.
    const int seconds = KSUtilites::RoundToInt(tally.AirTime, MidpointRounding::ToEven);
    SetText(_airTime, to_string(tally.PointsOf(ScoreType::Air)) + " (~ " + to_string(seconds) + " " +
                          Sl::GetValue("NSeconds", seconds) + ")");
    const int flips = tally.Flips;
    SetText(_flips, to_string(tally.PointsOf(ScoreType::Flip)) + " (" + to_string(flips) + "  " +
                        Sl::GetValue("NFlips", flips) + ")");
    const int bones = tally.Bones;
    SetText(_boneBreaking, to_string(tally.PointsOf(ScoreType::BoneBreak)) + " (" + to_string(bones) + " " +
                               Sl::GetValue("NTimes", bones) + ")");
    SetShown(_dismembermentText, summary.HasTears);
    SetShown(_dismemberment, summary.HasTears);
    if (summary.HasTears) {
        const int parts = tally.Tears;
        SetText(_dismemberment, to_string(tally.PointsOf(ScoreType::Dismembered)) + " (" + to_string(parts) + " " +
                                    Sl::GetValue("NParts", parts) + ")");
    }
    SetShown(_vehicleBreakingText, summary.HasVehicle);
    SetShown(_vehicleBreaking, summary.HasVehicle);
    if (summary.HasVehicle) {
        const int broken = tally.BrokenParts;
        SetText(_vehicleBreaking, to_string(tally.PointsOf(ScoreType::VehicleBreak)) + " (" + to_string(broken) + " " +
                                      Sl::GetValue("NParts", broken) + ")");
    }

    if (engine::GameObject* banner = _goalPanel.Get()) {
        if (isCustomLevel) {
            banner->SetActive(false);
        } else {
            banner->SetActive(true);
            // The place is remembered, the banner lifted 400 units above it, and the tween brings
            // it back down to that place.
            const glm::vec3 place = banner->GetTransform().LocalPosition();
            banner->GetTransform().SetLocalPosition(place + glm::vec3(0, 400, 0));
            engine::Tweens::LocalMove(banner, place, 0.5f).SetEase(engine::Ease::OutBack).SetTarget(banner);
            auto* reward = _goalRewardText.Get();
            // Without a goal the banner still appears, but says that the goals are completed and
            // hides the reward counter.
            if (const Goal* currentGoal = summary.RunGoal ? &*summary.RunGoal : nullptr) {
                SetText(_goalText, currentGoal->Description().value_or("") + "\n" +
                                       currentGoal->GetAmountDescription(summary.GoalProgress));
                if (reward) {
                    reward->Owner().SetActive(true);
                    reward->Clear(currentGoal->Reward());
                }
            } else {
                SetText(_goalText, Sl::GetValue("GoalsCompleted"));
                if (reward) reward->Owner().SetActive(false);
            }
        }
    }

    if (auto* stats = _statsGroup.Get()) {
        engine::GameObject* block = &stats->Owner();
        // The block starts transparent and five times its width, then fades in while shrinking to
        // this remembered scale. Reading the scale after the stretch would leave the block wide.
        const glm::vec3 scale = block->GetTransform().LocalScale();
        stats->Alpha = 0;
        engine::Tweens::Fade(stats, 1, 0.5f).SetDelay(0.25f).SetEase(engine::Ease::OutExpo).SetTarget(block);
        block->GetTransform().SetLocalScale({5 * scale.x, scale.y, scale.z});
        engine::Tweens::Scale(block, scale, 0.5f).SetDelay(0.25f).SetEase(engine::Ease::OutBack).SetTarget(block);
    }
    MoveIn(_restartButton ? &_restartButton->Owner() : nullptr, {0, -200, 0}, 0.65f);
    MoveIn(_menuButton ? &_menuButton->Owner() : nullptr, {0, -200, 0}, 0.65f);
    if (auto* editor = _editorButton.Get()) {
        // The button is switched off or on here in both cases, so the state saved in the scene
        // does not matter.
        const bool shown = summary.OffersEditor;
        editor->Owner().SetActive(shown);
        if (shown) MoveIn(&editor->Owner(), {-200, 0, 0}, 0.65f);
    }
    if (auto* levels = _levelsIndicator.Get()) levels->SetValue(summary.AvailableLevels);
    if (summary.GoalCompleted && !isCustomLevel) StartRoutine(ChangeGoal(summary.NextGoal, summary.ShowReward));
}

// Both parameters are taken by value because the routine outlives Show, whose summary is only
// borrowed from the caller. With the waits below, the reward is paid 0.75 s after the start, the
// banner folds at 2.25 s and opens with the next goal at 2.6 s.
engine::Routine EndScreen::ChangeGoal(std::optional<Goal> newGoal, std::function<void()> showReward) {
    co_await engine::WaitSeconds(0.75);
    engine::GameObject* banner = _goalPanel.Get();
    engine::TextLabel* text = _goalText.Get();
    // Remembered before the tween turns the text green, so the next goal can start in the ordinary
    // colour.
    const engine::Color remembered = text ? text->Tint : engine::Color::White();
    if (banner) engine::Tweens::Scale(banner, 1.25f, 0.5f).SetEase(engine::Ease::OutBack).SetTarget(banner);
    if (text)
        engine::Tweens::ColorTo(text, {0.5f, 0.8f, 0.5f, 1.0f}, 0.5f).SetEase(engine::Ease::OutBack).SetTarget(&text->Owner());
    // The reward is in the record since the results were saved; the counter shows it now.
    if (showReward) showReward();
    if (auto* reward = _goalRewardText.Get()) reward->SetValue(0);
    if (auto* levels = _levelsIndicator.Get()) levels->SetValue(ShopItems::AvailableCount(ShopCatalogues::Levels()));
    co_await engine::WaitSeconds(1.5);

    // Resolved again after the wait, as the banner may have been destroyed in the meantime; a
    // pointer kept across a co_await could dangle.
    banner = _goalPanel.Get();
    // The banner folds sideways. With a next goal it stops at a sliver of 0.001 and is opened
    // again below; without one it closes to zero width and the routine ends there.
    if (banner)
        engine::Tweens::Scale(banner, glm::vec3(newGoal ? 0.001f : 0.0f, 1.25f, 1.25f), 0.35f)
            .SetEase(engine::Ease::InExpo)
            .SetTarget(banner);
    if (!newGoal) co_return;
    co_await engine::WaitSeconds(0.35);
    banner = _goalPanel.Get();
    if (banner) engine::Tweens::Scale(banner, 1.25f, 0.35f).SetEase(engine::Ease::OutExpo).SetTarget(banner);
    // The text changes while the banner is only just starting to open from its sliver, so the swap
    // is hardly seen.
    if (auto* label = _goalText.Get()) {
        label->Tint = remembered;
        label->Text = newGoal->Description().value_or("");
    }
    if (auto* reward = _goalRewardText.Get()) reward->Clear(newGoal->Reward());
}
