#pragma once
// The replay viewer's controller: rebuilds the run, plays it, and offers pause, three
// speeds, hold-to-wind back and forward, seeking with the slider, and saving.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/base/event.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

class CameraFollow;
class Doll;
class FlingoutData;
class MyButton;
class Replay;
class ReplayManager;
namespace engine {
class GameObject;
class ParticleSystem;
class Slider;
class TextLabel;
}  // namespace engine

/// Sits on the top object of the scene "Replay", beside the ReplayManager. On creation
/// it has the run rebuilt below that object (ReplayScene::RunBuilder), installs
/// App::Replay and stands paused at 0 from the first frame on.
///
/// Pausing and the speeds work on the global time scale (0 paused, the speed playing,
/// 4 while a winding button is held); winding back moves the clip backwards at twice
/// the frame's game time with events off, so the replay runs back at four times real
/// time. The doll's slow motion plays only at the default speed.
class ReplayScene : public engine::Component {
public:
    /// Rebuilds the recorded run below `top` exactly as the run scene names it (doll,
    /// level, props, spawned objects, vehicle) and returns the doll (none when it could
    /// not be built; the rest then still plays). Installed by the run's assembly.
    using RunBuilder = std::function<engine::Handle<Doll>(engine::GameObject& top, const Replay& replay,
                                                          const FlingoutData* data, engine::GameObject* floor)>;
    /// Installs the builder every later viewer calls (none: BuildRecordedRun, the run's
    /// own assembly). A builder that throws leaves the viewer empty, and its message is
    /// shown to the player.
    static void SetRunBuilder(RunBuilder builder);

    /// The live viewer, or null (the piston and the bomb ask whether one exists).
    static ReplayScene* Instanse();
    /// Why the handed-over replay is not shown (no run record, a level the game lacks);
    /// empty when it is.
    const std::string& Problem() const { return _problem; }

    /// Plays (from 0 when the replay stands at its end) or pauses.
    void SetPlaying(bool playing);
    /// Whether the viewer plays (not paused).
    bool IsPlaying() const { return _playing; }
    /// The current speed's index into _speeds.
    int SpeedIndex() const { return _speedIndex; }
    /// Clamps `index` to the speeds, enables the speed buttons that can go on, sets the
    /// time scale while playing, writes the speed label and lets the doll's slow motion
    /// play only at the default speed.
    void SetSpeedIndex(int index);
    /// Holding the back button: events off, time scale 4, the clip wound backwards
    /// (from just before its end when it has ended).
    void StartRewind();
    /// Holding the forward button: time scale 4, events on.
    void StartForward();
    /// Releasing either winding button: events on, back to the speed or the pause.
    void StopWinding();
    /// Jumps to `time` (clamped to the replay) without firing the events in between;
    /// the pose there shows at once, paused or not.
    void Seek(float time);
    /// Clears and stops every non-looping particle system present on the first frame.
    void StopParticles();
    /// Opens the dialog that saves the replay under a typed name.
    void SaveDialog();
    /// The save dialog's OK: an empty name or one already saved asks again; a failed
    /// write shows "NotEnoughMemoryDialog"; a saved replay joins App::ReplaysData (a
    /// copy of its run record) and the save button hides.
    void SaveStep(const std::string& text);

    /// The playback speeds; {0.2, 0.5, 1.0} unless the scene sets others.
    std::vector<float> _speeds{0.2f, 0.5f, 1.0f};
    /// Scene data "_defaultSpeedIndex": the speed at the start.
    int _defaultSpeedIndex = 2;
    /// Scene data: the recorder on this object.
    engine::Handle<ReplayManager> _replayManager;
    /// Scene data: the follow camera.
    engine::Handle<CameraFollow> _cameraFollow;
    /// Scene data: the score display (its panel), slid in on the first frame.
    engine::Handle<engine::GameObject> _scoreText;
    /// Scene data: the floor a custom level stands on.
    engine::Handle<engine::GameObject> _floor;
    /// Scene data: the background of custom levels, switched on for them as in the run.
    engine::Handle<engine::GameObject> _backGenerator;
    /// Scene data: the controls panel.
    engine::Handle<engine::GameObject> _controls;
    /// Scene data: the buttons.
    engine::Handle<MyButton> _showHideButton, _exitButton, _playButton, _backwardsButton, _forwardsButton,
        _speedDownButton, _speedUpButton, _saveButton;
    /// Scene data: the play symbol (shown while paused) and the pause symbol.
    engine::Handle<engine::GameObject> _playImage, _pauseImage;
    /// Scene data: the playback position; dragging it seeks.
    engine::Handle<engine::Slider> _slider;
    /// Scene data: the speed label.
    engine::Handle<engine::TextLabel> _timescaleText;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    engine::Routine FirstFrame();
    engine::Routine Rewind(float speed);
    void ToggleControls();
    void RestoreAfterWinding();
    void Wire();

    engine::Handle<Doll> _doll;
    bool _controlsVisible = true;
    glm::vec3 _controlsPosition{0.0f};
    int _speedIndex = 2;
    std::vector<engine::Handle<engine::ParticleSystem>> _particles;
    bool _playing = false;
    bool _rewinding = false;
    bool _settingSlider = false;
    /// Why the replay could not be shown; empty when it is shown.
    std::string _problem;
    engine::Subscription _sliderMoved;
};
