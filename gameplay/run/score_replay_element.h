#pragma once
// Records the run total, and shows the played-back total in the replay viewer.

#include <string>

#include "engine/core/object.h"
#include "replay/base_replay_element.h"

class ScorePanel;
namespace engine {
class TextLabel;
}

/// One curve "_score" of the score panel's total. During playback the curve writes
/// `_score`, and every frame the optional label shows "SCORE: " and its whole part.
class ScoreReplayElement : public BaseReplayElement {
public:
    /// The caption in the current language.
    ScoreReplayElement();
    /// Declares the curves listed above.
    void PrepareToRecord() override;

    /// The caption, read from the texts at construction.
    std::string _scoreText;
    /// The played-back total, written by playback through the curve "_score".
    float _score = 0;
    /// Scene data "_scorePanel": the run's score panel.
    engine::Handle<ScorePanel> _scorePanel;
    /// Scene data "_scoreReplayText": where playback shows the total; may be none.
    engine::Handle<engine::TextLabel> _scoreReplayText;

protected:
    void OnFrame() override;
};
