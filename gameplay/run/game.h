#pragma once
// The controller of the run scene: set-up, choices before the launch, the launch, the
// end of the run and the saving of its results.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/base/event.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "foundation/goals/goal.h"
#include "gameplay/run/run_choices.h"
#include "gameplay/run/run_context.h"
#include "gameplay/run/run_request.h"
#include "gameplay/run/run_results.h"
#include "gameplay/run/run_tally.h"

class CameraFollow;
struct CustomLevel;
class Doll;
class DollPose;
class DynamicText;
class EndScreen;
class GoalPanel;
class Indicator;
class Level;
class MyButton;
class PowerBar;
class Prop;
class PropPlaceholder;
class ReplayManager;
class RunShop;
class ScorePanel;
class ScrollElement;
class Vehicle;
class Window;
enum class WindowType : int;
namespace engine {
class AudioSource;
class Colorable;
class AudioClip;
class GameObject;
class TextLabel;
class SpriteRenderer;
class Transform;
}  // namespace engine

/// The run controller, one per run scene. It installs itself as the run context its
/// pieces ask (RunContext::Current(); Game::Instanse() names the same controller):
/// outside the run scene (editor, replay viewer) none stands behind it and the pieces
/// stay inert. What it needs of the application it asks of the RunHost.
class Game : public engine::Component, public RunContext {
public:
    /// A controller with no listeners attached yet.
    Game();
    /// Listeners go with OnDestroy; nothing is left to free by hand.
    ~Game() override;

    /// The controller of the loaded run scene; null once its scene is gone.
    static Game* Instanse() { return _instanse.Get(); }

    /// Forgets the class-wide choices (pose, props, vehicle, manual mode; the doll
    /// stays). Called when the player leaves the run for the menu.
    static void Clear();

    /// The recorder of the run.
    ReplayManager* GetReplayManager() const;
    /// The score display; null before the scene is wired.
    ScorePanel* GetScorePanel() const;
    /// The coins counter's target value.
    std::int32_t Coins() const;
    /// Counts the coins counter to `coins` and saves them to the player's record.
    void SetCoins(std::int32_t coins);
    /// Adds `amount` to the saved coins (64-bit sum, kept in 0..2147483647) in one write
    /// and counts the counter to the result.
    void AddCoins(std::int32_t amount);
    /// Counts the coins counter to `coins` without saving (the run's coins are saved
    /// with its results).
    void ShowCoins(std::int32_t coins);
    /// The vehicle of the run; null on foot.
    Vehicle* GetVehicle() const;
    /// Replaces the vehicle of the run (none: on foot).
    void SetVehicle(Vehicle* vehicle);
    /// The current goal of the ladder; null on custom levels and once every goal is done.
    const ::Goal* GetGoal() const { return _goal ? &*_goal : nullptr; }
    /// Replaces the current goal (none: no goal).
    void SetGoal(std::optional<::Goal> goal);
    /// The doll of the run.
    ::Doll* GetDoll() const;
    /// The level of the run.
    ::Level* GetLevel() const;
    /// Progress of the current goal, raised during the run, saved at the end.
    float GoalValue() const { return _goalValue; }
    /// Replaces the goal progress.
    void SetGoalValue(float value) { _goalValue = value; }
    /// Adds to the goal progress (the way the doll, vehicle parts and hazards raise it).
    void AddGoalValue(float amount) { _goalValue += amount; }

    /// Raised when the run is launched; bombs and turrets start their timers on it.
    engine::Event<> StartFlingout;

    // The run as its pieces see it.
    void AddPoints(ScoreType type, std::int32_t amount) override;
    RunTally& Tally() override { return _tally; }
    const ::Goal* CurrentGoal() const override { return GetGoal(); }
    float GoalProgress() const override { return _goalValue; }
    void SetGoalProgress(float value) override { _goalValue = value; }
    ReplayManager* Recorder() const override { return GetReplayManager(); }
    std::optional<glm::vec2> FollowPoint() const override;
    Vehicle* RunVehicle() const override { return GetVehicle(); }
    CameraFollow* Camera() const override;
    bool IsCustomLevel() const override { return _request.IsCustom(); }
    engine::Event<>& Launched() override { return StartFlingout; }
    /// The level this run was asked to build.
    const RunRequest& Request() const { return _request; }

