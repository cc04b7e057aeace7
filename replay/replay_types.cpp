#include "replay/replay_types.h"

#include "engine/core/reflection.h"
#include "engine/ui/text_label.h"
#include "gameplay/run/score_panel.h"
#include "replay/camera_replay_element.h"
#include "replay/replay_element.h"
#include "replay/replay_manager.h"
#include "replay/score_replay_element.h"
#include "replay/vehicle_replay_element.h"

void RegisterReplayTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    using engine::Types;
    Types::Register<ReplayManager>("ReplayManager").Method("PlayEvent", &ReplayManager::PlayEvent);
    Types::Register<ReplayElement>("ReplayElement")
        .Field("_recordPosition", &ReplayElement::_recordPosition)
        .Field("_recordRotation", &ReplayElement::_recordRotation)
        .Field("_recordScale", &ReplayElement::_recordScale)
        .Field("_recordSpriteColor", &ReplayElement::_recordSpriteColor);
    Types::Register<ReplayElement2D>("ReplayElement2D").Base<ReplayElement>();
    Types::Register<CameraReplayElement>("CameraReplayElement");
    Types::Register<ScoreReplayElement>("ScoreReplayElement")
        .Field("_scorePanel", &ScoreReplayElement::_scorePanel)
        .Field("_scoreReplayText", &ScoreReplayElement::_scoreReplayText)
        .Field("_score", &ScoreReplayElement::_score);
    Types::Register<VehicleReplayElement>("VehicleReplayElement");
    Types::Register<VehicleWheelReplayElement>("VehicleWheelReplayElement").Base<ReplayElement2D>();
}
