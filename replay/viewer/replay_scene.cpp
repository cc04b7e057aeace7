/*
 * Runs the replay viewer: it has the recorded run built on creation, installs the replay in the
 * ReplayManager and turns buttons and the time slider into playback. Pausing and changing speed
 * act on the global time scale, not on the clip, which stays in its playing state while time
 * stands at 0. _playing holds the player's choice, _rewinding marks a held winding button of
 * either direction, and _speedIndex is the step to return to afterwards. OnCreate builds, OnStart
 * colours the level, and FirstFrame wires the controls and leaves the viewer paused unless it was
 * asked to play on opening.
 */
#include "replay/viewer/replay_scene.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

#include "app/app.h"
#include "app/loading.h"
#include "app/saved_replays.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "foundation/flingout/flingout_data.h"
#include "foundation/localization/sl.h"
#include "gameplay/audio/music_manager.h"
#include "gameplay/camera/camera_follow.h"
#include "gameplay/doll/doll.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_colors.h"
#include "gameplay/run/run_context.h"
#include "gameplay/motion/rotator.h"
#include "replay/replay.h"
#include "replay/replay_manager.h"
#include "replay/viewer/recorded_run.h"
#include "ui/dialogs/message_box.h"
#include "ui/widgets/my_button.h"

namespace {

/// Time scale while a winding button is held.
constexpr float WindingTimeScale = 4.0f;
/// The clip moves back twice the frame's game time, so against its own forward step
/// it runs backwards at the winding time scale.
constexpr float RewindSpeed = -2.0f;
/// How far the controls panel drops out of view, and how long it takes.
constexpr float ControlsDrop = 300.0f;
constexpr float ControlsTime = 0.35f;
/// A replay opened from the list is saved already: its save button sits aside.
constexpr float SavedButtonShift = -300.0f;

// A function-local static is initialised on first use, so the default builder is in place however
// early SetRunBuilder or OnCreate asks for it.
ReplayScene::RunBuilder& Builder() {
    static ReplayScene::RunBuilder builder = &BuildRecordedRun;
    return builder;
}

// The viewer now alive; OnCreate sets it, and OnDestroy clears it only while it still refers to
// the viewer being destroyed.
engine::Handle<ReplayScene>& Current() {
    static engine::Handle<ReplayScene> viewer;
    return viewer;
}

/// The speed as a player reads it: "0.2", "0.5", "1".
std::string SpeedText(float speed) {
    char text[32];
    // Without a format or precision, to_chars writes the shortest text that reads back as the same
    // float, with a point in every locale; 0.2f gives "0.2", not "0.200000003".
    const auto [end, error] = std::to_chars(text, text + sizeof text, speed);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

// Replaces the first "{0}" only; a text without one comes back unchanged.
std::string Fill(std::string text, const std::string& value) {
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

}  // namespace

// An empty function brings the default builder back, so OnCreate never calls an empty one.
void ReplayScene::SetRunBuilder(RunBuilder builder) {
    Builder() = builder ? std::move(builder) : RunBuilder(&BuildRecordedRun);
}

ReplayScene* ReplayScene::Instanse() { return Current().Get(); }

void ReplayScene::OnCreate() {
    Current() = this;
    // The level's moving parts leave their motion to the replay's curves.
    RunContext::SetPlayback(true);
    // Without a replay nothing is built, yet OnStart and FirstFrame still run, which is why they
    // test App::Replay and the manager's replay again.
    const std::shared_ptr<Replay> replay = App::Replay;
    if (!replay) return;
    try {
        _doll = Builder()(Owner(), *replay, App::ReplayData.get(), _floor.Get());
    } catch (const std::exception& error) {
        // Shown to the player on the first frame; the viewer stands empty with its exit.
        _problem = error.what();
        engine::Log::Error(std::string("Replay: the replay cannot be shown: ") + error.what(), this);
        return;
    }
    if (_cameraFollow && _doll) _cameraFollow->SetTarget(_doll->TransformToFollow());
    // Has to follow the builder: curves are bound to objects below the manager's object, and those
    // whose object is missing stay unbound.
    if (_replayManager) _replayManager->SetReplay(replay);
    MusicManager::Init();
    MusicManager::StopMusic(false);
}

void ReplayScene::OnStart() {
    // Custom levels stand before the run's own background, as in the run.
    if (_problem.empty() && App::Replay && App::Replay->GetCustomLevel() && _backGenerator)
        _backGenerator->SetActive(true);
    // Coloured once every object of the scene is made: the camera follower finds its
    // camera, and the floor exists, only when their own creation has run.
    if (_problem.empty() && App::Replay) {
        engine::Camera* camera = _cameraFollow ? _cameraFollow->Owner().GetComponent<engine::Camera>() : nullptr;
        Level* level = Owner().GetComponentInChildren<Level>();
        LevelColors::Apply(camera, level ? &level->Owner() : nullptr);
    }
    StartRoutine(FirstFrame());
}

// Does the set-up that must wait until the scene's objects have been through their first frame.
// Nothing suspends after the one wait, so all of it happens in a single step, before any button
// can call back.
engine::Routine ReplayScene::FirstFrame() {
    co_await engine::WaitEndOfFrame();
    // They spin bodies in the run; in the replay the curves move those bodies.
    for (engine::GameObject* root : engine::World::Get().Roots()) {
        for (AngularVelocity* spin : root->GetComponentsInChildren<AngularVelocity>()) spin->SetEnabled(false);
        for (engine::ParticleSystem* particles : root->GetComponentsInChildren<engine::ParticleSystem>())
            _particles.emplace_back(particles);
    }
    // Read before the slide-in starts moving the panel, as ToggleControls computes its shown and
    // hidden places from this rest position.
    if (_controls) _controlsPosition = _controls->GetTransform().LocalPosition();
    Wire();
    if (App::ReplayFromMenu && _saveButton) {
        auto& placement = _saveButton->Owner().GetTransform();
        placement.SetLocalPosition(placement.LocalPosition() + glm::vec3(SavedButtonShift, 0, 0));
    }
    auto slideIn = [](auto& handle, void (*slide)(engine::GameObject*, bool)) {
        if (handle) slide(&handle->Owner(), true);
    };
    slideIn(_showHideButton, &App::TweenFromLeft);
    if (_controls) App::TweenFromBottom(_controls.Get(), true);
    slideIn(_slider, &App::TweenFromTop);
    slideIn(_exitButton, &App::TweenFromRight);
    if (_scoreText) App::TweenFromRight(_scoreText.Get(), true);
    slideIn(_saveButton, &App::TweenFromLeft);

    SetSpeedIndex(_defaultSpeedIndex);
    if (_cameraFollow) _cameraFollow->SetPositionToTarget();
    // Makes a slider value a clip time in seconds, which OnFrame writes and Seek reads without
    // conversion.
    if (_slider && _replayManager) _slider->MaxValue = _replayManager->ReplayLength();
    // The clip is started and then frozen by the zero time scale that SetPlaying(false) sets. A
    // later SetPlaying(true) finds it already playing and only has to raise the time scale.
    if (_replayManager && _replayManager->GetReplay()) _replayManager->Play(false);
    SetPlaying(false);
    // Opened by --replay: played from the start at the default speed.
    if (App::ReplayPlayOnOpen) {
        // Cleared at once so that the request holds for one opening only.
        App::ReplayPlayOnOpen = false;
        if (_replayManager && _replayManager->GetReplay()) SetPlaying(true);
    }
    if (!_problem.empty()) MessageBox::Show(Sl::GetValue("ReplayBrokenDialog") + "\n" + _problem, false, {});
}

void ReplayScene::Wire() {
    // The listeners capture a handle instead of the bare pointer and test it on each call, so a
    // click that arrives after the viewer is gone does nothing.
    const engine::Handle<ReplayScene> self(this);
    auto on = [&self](engine::Handle<MyButton>& button, auto&& action) {
        if (button) button->AddOnClickListener([self, action] {
            if (self) action(*self);
        });
    };
    on(_showHideButton, [](ReplayScene& s) { s.ToggleControls(); });
    on(_exitButton, [](ReplayScene&) { Loading::Load(App::ReplayFromMenu ? "Menu" : "Game"); });
    on(_playButton, [](ReplayScene& s) { s.SetPlaying(!s._playing); });
    on(_speedDownButton, [](ReplayScene& s) { s.SetSpeedIndex(s._speedIndex - 1); });
    on(_speedUpButton, [](ReplayScene& s) { s.SetSpeedIndex(s._speedIndex + 1); });
    on(_saveButton, [](ReplayScene& s) { s.SaveDialog(); });
    // Press differs per button, but both releases go through StopWinding, which undoes either kind
    // of winding.
    auto hold = [&self](engine::Handle<MyButton>& button, void (ReplayScene::*press)()) {
        if (!button) return;
        button->AddOnDownListener([self, press] {
            if (self) (self.Get()->*press)();
        });
        button->AddOnUpListener([self] {
            if (self) self->StopWinding();
        });
    };
    hold(_backwardsButton, &ReplayScene::StartRewind);
    hold(_forwardsButton, &ReplayScene::StartForward);
    if (_slider) {
        _sliderMoved = _slider->OnValueChanged.Add([self](float value) {
            if (self && !self->_settingSlider) self->Seek(value);
        });
    }
}

void ReplayScene::OnFrame() {
    if (!_replayManager) return;
    // The natural end leaves the viewer paused at the end; play starts again from 0.
    if (!_replayManager->IsPlaying() && _playing) SetPlaying(false);
    if (_slider) {
        // Marks the change as the viewer's own. Should SetValue raise OnValueChanged, the listener
        // then skips Seek, which would otherwise clear the one-shot particles on every frame.
        _settingSlider = true;
        _slider->SetValue(_replayManager->ReplayTime(), false);
        _settingSlider = false;
    }
}

// Pausing freezes game time instead of calling Stop, which would rewind the clip to 0 and lose the
// place.
void ReplayScene::SetPlaying(bool playing) {
    _playing = playing;
    if (playing) {
        // The clip is found stopped here after it has run to its end; Play then starts again from
        // 0, and particles left over from the end are cleared.
        if (_replayManager && !_replayManager->IsPlaying()) {
            _replayManager->Play(false);
            StopParticles();
        }
        // Applies the speed through the _playing flag set above; with the flag still false,
        // SetSpeedIndex would leave the time scale at 0.
        SetSpeedIndex(_speedIndex);
    } else {
        engine::Time::SetTimeScale(0);
    }
    if (_playImage) _playImage->SetActive(!playing);
    if (_pauseImage) _pauseImage->SetActive(playing);
}

// Accepts any index and clamps it, so the buttons may pass one step too far: with three speeds, 3
// becomes 2 and -1 becomes 0. An empty speed list gives step 0 at speed 1 with both buttons
// disabled.
void ReplayScene::SetSpeedIndex(int index) {
    const int last = std::max(0, static_cast<int>(_speeds.size()) - 1);
    _speedIndex = std::clamp(index, 0, last);
    if (_speedDownButton) _speedDownButton->SetIsEnabled(_speedIndex > 0);
    if (_speedUpButton) _speedUpButton->SetIsEnabled(_speedIndex < last);
    const float speed = _speeds.empty() ? 1.0f : _speeds[static_cast<std::size_t>(_speedIndex)];
    // While paused or winding, only the step, label and buttons change; SetPlaying or
    // RestoreAfterWinding applies the new speed later.
    if (_playing && !_rewinding) engine::Time::SetTimeScale(speed);
    if (_timescaleText) _timescaleText->Text = Sl::GetValue("ReplaySpeed") + SpeedText(speed);
    if (_doll) {
        _doll->IsUseSlowMo = _speedIndex == _defaultSpeedIndex;
        engine::Tweens::Kill(_doll.Get());
    }
}

// Plays the clip backwards while the button is held, even from a pause. The clip itself keeps
// running forwards, and the Rewind routine pulls it back further on each frame.
void ReplayScene::StartRewind() {
    if (!_replayManager || !_replayManager->GetReplay()) return;
    StopParticles();
    // The clip's own forward steps would otherwise fire recorded events again while the picture
    // runs backwards.
    _replayManager->SetIsEventsEnabled(false);
    // Ends a Rewind still running; two at once would each pull the clip back and rewind three
    // times as fast.
    StopAllRoutines();
    engine::Time::SetTimeScale(WindingTimeScale);
    _rewinding = true;
    if (!_replayManager->IsPlaying()) {
        _replayManager->Play(false);
        // Play has just put an ended clip back to 0, so it is moved near its end, to 29.9 s of a
        // 30 s replay. The exact end is avoided because the clip would count as finished there.
        _replayManager->SetReplayTime(_replayManager->ReplayLength() - 0.1f);
    }
    if (_doll) {
        _doll->IsUseSlowMo = false;
        engine::Tweens::Kill(_doll.Get());
    }
    StartRoutine(Rewind(RewindSpeed));
}

engine::Routine ReplayScene::Rewind(float speed) {
    for (;;) {
        co_await engine::WaitEndOfFrame();
        // With a clip speed factor of 1, a real frame of 0.02 s at time scale 4 has a delta of
        // 0.08 s: the clip steps forward 0.08, this takes off 0.16, and the net move is 0.08 s
        // back. SetReplayTime clamps at 0, so holding the button at the start is harmless.
        if (_replayManager && _replayManager->IsPlaying())
            _replayManager->SetReplayTime(_replayManager->ReplayTime() + speed * engine::Time::DeltaTime());
    }
}

// Needs no routine: the clip simply runs at the winding time scale, with events left on. It shares
// _rewinding with StartRewind so that SetSpeedIndex keeps its hands off the time scale and
// StopWinding knows there is something to undo.
void ReplayScene::StartForward() {
    if (!_replayManager || !_replayManager->GetReplay()) return;
    StopAllRoutines();
    engine::Time::SetTimeScale(WindingTimeScale);
    _rewinding = true;
    if (_doll) {
        _doll->IsUseSlowMo = false;
        engine::Tweens::Kill(_doll.Get());
    }
}

void ReplayScene::StopWinding() {
    // A release without a winding in progress must not touch events, routines or the time scale.
    if (!_rewinding) return;
    if (_replayManager) _replayManager->SetIsEventsEnabled(true);
    _rewinding = false;
    StopAllRoutines();
    RestoreAfterWinding();
}

// Goes by _playing, which winding leaves alone: a viewer wound from a pause is paused again at the
// new place, a playing one goes on at its chosen step.
void ReplayScene::RestoreAfterWinding() {
    const float speed = _speeds.empty() ? 1.0f : _speeds[static_cast<std::size_t>(_speedIndex)];
    engine::Time::SetTimeScale(_playing ? speed : 0.0f);
    if (_doll) _doll->IsUseSlowMo = _speedIndex == _defaultSpeedIndex;
}

void ReplayScene::Seek(float time) {
    if (!_replayManager || !_replayManager->GetReplay()) return;
    // The previous setting is put back afterwards instead of plain true, so moving the slider
    // during a rewind leaves events off.
    const bool events = _replayManager->IsEventsEnabled();
    _replayManager->SetIsEventsEnabled(false);
    StopParticles();
    _replayManager->SetReplayTime(time);
    _replayManager->SetIsEventsEnabled(events);
}

void ReplayScene::StopParticles() {
    for (auto& handle : _particles) {
        engine::ParticleSystem* particles = handle.Get();
        // Looping effects keep running, as they belong to no single moment; one-shot bursts would
        // hang over from the time just left. Handles of destroyed systems are skipped.
        if (!particles || particles->Looping) continue;
        particles->Clear(true);
        particles->Stop(true);
    }
}

void ReplayScene::ToggleControls() {
    _controlsVisible = !_controlsVisible;
    if (_showHideButton) {
        engine::GameObject* button = &_showHideButton->Owner();
        engine::Tweens::Kill(button);
        // Runs on real time because a paused viewer has time scale 0, at which a game-time tween
        // would never move.
        engine::Tweens::LocalRotate(button, {0, 0, _controlsVisible ? 0.0f : -180.0f}, ControlsTime)
            .SetEase(engine::Ease::OutBack)
            .SetUpdate(engine::TweenUpdate::RealTime);
    }
    if (_controls) {
        engine::Tweens::Kill(_controls.Get());
        // Measured from the remembered rest position, not the current one, so toggling in the
        // middle of a move cannot make the panel drift.
        const glm::vec3 target = _controlsPosition + glm::vec3(0, _controlsVisible ? 0.0f : -ControlsDrop, 0);
        engine::Tweens::LocalMove(_controls.Get(), target, ControlsTime)
            .SetEase(engine::Ease::OutBack)
            .SetUpdate(engine::TweenUpdate::RealTime);
    }
}

void ReplayScene::SaveDialog() {
    const engine::Handle<ReplayScene> self(this);
    MessageBoxConfig config;
    config.SetText(Sl::GetValue("SaveReplayDialog")).SetCancel().SetOk([self](const std::string& text) {
        if (self) self->SaveStep(text);
    });
    config.HasInput = true;
    MessageBox::Show(config);
}

// Tries to save under the typed name. An empty or taken name is explained first, and confirming
// that message reopens the input dialog; success hides the save button, so the same replay is not
// saved twice from here.
void ReplayScene::SaveStep(const std::string& text) {
    const engine::Handle<ReplayScene> self(this);
    auto again = [self] {
        if (self) self->SaveDialog();
    };
    auto tell = [](std::string text, MessageBoxConfig::Action then) {
        MessageBoxConfig config;
        config.SetText(std::move(text)).SetOk(std::move(then));
        MessageBox::Show(config);
    };
    switch (SaveHandedOverReplay(text)) {
    case ReplaySaveResult::Saved:
        if (_saveButton) _saveButton->Owner().SetActive(false);
        return;
    // A name of punctuation only would be saved as a file without a name.
    case ReplaySaveResult::EmptyName: tell(Sl::GetValue("ReplayEmptyDialog"), again); return;
    case ReplaySaveResult::Exists: tell(Fill(Sl::GetValue("ReplayExistsDialog"), text), again); return;
    case ReplaySaveResult::NoReplay:
    case ReplaySaveResult::Failed: MessageBox::Show(Sl::GetValue("NotEnoughMemoryDialog"), false, {}); return;
    }
}

void ReplayScene::OnDestroy() {
    App::ReplayFromMenu = false;
    App::Replay = nullptr;
    for (auto* button : {&_showHideButton, &_exitButton, &_playButton, &_backwardsButton, &_forwardsButton,
                         &_speedDownButton, &_speedUpButton, &_saveButton})
        if (*button) (*button)->RemoveAllListeners();
    _sliderMoved = {};
    // If another viewer has already registered itself, the playback flag is now its own and must
    // stay on.
    if (Current().Get() == this) {
        Current() = nullptr;
        RunContext::SetPlayback(false);
    }
}
