/*
 * Displays a tally it reaches through a pointer, which is either one bound from outside or the
 * panel's own. New points are routed by which of the two it is, and label writes are skipped when
 * the handle is empty.
 */
#include "gameplay/run/score_panel.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "foundation/localization/sl.h"
#include "gameplay/run/run_context.h"

ScorePanel::ScorePanel() : _scoreText(Sl::GetValue("SCORE")) {}

void ScorePanel::AddScore(std::int32_t amount, ScoreType type, const std::string&, bool) {
    // Compared by address: when the shown tally is the run's, the run does the adding, and falling
    // through to Add below would count the same points twice.
    if (RunContext* run = RunContext::Current(); run && &run->Tally() == _tally) {
        run->AddPoints(type, amount);
        return;
    }
    // A panel of its own outside the run's still advances the run's points goal.
    if (!_tally->Add(type, amount)) return;
    Refresh();
    RunContext::CountPointsGoal(amount);
}

void ScorePanel::ShowTally(RunTally* tally) {
    _tally = tally ? tally : &_ownTally;
    ShowScore();
}

void ScorePanel::Refresh() {
    ShowScore();
    // With a best of 100, a total of 120 raises it to 120, while 100 leaves it alone. ShowTally
    // calls ShowScore instead, so binding a tally does not raise the best score.
    if (_tally->Total > _bestScoreValue) SetBestScore(_tally->Total);
}

void ScorePanel::SetBestScore(std::int32_t bestScore) {
    _bestScoreValue = bestScore;
    if (auto* label = _bestScore.Get()) label->Text = Sl::GetValue("BEST") + ": " + std::to_string(bestScore);
}

void ScorePanel::ClearScore() {
    _tally->ClearTotal();
    if (auto* label = _mainScore.Get()) label->Text = Sl::GetValue("SCORE") + ": 0";
}

void ScorePanel::SetScore(std::int32_t score) {
    _tally->Total = std::max<std::int32_t>(score, 0);
    ShowScore();
}

void ScorePanel::SetScores(const std::map<ScoreType, std::int32_t>& scores) {
    // Walks the full list of kinds rather than `scores`, so a kind left out is reset. Negative
    // counts become 0, and Total is not recomputed.
    for (ScoreType type : kAllScoreTypes) {
        auto it = scores.find(type);
        _tally->Points[type] = it == scores.end() ? 0 : std::max<std::int32_t>(it->second, 0);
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
    if (auto* label = _mainScore.Get()) label->Text = _scoreText + ": " + std::to_string(_tally->Total);
}
