/*
 * Counts points into a run total and a total per kind, shows the run total and passes points on to
 * the goal of the current Game. AddScore changes both kinds of total, while SetScore and SetScores
 * each replace one of them, so restoring a full state takes both calls. Labels are written only
 * when set; the numbers are kept either way.
 */
#include "gameplay/run/score_panel.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "foundation/goals/goal.h"
#include "foundation/localization/sl.h"
#include "gameplay/run/game.h"

std::int32_t AddClampedScore(std::int32_t total, std::int32_t amount) {
    // Summed in 64 bits because 2147483600 + 100 would overflow 32; the clamp then gives
    // 2147483647. In the other direction, 5 + -20 gives 0.
    const std::int64_t sum = static_cast<std::int64_t>(total) + amount;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
}

ScorePanel::ScorePanel() : _scoreText(Sl::GetValue("SCORE")) {
    for (ScoreType type : kAllScoreTypes) _scores[type] = 0;
}

void ScorePanel::AddScore(std::int32_t amount, ScoreType type, const std::string&, bool) {
    if (_isDisabled) return;
    _scores[type] = AddClampedScore(_scores[type], amount);
    _score = AddClampedScore(_score, amount);
    ShowScore();
    if (_score > _bestScoreValue) SetBestScore(_score);

    Game* game = Game::Instanse();
    if (!game || !game->GetGoal()) return;
    const GoalType goalType = game->GetGoal()->Type();
    // The goal receives the amount as passed in, even where clamping changed the totals by less.
    // For ScoreWithoutVehicle, the vehicle is looked up at the moment of each call.
    if (goalType == GoalType::Score || (goalType == GoalType::ScoreWithoutVehicle && !game->GetVehicle()))
        game->AddGoalValue(static_cast<float>(amount));
}

void ScorePanel::SetBestScore(std::int32_t bestScore) {
    _bestScoreValue = bestScore;
    if (auto* label = _bestScore.Get()) label->Text = Sl::GetValue("BEST") + ": " + std::to_string(bestScore);
}

void ScorePanel::ClearScore() {
    _score = 0;
    if (auto* label = _mainScore.Get()) label->Text = Sl::GetValue("SCORE") + ": 0";
}

void ScorePanel::SetScore(std::int32_t score) {
    _score = std::max<std::int32_t>(score, 0);
    ShowScore();
}

void ScorePanel::SetScores(const std::map<ScoreType, std::int32_t>& scores) {
    for (ScoreType type : kAllScoreTypes) {
        auto it = scores.find(type);
        _scores[type] = it == scores.end() ? 0 : std::max<std::int32_t>(it->second, 0);
    }
}

bool ScorePanel::IsBestScoreVisible() const {
    auto* label = _bestScore.Get();
    return label && label->IsActiveAndEnabled();
}

void ScorePanel::SetIsBestScoreVisible(bool visible) {
    if (auto* label = _bestScore.Get()) label->Owner().SetActive(visible);
}

void ScorePanel::ShowScore() {
    if (auto* label = _mainScore.Get()) label->Text = _scoreText + ": " + std::to_string(_score);
}