    /// Steps the start pose back (wrapping); nothing while the doll simulates.
    void PrevPose();
    /// Steps the start pose on (wrapping); nothing while the doll simulates.
    void NextPose();
    /// Launches the run with a power in 0..1.
    void StartSimulation(float powerRange);
    /// The doll started moving again: cancels a running countdown.
    void DollOnMoveStart();
    /// The doll came to rest: starts the 3-2-1 countdown.
    void DollOnMoveEnd();
    /// The doll let go of the vehicle.
    void DollOnBreakHolders();
    /// Placeholder tapped: opens the prop picker there.
    void OnPropPlaceholderClick(PropPlaceholder* propPlaceholder);
    /// A picker tile tapped: selects it, or offers to buy a locked one.
    void WindowOnElementClick(WindowType windowType, ScrollElement* scrollElement);
    /// Applies a choice from the picker and closes it.
    void SelectWindowElement(WindowType windowType, ScrollElement* scrollElement);
    /// Switches between automatic and manual driving.
    void ChangeManualMode();
    /// Fades the tip in.
    void ShowTip();
    /// Fades the tip out.
    void HideTip();

    /// Buys a locked picker item: takes its price and grants it in one write, unlocks
    /// the tile, refreshes the badges and selects it. False (nothing changed) when the
    /// saved coins do not cover the price. The purchase dialog's OK runs it.
    bool BuyWindowElement(WindowType windowType, ScrollElement* element);
    /// Buys manual driving (10000 coins) in one write; the mode itself is not switched.
    /// False when the saved coins are short. The purchase dialog's OK runs it.
    bool BuyManualMode();
    /// The mode button: toggles manual driving once bought, else offers to buy it.
    void ModeButtonClick();
    /// Whether manual driving has been bought.
    bool IsManualModeOpened() const;
    /// The play button's press: starts the power swing.
    void PlayButtonDown();
    /// The pointer came onto the play button: resumes the swing while still held.
    void PlayButtonEnter();
    /// The pointer left the play button: the power drops to 0.
    void PlayButtonExit();
    /// The play button's click: launch, restart, or leave the props-placing mode.
    void PlayButtonClick();
    /// The props button: enters the props-placing mode.
    void EnterPropsMode();
    /// The start poses of the present choice (on foot or the vehicle's).
    const std::vector<std::shared_ptr<DollPose>>& CurrentPoses() const;
    /// Whether the countdown is running.
    bool IsCountingDown() const { return static_cast<bool>(_countdown); }

    /// A launch power for a scripted run: the next set-up launches with it once done
    /// (and clears it, so a restart waits for the player).
    static inline std::optional<float> LaunchWhenReady;

    /// Whether the run has finished (the countdown reached its last number).
    bool IsCompleted() const { return _completed; }
    /// Whether the props-placing mode is on.
    bool IsPropsMode() const;
    /// Whether manual driving is chosen (class-wide).
    static bool IsManualMode() { return _isManualMode; }
    /// The chosen start pose (class-wide).
    static std::int32_t PoseIndex() { return _poseIndex; }
    /// The chosen vehicle's name, empty on foot (class-wide).
    static const std::string& VehicleName() { return _vehicleName; }
    /// The chosen doll's name (class-wide).
    static const std::string& DollName() { return _dollName; }
    /// The prop chosen for each placeholder, empty where none (class-wide).
    static const std::vector<std::string>& PropNames() { return _propNames; }

    // Class-wide choices, kept across reloads of the run scene for the process: the
    // fields of RunChoices::Current(), under the names the run has always used.
    /// Index of the chosen start pose.
    static inline std::int32_t& _poseIndex = RunChoices::Current().PoseIndex;
    /// Prop per placeholder; empty until the first set-up on a level.
    static inline std::vector<std::string>& _propNames = RunChoices::Current().PropNames;
    /// Whether _propNames has been sized for a level (none until the first set-up).
    static inline bool& _propNamesSet = RunChoices::Current().PropNamesSet;
    /// Chosen vehicle; empty means on foot.
    static inline std::string& _vehicleName = RunChoices::Current().VehicleName;
    /// Chosen doll.
    static inline std::string& _dollName = RunChoices::Current().DollName;
    /// Manual driving chosen.
    static inline bool& _isManualMode = RunChoices::Current().IsManualMode;

