/*
 * Ties the run's component types to the names that scene data uses for them. One function does all
 * of it in a single pass, behind a flag that makes repeat calls return at once. Each Register call
 * opens a type under its name, and the Field calls chained to it pair a key with a member pointer.
 * The replay types are registered from here as well, just before the element that records the
 * score.
 */
#include "gameplay/run/run_types.h"

#include "engine/core/reflection.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_image.h"
#include "gameplay/audio/time_scale_depended_audio.h"
#include "gameplay/camera/camera_follow.h"
#include "gameplay/motion/look_at.h"
#include "gameplay/motion/rotator.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/canvas_group.h"
#include "gameplay/doll/doll.h"
#include "gameplay/level/level.h"
#include "gameplay/level/prop.h"
#include "gameplay/level/prop_placeholder.h"
#include "gameplay/run/end_screen.h"
#include "gameplay/run/game.h"
#include "gameplay/run/goal_panel.h"
#include "gameplay/vehicle/vehicle.h"
#include "replay/replay_manager.h"
#include "ui/widgets/dynamic_text.h"
#include "ui/widgets/indicator.h"
#include "ui/widgets/my_button.h"
#include "ui/widgets/picker_window.h"
#include "gameplay/run/power_bar.h"
#include "gameplay/run/score_panel.h"
#include "gameplay/run/score_replay_element.h"
#include "replay/replay_types.h"

void RegisterRunTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work rather than after it, so a call that arrives while the types are still
    // being registered returns at once instead of registering them a second time.
    done = true;
    using engine::Types;
    // The strings are the keys found in scene data, and the member pointers say where the values
    // go. A member can be renamed as long as its string stays, but changing a string cuts the
    // field off from scenes already written with it. The panel's caption, tally and best value
    // have no key because its code sets them.
    Types::Register<ScorePanel>("ScorePanel")
        .Field("_mainScore", &ScorePanel::_mainScore)
        .Field("_bestScore", &ScorePanel::_bestScore);
    // Taking a member's address needs the complete class, so the header of a registered type has
    // to reach this point, and the members named here have to stay accessible from a free
    // function.
    Types::Register<PowerBar>("PowerBar")
        .Field("_image", &PowerBar::_image)
        .Field("_scale", &PowerBar::_scale)
        .Field("_minColor", &PowerBar::_minColor)
        .Field("_maxColor", &PowerBar::_maxColor);
    Types::Register<GoalPanel>("GoalPanel").Field("_text", &GoalPanel::_text).Field("_rewardText", &GoalPanel::_rewardText);
    Types::Register<CameraFollow>("CameraFollow")
        .Field("_target", &CameraFollow::_target)
        .Field("_isFollowTarget", &CameraFollow::_isFollowTarget)
        .Field("_time", &CameraFollow::_time)
        .Field("_zoom", &CameraFollow::_zoom)
        .Field("_vignette", &CameraFollow::_vignette);
    // Keys belong to the type being registered, so `_target` here and `_target` in CameraFollow
    // are separate entries that lead to different members.
    Types::Register<LookAt>("LookAt")
        .Field("_target", &LookAt::_target)
        .Field("_worldUp", &LookAt::_worldUp)
        .Field("_offset", &LookAt::_offset)
        .Field("_weight", &LookAt::_weight)
        .Field("_isActive", &LookAt::_isActive);
    Types::Register<LookAtOrder>("LookAtOrder")
        .Field("_orderByHierarchy", &LookAtOrder::_orderByHierarchy)
        .Field("_customOrderedLookAts", &LookAtOrder::_customOrderedLookAts);
    Types::Register<Rotator>("Rotator")
        .Field("_minSpeed", &Rotator::_minSpeed)
        .Field("_maxSpeed", &Rotator::_maxSpeed)
        .Field("_space", &Rotator::_space)
        .Field("_resetWhenEnabled", &Rotator::_resetWhenEnabled);
    // Like LookAtOrder and CenterOfMassSetter, this type has no header of its own name among the
    // includes. Its declaration arrives through one of the others, so an include that seems unused
    // may still be needed here.
    Types::Register<AngularVelocity>("AngularVelocity")
        .Field("_velocity", &AngularVelocity::_velocity)
        .Field("_audio", &AngularVelocity::_audio);
    Types::Register<CenterOfMassSetter>("CenterOfMassSetter").Field("_center", &CenterOfMassSetter::_center);
    // Some keys differ only by a "Text" ending, such as `_dismemberment` and `_dismembermentText`.
    // If two members share a type, a crossed key and pointer would still compile and fill the
    // wrong one, so keep both spellings equal on each row.
    Types::Register<EndScreen>("EndScreen")
        .Field("_goalPanel", &EndScreen::_goalPanel)
        .Field("_goalText", &EndScreen::_goalText)
        .Field("_goalRewardText", &EndScreen::_goalRewardText)
        .Field("_statsGroup", &EndScreen::_statsGroup)
        .Field("_restartButton", &EndScreen::_restartButton)
        .Field("_menuButton", &EndScreen::_menuButton)
        .Field("_editorButton", &EndScreen::_editorButton)
        .Field("_coins", &EndScreen::_coins)
        .Field("_damage", &EndScreen::_damage)
        .Field("_airTime", &EndScreen::_airTime)
        .Field("_flips", &EndScreen::_flips)
        .Field("_boneBreaking", &EndScreen::_boneBreaking)
        .Field("_dismembermentText", &EndScreen::_dismembermentText)
        .Field("_dismemberment", &EndScreen::_dismemberment)
        .Field("_vehicleBreakingText", &EndScreen::_vehicleBreakingText)
        .Field("_vehicleBreaking", &EndScreen::_vehicleBreaking)
        .Field("_levelsIndicator", &EndScreen::_levelsIndicator);
    // Many of these fields share their names with the handles that RunShop::Links takes by
    // reference, such as the window, the picker buttons and the manual mode images. The doll,
    // vehicle, level and props handles of Links have no key here, so this table does not fill them
    // from scene data.
    Types::Register<Game>("Game")
        .Field("_cameraFollow", &Game::_cameraFollow)
        .Field("_replayManager", &Game::_replayManager)
        .Field("_scorePanel", &Game::_scorePanel)
        .Field("_tipText", &Game::_tipText)
        .Field("_playButton", &Game::_playButton)
        .Field("_ejectButton", &Game::_ejectButton)
        .Field("_powerBar", &Game::_powerBar)
        .Field("_prevButton", &Game::_prevButton)
        .Field("_nextButton", &Game::_nextButton)
        .Field("_charButton", &Game::_charButton)
        .Field("_propsButton", &Game::_propsButton)
        .Field("_propsTitle", &Game::_propsTitle)
        .Field("_changeModeButton", &Game::_changeModeButton)
        .Field("_stopButton", &Game::_stopButton)
        .Field("_accelerateButton", &Game::_accelerateButton)
        .Field("_autoModeImage", &Game::_autoModeImage)
        .Field("_manualModeImage", &Game::_manualModeImage)
        .Field("_manualModeLock", &Game::_manualModeLock)
        .Field("_vehicleButton", &Game::_vehicleButton)
        .Field("_freeCoinsButton", &Game::_freeCoinsButton)
        .Field("_freeCoinsWindow", &Game::_freeCoinsWindow)
        .Field("_window", &Game::_window)
        .Field("_endCountText", &Game::_endCountText)
        .Field("_white", &Game::_white)
        .Field("_endScreen", &Game::_endScreen)
        .Field("_goalPanel", &Game::_goalPanel)
        .Field("_coinsText", &Game::_coinsText)
        .Field("_pauseButton", &Game::_pauseButton)
        .Field("_replayButton", &Game::_replayButton)
        .Field("_newVehiclesIndicator", &Game::_newVehiclesIndicator)
        .Field("_newPropsIndicator", &Game::_newPropsIndicator)
        .Field("_newCharsIndicator", &Game::_newCharsIndicator)
        .Field("_floor", &Game::_floor)
        .Field("_backGenerator", &Game::_backGenerator)
        .Field("_fireworksSound", &Game::_fireworksSound)
        .Field("_fireworksLaunchSound", &Game::_fireworksLaunchSound);
    // The score's replay element sits beside the panel it records.
    RegisterReplayTypes();
    // The key "_score" is the same string that PrepareToRecord gives its curve, so rename both
    // together. The caption is left out because the constructor reads it from the localized texts.
    Types::Register<ScoreReplayElement>("ScoreReplayElement")
        .Field("_scorePanel", &ScoreReplayElement::_scorePanel)
        .Field("_scoreReplayText", &ScoreReplayElement::_scoreReplayText)
        .Field("_score", &ScoreReplayElement::_score);
}
