#pragma once
// The on-screen score of a run.

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text_label.h"
#include "gameplay/run/run_tally.h"
#include "gameplay/run/score_type.h"

/// Shows a run's tally: its total and the level's best score, raising the best score
/// live. The run binds its own tally (ShowTally) and refreshes the panel whenever the
/// pieces add to it; unbound (the replay viewer, galleries) it shows a tally of its own.
class ScorePanel : public engine::Component {
public:
    /// Every kind at 0; the caption in the current language.
    ScorePanel();

    /// Counts `amount` points of `type` into the shown tally: through the run when it
    /// is the run's (so its goal advances too), else into its own. Nothing once the
    /// tally is closed. `desc` and `withElement` are accepted and not used.
    void AddScore(std::int32_t amount, ScoreType type, const std::string& desc = {}, bool withElement = false);
    /// Shows `tally` from now on (null: the panel's own). The tally must outlive the
    /// binding; its owner unbinds before it goes.
    void ShowTally(RunTally* tally);
    /// Shows the tally's total again and raises the best score to it.
    void Refresh();
    /// The tally shown.
    const RunTally& Tally() const { return *_tally; }
    /// Sets and shows the best score.
    void SetBestScore(std::int32_t bestScore);
    /// Sets the run total to 0 and shows it; the per-kind totals stay.
    void ClearScore();

    /// The run total.
    std::int32_t Score() const { return _tally->Total; }
    /// Replaces the run total (clamped to 0..2147483647).
    void SetScore(std::int32_t score);
    /// The best score as shown.
    std::int32_t BestScore() const { return _bestScoreValue; }
    /// The total of every kind; holds all six kinds from creation.
    const std::map<ScoreType, std::int32_t>& Scores() const { return _tally->Points; }
    /// Replaces the per-kind totals (kinds missing from `scores` become 0).
    void SetScores(const std::map<ScoreType, std::int32_t>& scores);
    /// Whether points are refused (set when the run completes).
    bool IsDisabled() const { return _tally->Closed; }
    /// Refuses or accepts points.
    void SetIsDisabled(bool disabled) { _tally->Closed = disabled; }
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

    RunTally _ownTally;
    RunTally* _tally = &_ownTally;
    std::int32_t _bestScoreValue = 0;
};
