/*
 * Binds the public data members of ReplayScene to field names, so that scene data can supply the
 * viewer's speeds, buttons, symbols, slider and object references. Private state such as _doll and
 * _problem is not bound and belongs to the running viewer alone.
 */
#include "replay/viewer/replay_viewer_types.h"

#include "engine/core/reflection.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "gameplay/camera/camera_follow.h"
#include "replay/replay_manager.h"
#include "replay/viewer/replay_scene.h"
#include "ui/widgets/my_button.h"

void RegisterReplayViewerTypes() {
    static bool done = false;
    if (done) return;
    // The flag lives as long as the process and is set before the registration, so a second call
    // returns without registering the type again.
    done = true;
    // The strings are the names scene data uses; a member can be renamed freely as long as its
    // string stays.
    engine::Types::Register<ReplayScene>("ReplayScene")
        .Field("_speeds", &ReplayScene::_speeds)
        .Field("_defaultSpeedIndex", &ReplayScene::_defaultSpeedIndex)
        .Field("_replayManager", &ReplayScene::_replayManager)
        .Field("_cameraFollow", &ReplayScene::_cameraFollow)
        .Field("_scoreText", &ReplayScene::_scoreText)
        .Field("_floor", &ReplayScene::_floor)
        .Field("_backGenerator", &ReplayScene::_backGenerator)
        .Field("_controls", &ReplayScene::_controls)
        .Field("_showHideButton", &ReplayScene::_showHideButton)
        .Field("_exitButton", &ReplayScene::_exitButton)
        .Field("_playImage", &ReplayScene::_playImage)
        .Field("_pauseImage", &ReplayScene::_pauseImage)
        .Field("_playButton", &ReplayScene::_playButton)
        .Field("_backwardsButton", &ReplayScene::_backwardsButton)
        .Field("_forwardsButton", &ReplayScene::_forwardsButton)
        .Field("_speedDownButton", &ReplayScene::_speedDownButton)
        .Field("_speedUpButton", &ReplayScene::_speedUpButton)
        .Field("_slider", &ReplayScene::_slider)
        .Field("_timescaleText", &ReplayScene::_timescaleText)
        .Field("_saveButton", &ReplayScene::_saveButton);
}
