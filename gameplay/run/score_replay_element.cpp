/*
 * Records the panel's total as a float curve and, frame by frame, turns the value in `_score` into
 * label text. Recording reads the panel, while display reads only the field.
 */
#include "gameplay/run/score_replay_element.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/ui/text_label.h"
#include "foundation/localization/sl.h"
#include "gameplay/run/score_panel.h"
#include "replay/replay_manager.h"

ScoreReplayElement::ScoreReplayElement() : _scoreText(Sl::GetValue("SCORE")) {}

void ScoreReplayElement::PrepareToRecord() {
    // The sampler captures a copy of the handle, not this element, so it does not rely on the
    // element staying alive.
    engine::Handle<ScorePanel> panel = _scorePanel;
    AddCurve(std::make_shared<ReplayCurve>(ReplayManager::GetGameObjectPath(Owner()),
                                           ReplayComponentKind::ScoreReplayElement, "_score", [panel]() -> float {
                                               if (!panel) throw std::runtime_error("score panel is gone");
                                               return static_cast<float>(panel->Score());
                                           }));
}

void ScoreReplayElement::OnFrame() {
    auto* label = _scoreReplayText.Get();
    if (!label) return;
    // A damaged replay may carry any float; keep the shown number in the counter's range.
    const double whole = std::isfinite(_score) ? std::trunc(static_cast<double>(_score)) : 0.0;
    // 1234.9 shows as 1234 and NaN as 0. The clamp comes before the cast because converting an
    // out-of-range double to an integer is undefined.
    const auto shown = static_cast<long long>(std::fmax(-2147483648.0, std::fmin(2147483647.0, whole)));
    label->Text = _scoreText + ": " + std::to_string(shown);
}