    // Scene data.
    /// The run camera.
    engine::Handle<CameraFollow> _cameraFollow;
    /// The recorder of the run.
    engine::Handle<ReplayManager> _replayManager;
    /// The score display.
    engine::Handle<ScorePanel> _scorePanel;
    /// The tip shown before the launch.
    engine::Handle<engine::TextLabel> _tipText;
    /// Start, done and restart button.
    engine::Handle<MyButton> _playButton;
    /// Throws the doll off the vehicle.
    engine::Handle<MyButton> _ejectButton;
    /// The launch power gauge.
    engine::Handle<PowerBar> _powerBar;
    /// Previous and next start pose.
    engine::Handle<MyButton> _prevButton, _nextButton;
    /// Opens the doll picker.
    engine::Handle<MyButton> _charButton;
    /// Enters the props-placing mode.
    engine::Handle<MyButton> _propsButton;
    /// Title shown during the props-placing mode.
    engine::Handle<engine::GameObject> _propsTitle;
    /// Switches between automatic and manual driving.
    engine::Handle<MyButton> _changeModeButton;
    /// Manual driving brake and throttle.
    engine::Handle<MyButton> _stopButton, _accelerateButton;
    /// The two faces of the mode button.
    engine::Handle<engine::GameObject> _autoModeImage, _manualModeImage;
    /// Lock sign on the mode button while manual mode is not bought.
    engine::Handle<engine::GameObject> _manualModeLock;
    /// Opens the vehicle picker.
    engine::Handle<MyButton> _vehicleButton;
    /// Opens the free-coins window.
    engine::Handle<MyButton> _freeCoinsButton;
    /// The object of the rewarded-video coins window, which the application drives.
    engine::Handle<engine::GameObject> _freeCoinsWindow;
    /// The item picker.
    engine::Handle<Window> _window;
    /// Countdown and final text.
    engine::Handle<engine::TextLabel> _endCountText;
    /// Full-screen overlay shown at the end of the run.
    engine::Handle<engine::GameObject> _white;
    /// The results screen.
    engine::Handle<EndScreen> _endScreen;
    /// The goal banner.
    engine::Handle<GoalPanel> _goalPanel;
    /// The coins counter.
    engine::Handle<DynamicText> _coinsText;
    /// Opens the pause dialog.
    engine::Handle<MyButton> _pauseButton;
    /// Opens the replay of the run.
    engine::Handle<MyButton> _replayButton;
    /// Badges with the number of affordable items not yet bought.
    engine::Handle<Indicator> _newVehiclesIndicator, _newPropsIndicator, _newCharsIndicator;
    /// The floor, moved by custom levels.
    engine::Handle<engine::GameObject> _floor;
    /// Background generator, switched on for custom levels.
    engine::Handle<engine::GameObject> _backGenerator;
    /// The fireworks burst sound, decoded when the run scene loads rather than when a
    /// new record sets the fireworks off (scene data names it by resource path).
    std::shared_ptr<engine::AudioClip> _fireworksSound = engine::AudioClip::Load("Sounds/Firework/burst_1");
    /// The whoosh of a firework going up, played on the burst's side just before it bursts
    /// (scene data "_fireworksLaunchSound"; none: the bursts alone).
    std::shared_ptr<engine::AudioClip> _fireworksLaunchSound = engine::AudioClip::Load("Sounds/Firework/launch");

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    struct Wiring;

    engine::Routine SetUp();
    void UseDoll(::Doll* doll);
    void PlaceProp(size_t index, const std::string& name);
    void FitPropNames(size_t placeholders);
    void RefreshBadges();
    void WireHandlers();
    void ApplyPose();
    void ApplyPoseAgain();
    engine::Colorable* WhiteOverlay() const;
    std::string LevelName() const;
    bool IsVehicleActive() const;
    bool IsDollSimulating() const;
    void StartPowerSwing();
    void StopPowerSwing();
    bool IsPowerSwinging() const;
    void AccelerateDown();
    void SetThrottle(float power);
    void ShowCountdownNumber(int number);
    engine::Routine EndCountDown(int amount);
    void Complete();
    void ShowFinalText();
    RunOutcome Outcome(const std::string& levelName, std::int32_t bestScore) const;
    void SaveResults(const RunOutcome& outcome, const RunResults& results);
    engine::Routine FireWorks();
    /// Game seconds between a firework's launch whoosh and its burst.
    static constexpr float FireworksRiseSeconds = 0.35f;
    void PauseClick();
    void FreeCoinsClick();

    engine::RoutineId _countdown;

    static inline engine::Handle<Game> _instanse;

    std::vector<std::shared_ptr<DollPose>> _poses;
    std::vector<engine::Handle<Prop>> _props;
    bool _completed = false;
    engine::Handle<engine::AudioSource> _audio;
    engine::Handle<Vehicle> _vehicle;
    std::optional<::Goal> _goal;
    engine::Handle<::Doll> _doll;
    engine::Handle<::Level> _level;
    float _goalValue = 0;
    RunTally _tally;
    RunRequest _request;
    std::unique_ptr<Wiring> _wiring;
    std::unique_ptr<RunShop> _shop;
};
