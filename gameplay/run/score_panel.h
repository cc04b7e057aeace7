#pragma once
// The on-screen score of a run: the one place where points are counted.

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text_label.h"
#include "gameplay/run/score_type.h"

/// Keeps a total per ScoreType and a run total (each saturating at 0..2147483647),
/// shows the total and the level's best score, raises the best score live, and
/// advances a points goal of the run controller. Once disabled it takes no points.
class ScorePanel : public engine::Component {
public:
    /// Every kind at 0; the caption in the current language.
    ScorePanel();

    /// Counts `amount` points of `type`. `desc` and `withElement` are the caller's
    /// description and display wish; they are accepted and not used.
    void AddScore(std::int32_t amount, ScoreType type, const std::string& desc = {}, bool withElement = false);
    /// Sets and shows the best score.
    void SetBestScore(std::int32_t bestScore);
    /// Sets the run total to 0 and shows it; the per-kind totals stay.
    void ClearScore();

    /// The run total.
    std::int32_t Score() const { return _score; }
    /// Replaces the run total (clamped to 0..2147483647).
    void SetScore(std::int32_t score);
    /// The best score as shown.
    std::int32_t BestScore() const { return _bestScoreValue; }
    /// The total of every kind; holds all six kinds from creation.
    const std::map<ScoreType, std::int32_t>& Scores() const { return _scores; }
    /// Replaces the per-kind totals (kinds missing from `scores` become 0).
    void SetScores(const std::map<ScoreType, std::int32_t>& scores);
    /// Whether points are refused (set when the run completes).
    bool IsDisabled() const { return _isDisabled; }
    /// Refuses or accepts points.
    void SetIsDisabled(bool disabled) { _isDisabled = disabled; }
    /// Whether the best-score label is active and enabled.
    bool IsBestScoreVisible() const;
    /// Shows or hides the best-score label.
    void SetIsBestScoreVisible(bool visible);

    /// The caption of the total, read from the texts at construction.
    std::string _scoreText;
    /// Scene data "_mainScore": shows the run total.
    engine::Handle<engine::TextLabel> _mainScore;
    /// Scene data "_bestScore": shows the best score.
    engine::Handle<engine::TextLabel> _bestScore;

private:
    void ShowScore();

    std::int32_t _score = 0;
    std::int32_t _bestScoreValue = 0;
    std::map<ScoreType, std::int32_t> _scores;
    bool _isDisabled = false;
};

/// Adds two point counts without overflow and keeps the result in 0..2147483647.
std::int32_t AddClampedScore(std::int32_t total, std::int32_t amount);
