#include "gameplay/run/run_types.h"

#include "engine/core/reflection.h"
#include "engine/ui/text_label.h"
#include "gameplay/run/score_panel.h"

void RegisterRunTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    using engine::Types;
    Types::Register<ScorePanel>("ScorePanel")
        .Field("_mainScore", &ScorePanel::_mainScore)
        .Field("_bestScore", &ScorePanel::_bestScore);
}
