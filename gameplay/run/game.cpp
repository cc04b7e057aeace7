/*
 * Runs one attempt at a level from scene load to saved results. OnCreate takes the request, poses
 * and goal; SetUp builds the doll, level, props and vehicle, connects the buttons and slides the
 * controls in. The play button or the accelerator leads to StartSimulation, and from then on the
 * doll's events steer the flow: coming to rest starts a countdown, moving again cancels it. A
 * countdown that runs out closes the tally in Complete, and ShowFinalText decides and saves the
 * results before it fills the end screen. Shop actions are passed to RunShop, which calls back
 * into this controller.
 */
#include "gameplay/run/game.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "foundation/custom_level/custom_level.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/host/host.h"
#include "engine/physics/rigidbody.h"
#include "engine/services/video_ads.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "foundation/flingout/flingout_data.h"
#include "foundation/game_data/base_game_data.h"
#include "foundation/localization/sl.h"
#include "foundation/player/player_data.h"
#include "foundation/player/statistics_name.h"
#include "foundation/goals/goal_ladder.h"
#include "foundation/player/shop_catalogue.h"
#include "foundation/preferences/device_data.h"
#include "foundation/utilities/ks_utilites.h"
#include "gameplay/audio/music_manager.h"
#include "gameplay/camera/camera_follow.h"
#include "gameplay/doll/doll.h"
#include "gameplay/doll/doll_pose.h"
#include "gameplay/effects/particle_element.h"
#include "gameplay/effects/particles_manager.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_colors.h"
#include "gameplay/level/prop.h"
#include "gameplay/level/prop_placeholder.h"
#include "gameplay/run/end_screen.h"
#include "gameplay/run/goal_panel.h"
#include "gameplay/run/power_bar.h"
#include "gameplay/run/run_assembly.h"
#include "gameplay/run/run_host.h"
#include "gameplay/run/run_panels.h"
#include "gameplay/run/run_shop.h"
#include "gameplay/run/score_panel.h"
#include "gameplay/shop/shop_items.h"
#include "gameplay/run/static_scenery.h"
#include "gameplay/vehicle/vehicle.h"
#include "replay/replay_manager.h"
#include "ui/dialogs/message_box.h"
#include "ui/tween/panel_slide.h"
#include "ui/widgets/dynamic_text.h"
#include "ui/widgets/indicator.h"
#include "ui/widgets/my_button.h"
#include "ui/widgets/picker_window.h"
#include "ui/widgets/scroll_element.h"

namespace {

using engine::GameObject;
using namespace RunPanels;

// The final text's backing: its longest line at 0.45 of the countdown's size, with room
// to spare, inside a 4:3 screen.
constexpr float kFinalTextWidth = 1260.0f;
constexpr float kFinalTextHeight = 110.0f;
// How far the final text rises from the countdown's place (its top 283 below the top of
// the screen): on a built-in level to just below the goal banner once it has grown to
// pay (its bottom at 210), on a custom level, which has no banner, to just below the
// score panel (its bottom at 190). Either way it stays above the result rows and clear
// of the coins box and the score panel, which its width would otherwise cross.
constexpr float kFinalTextRise = 61.0f;
// By these figures a rise of 61 puts the top at 283 - 61 = 222, 12 units below the banner's bottom
// at 210; a rise of 83 puts it at 200, 10 units below the score panel's bottom at 190. Changing
// the layout of either means changing its rise too.
constexpr float kFinalTextRiseWithoutGoal = 83.0f;

}  // namespace

/// The listeners the controller attached, so it can take them off again.
struct Game::Wiring {
    // One attached listener together with the method that takes it off, since click, down, up,
    // enter and exit listeners each have their own remover. The button is held by handle, so one
    // destroyed earlier is skipped on removal.
    struct ButtonListener {
        engine::Handle<MyButton> button;
        MyButton::ListenerId id;
        void (MyButton::*remove)(MyButton::ListenerId);
    };
    std::vector<ButtonListener> buttons;
    // Subscriptions to the present doll; UseDoll empties the list before it subscribes to another
    // one.
    std::vector<engine::Subscription> dollEvents;
    engine::Subscription placeholderClick;
    engine::Subscription elementClick;

    void Add(const engine::Handle<MyButton>& button, MyButton::ListenerId (MyButton::*add)(MyButton::Action),
             void (MyButton::*remove)(MyButton::ListenerId), MyButton::Action action) {
        // A button missing from the scene adds no entry, so WireHandlers can name every control
        // without checking which ones the scene has.
        if (MyButton* b = button.Get()) buttons.push_back({button, (b->*add)(std::move(action)), remove});
    }
    void RemoveButtons() {
        for (auto& listener : buttons)
            if (MyButton* b = listener.button.Get()) (b->*listener.remove)(listener.id);
        // Emptying the list lets RemoveButtons run again at any time without removing a listener
        // twice.
        buttons.clear();
    }
};

// The shop reaches back through lambdas that hold a plain this pointer. That works because the
// controller owns the shop through _shop, so the shop must not be handed to anything that outlives
// the controller.
Game::Game()
    : _wiring(std::make_unique<Wiring>()),
      _shop(std::make_unique<RunShop>(RunShop::Links{
          .owner = *this,
          .window = _window,
          .cameraFollow = _cameraFollow,
          .playButton = _playButton,
          .prevButton = _prevButton,
          .nextButton = _nextButton,
          .charButton = _charButton,
          .propsButton = _propsButton,
          .vehicleButton = _vehicleButton,
          .changeModeButton = _changeModeButton,
          .stopButton = _stopButton,
          .accelerateButton = _accelerateButton,
          .propsTitle = _propsTitle,
          .autoModeImage = _autoModeImage,
          .manualModeImage = _manualModeImage,
          .manualModeLock = _manualModeLock,
          .doll = _doll,
          .vehicle = _vehicle,
          .level = _level,
          .props = _props,
          .isDollSimulating = [this] { return IsDollSimulating(); },
          .coins = [this] { return Coins(); },
          .showCoins = [this](std::int32_t coins) { ShowCoins(coins); },
          .refreshBadges = [this] { RefreshBadges(); },
          .useDoll = [this](::Doll* doll) { UseDoll(doll); },
          .applyPoseAgain = [this] { ApplyPoseAgain(); },
          .nextPose = [this] { NextPose(); },
          .placeProp = [this](std::size_t index, const std::string& name) { PlaceProp(index, name); },
          .hideTip = [this] { HideTip(); },
          .showTip = [this] { ShowTip(); },
      })) {}

Game::~Game() = default;

// Forgets the player's choices held in RunChoices. The pause dialog calls it on the way to the
// menu but not on the way to the editor, so choices can survive from one level to another;
// FitPropNames deals with that.
void Game::Clear() { RunChoices::Current().Clear(); }

ReplayManager* Game::GetReplayManager() const { return _replayManager.Get(); }
ScorePanel* Game::GetScorePanel() const { return _scorePanel.Get(); }
CameraFollow* Game::Camera() const { return _cameraFollow.Get(); }

std::optional<glm::vec2> Game::FollowPoint() const {
    ::Doll* doll = _doll.Get();
    // No point is given until there is a doll with a part to follow, so callers must handle the
    // empty case. The depth is dropped.
    if (!doll || !doll->TransformToFollow()) return std::nullopt;
    return glm::vec2(doll->TransformToFollow()->GetTransform().Position());
}
Vehicle* Game::GetVehicle() const { return _vehicle.Get(); }
void Game::SetVehicle(Vehicle* vehicle) { _vehicle = vehicle; }
void Game::SetGoal(std::optional<::Goal> goal) { _goal = std::move(goal); }
::Doll* Game::GetDoll() const { return _doll.Get(); }
::Level* Game::GetLevel() const { return _level.Get(); }

void Game::AddPoints(ScoreType type, std::int32_t amount) {
    // Points that the tally refuses go no further: neither the score panel nor a goal that counts
    // points hears of them.
    if (!_tally.Add(type, amount)) return;
    if (ScorePanel* panel = _scorePanel.Get()) panel->Refresh();
    RunContext::CountPointsGoal(amount);
}

std::int32_t Game::Coins() const {
    // The number on the counter comes first, then the cached player record, then 0. While the end
    // screen holds back a goal reward, the counter is lower than the record, so this is the shown
    // amount and not always the saved one.
    if (DynamicText* counter = _coinsText.Get()) return counter->Value();
    auto cached = BaseGameData<PlayerData>::Cached();
    return cached ? cached->Coins() : 0;
}

void Game::ShowCoins(std::int32_t coins) {
    if (DynamicText* counter = _coinsText.Get()) counter->SetValue(coins);
}

void Game::SetCoins(std::int32_t coins) {
    // A negative amount becomes 0 both on the counter and in the record.
    coins = std::max<std::int32_t>(coins, 0);
    ShowCoins(coins);
    BaseGameData<PlayerData>::Save([coins](PlayerData& data) { data.SetCoins(coins); });
}

void Game::AddCoins(std::int32_t amount) {
    std::int32_t saved = 0;
    // The amount is added to the saved record, not to the number on the counter, so a counter that
    // shows less than the record cannot lose coins. The total is read inside the callback as a
    // fallback for when no cached record is available afterwards.
    BaseGameData<PlayerData>::Save([amount, &saved](PlayerData& data) {
        data.AddCoins(amount);
        saved = data.Coins();
    });
    auto cached = BaseGameData<PlayerData>::Cached();
    ShowCoins(cached ? cached->Coins() : saved);
}

// Names the run's entry in the player record: first the level's own name, then the requested one,
// then the first level of the catalogue. SetUp reads the best score under this name and
// ShowFinalText saves under it, so both have to get the same answer.
std::string Game::LevelName() const {
    if (::Level* level = _level.Get(); level && !level->Name.empty()) return level->Name;
    // A level template without its Level part still names the run's record.
    if (!_request.LevelName.empty()) return _request.LevelName;
    return ShopCatalogues::Levels().Count() > 0 ? ShopCatalogues::Levels().begin()->first : std::string();
}

engine::Colorable* Game::WhiteOverlay() const {
    GameObject* white = _white.Get();
    if (!white) return nullptr;
    // A world sprite or an interface image, whichever the scene gives it.
    if (auto* sprite = white->GetComponent<engine::SpriteRenderer>()) return sprite;
    return white->GetComponent<engine::Graphic>();
}

// A vehicle that exists but is switched off does not count here: the run then uses the poses on
// foot and launches the doll alone. Code that only tests _vehicle asks a different question.
bool Game::IsVehicleActive() const {
    Vehicle* vehicle = _vehicle.Get();
    return vehicle && vehicle->Owner().ActiveInHierarchy();
}

bool Game::IsDollSimulating() const {
    ::Doll* doll = _doll.Get();
    return doll && doll->IsSimulating();
}

// The list depends on whether a vehicle is active, so _poseIndex may be out of range after the
// vehicle changes; ApplyPose brings it back. The result is a reference into this object or the
// vehicle and should not be kept for long.
const std::vector<std::shared_ptr<DollPose>>& Game::CurrentPoses() const {
    if (IsVehicleActive()) return _vehicle->Poses();
    return _poses;
}

// --- creation and set-up ----------------------------------------------------------

void Game::OnCreate() {
    _instanse = this;
    // The run takes its own copy of the request: a later hand-over is for the next run.
    _request = RunRequest::Pending();
    // From here on level pieces reach this run through RunContext; OnDestroy takes it out again.
    RunContext::Install(this);
    _audio = Owner().GetComponent<engine::AudioSource>();
    // The panel receives the address of _tally, a member of this object. OnDestroy passes null so
    // that a panel that lives longer does not keep reading it.
    if (ScorePanel* panel = _scorePanel.Get()) panel->ShowTally(&_tally);
    RunHost::Get().EnsureStarted();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Only the milliseconds within the current second are kept, so the seed lies between 0 and
    // 999; a clock at 1234567 ms gives 567.
    engine::Random::InitState(static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000));
    auto cached = BaseGameData<PlayerData>::Cached();
    // Progress starts at the value saved by earlier runs, so a goal can be met over several
    // attempts.
    _goalValue = cached ? cached->GoalValue() : 0.0f;
    // An unreadable pose folder is logged and the run goes on; ApplyPose then leaves the doll in
    // its own pose when no vehicle is active.
    try {
        _poses = DollPose::LoadFolder("Poses/NoVehicle/");
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Game: cannot read the poses on foot: ") + error.what(), this);
    }
    _goal.reset();
    if (!_request.IsCustom() && cached) {
        const auto& goals = GoalLadder::Goals();
        const std::int32_t index = cached->GoalIndex();
        // An index past the end of the ladder leaves _goal empty: with 20 goals, a saved index of
        // 20 means none is left, and the banner on the end screen says so.
        if (index >= 0 && static_cast<size_t>(index) < goals.size()) _goal = goals[static_cast<size_t>(index)];
    }
    // The pause dialog stops time by setting the scale to 0, and the scale is global, so a new run
    // sets it back itself.
    engine::Time::SetTimeScale(1);
    MusicManager::Init();
    MusicManager::StopMusic(false);
    if (_dollName.empty() && !(ShopCatalogues::Dolls().Count() == 0)) _dollName = ShopCatalogues::Dolls().begin()->first;
    _shop->Init();
}

// The set-up is a routine because it waits for the end of a frame half way through.
void Game::OnStart() { StartRoutine(SetUp()); }

// The listeners and subscriptions call lambdas holding this, so they have to be gone before the
// object is. The buttons and the doll may well outlive the controller by a moment while the scene
// is torn down.
void Game::OnDestroy() {
    RunContext::Uninstall(this);
    if (ScorePanel* panel = _scorePanel.Get()) panel->ShowTally(nullptr);
    _wiring->RemoveButtons();
    _wiring->dollEvents.clear();
    _wiring->placeholderClick.Remove();
    _wiring->elementClick.Remove();
}

// Makes a doll the run's own, whether SetUp found or built it or the shop swapped it in. The old
// subscriptions go first, so a replaced doll can no longer start or stop the countdown; null just
// detaches.
void Game::UseDoll(::Doll* doll) {
    _doll = doll;
    _wiring->dollEvents.clear();
    if (!doll) return;
    // The replay viewer rebuilds the doll under this name.
    doll->Owner().SetName("Doll");
    if (CameraFollow* camera = _cameraFollow.Get()) camera->SetTarget(doll->TransformToFollow());
    _wiring->dollEvents.push_back(doll->MoveStart.Add([this] { DollOnMoveStart(); }));
    _wiring->dollEvents.push_back(doll->MoveEnd.Add([this] { DollOnMoveEnd(); }));
    _wiring->dollEvents.push_back(doll->BreakHolders.Add([this] { DollOnBreakHolders(); }));
}

void Game::PlaceProp(size_t index, const std::string& name) {
    ::Level* level = _level.Get();
    // Without a level, or for an index beyond the props placed by SetUp, the request is ignored
    // rather than growing the list.
    if (!level || index >= _props.size()) return;
    _props[index] = RunAssembly::PlaceProp(*level, index, name, Owner());
}

void Game::FitPropNames(size_t placeholders) {
    // The count is taken before the fit so the warning can give the number found, such as 5
    // choices for a level with 3 places.
    const size_t before = _propNames.size();
    // Chosen on another level (the menu reached from the editor skips Clear): keep the
    // choices that still have a placeholder, never index past the list.
    if (!RunChoices::Current().FitProps(placeholders))
        engine::Log::Warning("Game: " + std::to_string(before) + " prop choices for a level with " +
                                 std::to_string(placeholders) + " places; fitted to the level",
                             this);
}

// Works in two steps with the end of a frame between them: first everything is built, wired and
// filled in, then the controls slide in. The order within step 1 matters: the level must exist
// before colours, merging and props, and the vehicle before the pose is applied, because it
// decides which pose list is used.
engine::Routine Game::SetUp() {
    // Step 1.
    SetActive(_endCountText ? &_endCountText->Owner() : nullptr, false);
    SetActive(_white.Get(), false);
    SetActive(ObjectOf(_endScreen), false);
    SetActive(ObjectOf(_replayButton), false);
    SetActive(ObjectOf(_freeCoinsButton), false);

    ::Doll* doll = nullptr;
    // A doll already in the scene wins over the chosen name and is only moved under the
    // controller; one is built from _dollName when no root holds any.
    for (GameObject* root : engine::World::Get().Roots())
        if ((doll = root->GetComponentInChildren<::Doll>())) break;
    if (!doll) {
        doll = RunAssembly::MakeDoll(_dollName, Owner());
    } else {
        doll->GetTransform().SetParent(&GetTransform(), true);
    }
    // A missing doll is reported but does not stop the set-up. The screen still comes up, and
    // StartSimulation returns early without a doll.
    if (!doll) engine::Log::Error("Game: no doll to launch", this);
    UseDoll(doll);

    ::Level* level = nullptr;
    if (_request.IsCustom()) {
        level = RunAssembly::MakeLevel(_request, Owner(), _floor.Get());
        SetActive(_backGenerator.Get(), true);
    } else {
        for (GameObject* root : engine::World::Get().Roots())
            if ((level = root->GetComponentInChildren<::Level>())) break;
        if (!level) level = RunAssembly::MakeLevel(_request, Owner(), _floor.Get());
        if (level) level->SetPropPlaceholdersVisibility(false);
    }
    _level = level;
    if (level && level->Owner().Parent() != &Owner()) level->GetTransform().SetParent(&GetTransform(), true);

    CameraFollow* camera = _cameraFollow.Get();
    LevelColors::Apply(camera ? camera->GetCamera() : nullptr, level ? &level->Owner() : nullptr);
    // Coloured now and never again during the run: the still scenery can be merged.
    if (level) BatchStaticScenery(level->Owner(), &Owner());
    if (engine::Colorable* white = WhiteOverlay()) {
        const auto& colors = LevelColors::BackGroundColors();
        const DeviceData* device = DeviceData::Current();
        const size_t index = device ? static_cast<size_t>(LevelColors::Index(device->BackGroundColor.Value())) : 0;
        // Only the colour is replaced. The overlay keeps the scene's alpha, which ShowFinalText
        // reads later as the strength to fade up to.
        white->SetColor({colors[index].r, colors[index].g, colors[index].b, white->GetColor().a});
    }

    const size_t placeholders = level ? level->PropPlaceholders.size() : 0;
    FitPropNames(placeholders);
    _props = RunAssembly::PlaceProps(level, _propNames, Owner());
    // On a level without places for props the button is disabled and moved 500 units down, before
    // step 2 slides in the bottom row.
    if (placeholders == 0) {
        if (MyButton* props = _propsButton.Get()) {
            props->SetIsEnabled(false);
            props->GetTransform().Translate({0, -500, 0}, true);
        }
    }

    // The choice "None" and an empty name both mean a run on foot; from here on only the empty
    // name has to be tested.
    if (_vehicleName == "None") _vehicleName.clear();
    if (!_vehicleName.empty()) {
        _vehicle = RunAssembly::MakeVehicle(_vehicleName, Owner());
        if (!_vehicle) {
            _vehicleName.clear();
            // Manual mode hides the play button, and step 2 shows the accelerator only when there
            // is a vehicle. Staying in manual mode after a failed build would leave the player
            // with no control to launch with.
            _isManualMode = false;
        }
    }

    if (MyButton* play = _playButton.Get()) play->SetText(Sl::GetValue("START"));
    SetActive(ObjectOf(_ejectButton), false);
    WireHandlers();
    SetActive(_autoModeImage.Get(), _isManualMode);
    SetActive(_manualModeImage.Get(), !_isManualMode);
    ApplyPoseAgain();

    if (ScorePanel* score = _scorePanel.Get()) {
        score->ClearScore();
        if (_request.IsCustom()) {
            score->SetIsBestScoreVisible(false);
        } else {
            // The saved best is put on the panel before launch, and ShowFinalText later takes it
            // from there as the score to beat.
            auto cached = BaseGameData<PlayerData>::Cached();
            score->SetBestScore(cached ? cached->GetLevelRecord(LevelName()) : 0);
        }
    }
    if (!_window) {
        for (GameObject* root : engine::World::Get().Roots())
            if ((_window = root->GetComponentInChildren<Window>(true))) break;
        if (!_window) _window = Window::Create();
        // The first call found no window to listen to. Wiring a second time does not double the
        // buttons, because WireHandlers takes the old listeners off first.
        WireHandlers();
    }
    if (Window* window = _window.Get()) window->Init(20);

    co_await engine::WaitEndOfFrame();

    // Step 2.
    if (_isManualMode) {
        SetActive(ObjectOf(_playButton), false);
        HideTip();
    } else {
        SlideFromRight(ObjectOf(_playButton), true);
    }
    for (GameObject* button : {ObjectOf(_prevButton), ObjectOf(_nextButton), ObjectOf(_charButton), ObjectOf(_propsButton),
                               ObjectOf(_vehicleButton)})
        SlideFromBottom(button, true);
    // Switching between automatic and manual driving makes sense only with a vehicle, so without
    // one the button is switched off.
    if (_vehicle)
        SlideFromBottom(ObjectOf(_changeModeButton), true);
    else
        SetActive(ObjectOf(_changeModeButton), false);
    if (_isManualMode && _vehicle) {
        SlideFromBottom(ObjectOf(_accelerateButton), true);
        SlideFromBottom(ObjectOf(_stopButton), true);
    } else {
        SetActive(ObjectOf(_accelerateButton), false);
        SetActive(ObjectOf(_stopButton), false);
    }
    SlideFromRight(ObjectOf(_scorePanel), true);
    SlideFromLeft(ObjectOf(_coinsText), true);
    SlideFromLeft(ObjectOf(_pauseButton), true);
    // The free coins button appears only if a rewarded video is ready at this moment.
    if (engine::VideoAds::IsReady("rewardedVideo")) SlideFromLeft(ObjectOf(_freeCoinsButton), true);
    // Manual driving has no play button to hold, so its tip stays hidden (step 1 hid it).
    if (!_isManualMode) ShowTip();
    auto cached = BaseGameData<PlayerData>::Cached();
    if (DynamicText* counter = _coinsText.Get()) counter->Clear(cached ? cached->Coins() : 0);
    RefreshBadges();
    if (!_request.IsCustom())
        if (GoalPanel* banner = _goalPanel.Get()) banner->ShowAndHide(RunHost::Get().FadeTime(), 2, GetGoal());
    if (LaunchWhenReady) {
        const float power = *LaunchWhenReady;
        // Emptied before the launch, so one request gives one launch.
        LaunchWhenReady.reset();
        engine::Log::Info("Game: scripted launch with power " + std::to_string(power), this);
        HideTip();
        StartSimulation(power);
    }
}


void Game::RefreshBadges() {
    if (Indicator* badge = _newVehiclesIndicator.Get()) badge->SetValue(ShopItems::AvailableCount(ShopCatalogues::Vehicles()));
    if (Indicator* badge = _newPropsIndicator.Get()) badge->SetValue(ShopItems::AvailableCount(ShopCatalogues::Properties()));
    if (Indicator* badge = _newCharsIndicator.Get()) badge->SetValue(ShopItems::AvailableCount(ShopCatalogues::Dolls()));
}

// Connects the controls to the controller, the shop and the run host. It may be called repeatedly,
// as SetUp does when it has to look for the window, because the earlier button listeners are
// removed first and the two subscriptions are replaced.
void Game::WireHandlers() {
    Wiring& w = *_wiring;
    w.RemoveButtons();
    w.Add(_playButton, &MyButton::AddOnClickListener, &MyButton::RemoveOnClickListeners, [this] { PlayButtonClick(); });
    w.Add(_playButton, &MyButton::AddOnDownListener, &MyButton::RemoveOnDownListeners, [this] { PlayButtonDown(); });
    w.Add(_playButton, &MyButton::AddOnEnterListener, &MyButton::RemoveOnEnterListeners, [this] { PlayButtonEnter(); });
    w.Add(_playButton, &MyButton::AddOnExitListener, &MyButton::RemoveOnExitListeners, [this] { PlayButtonExit(); });
    // Eject acts on the press, not on the release, so the doll leaves the vehicle without the
    // delay of a full click.
    w.Add(_ejectButton, &MyButton::AddOnDownListener, &MyButton::RemoveOnDownListeners, [this] {
        if (::Doll* doll = _doll.Get()) doll->Eject();
    });
    w.Add(_prevButton, &MyButton::AddOnClickListener, &MyButton::RemoveOnClickListeners, [this] { PrevPose(); });
    w.Add(_nextButton, &MyButton::AddOnClickListener, &MyButton::RemoveOnClickListeners, [this] { NextPose(); });
    w.Add(_propsButton, &MyButton::AddOnClickListener, &MyButton::RemoveOnClickListeners, [this] { _shop->EnterPropsMode(); });
    w.Add(_vehicleButton, &MyButton::AddOnClickListener, &MyButton::RemoveOnClickListeners,
          [this] { _shop->OpenPicker(WindowType::Vehicles, ObjectOf(_vehicleButton)); });
    w.Add(_charButton, &MyButton::AddOnClickListener, &MyButton::RemoveOnClickListeners,
          [this] { _shop->OpenPicker(WindowType::Doll, ObjectOf(_charButton)); });
    w.Add(_freeCoinsButton, &MyButton::AddOnClickListener, &MyButton::RemoveOnClickListeners, [this] { FreeCoinsClick(); });
    w.Add(_pauseButton, &MyButton::AddOnClickListener, &MyButton::RemoveOnClickListeners, [this] { PauseClick(); });
    w.Add(_replayButton, &MyButton::AddOnClickListener, &MyButton::RemoveOnClickListeners, [] { RunHost::Get().ToReplayViewer(); });
    w.Add(_changeModeButton, &MyButton::AddOnClickListener, &MyButton::RemoveOnClickListeners, [this] { _shop->ModeButtonClick(); });
    w.Add(_accelerateButton, &MyButton::AddOnDownListener, &MyButton::RemoveOnDownListeners, [this] { AccelerateDown(); });
    // Throttle follows the finger: the accelerator gives 1 while held, the stop button -1, and
    // releasing either one returns to 0.
    w.Add(_accelerateButton, &MyButton::AddOnUpListener, &MyButton::RemoveOnUpListeners, [this] { SetThrottle(0); });
    w.Add(_stopButton, &MyButton::AddOnDownListener, &MyButton::RemoveOnDownListeners, [this] { SetThrottle(-1); });
    w.Add(_stopButton, &MyButton::AddOnUpListener, &MyButton::RemoveOnUpListeners, [this] { SetThrottle(0); });
    if (::Level* level = _level.Get())
        w.placeholderClick = level->PropPlaceholderClick.Add([this](PropPlaceholder* p) { _shop->OnPropPlaceholderClick(p); });
    if (Window* window = _window.Get())
        w.elementClick = window->ElementClick.Add([this](WindowType type, ScrollElement* e) { _shop->WindowOnElementClick(type, e); });
}

// --- poses ------------------------------------------------------------------------

void Game::ApplyPose() {
    const auto& poses = CurrentPoses();
    ::Doll* doll = _doll.Get();
    if (poses.empty()) {
        engine::Log::Warning("Game: no start poses for this run; the doll keeps its own", this);
        _poseIndex = 0;
        return;
    }
    // The list may have become shorter since the index was chosen: index 5 in a list of 3 poses
    // falls back to 0.
    if (_poseIndex < 0 || static_cast<size_t>(_poseIndex) >= poses.size()) _poseIndex = 0;
    if (doll && poses[static_cast<size_t>(_poseIndex)]) poses[static_cast<size_t>(_poseIndex)]->Set(*doll);
}

// Steps back one and lets NextPose step forward again, which reuses its wrap-around and its call
// to ApplyPose. Index 2 goes to 1 and back to 2; index 0 goes to -1 and back to 0.
void Game::ApplyPoseAgain() {
    --_poseIndex;
    NextPose();
}

void Game::NextPose() {
    if (IsDollSimulating()) return;
    const auto count = static_cast<std::int64_t>(CurrentPoses().size());
    // Wraps at the end: with 4 poses, index 3 becomes 4 and then 0. With an empty list the last
    // index is -1, so the result is 0 as well and ApplyPose only logs its warning.
    std::int64_t index = static_cast<std::int64_t>(_poseIndex) + 1;
    if (index > count - 1) index = 0;
    _poseIndex = static_cast<std::int32_t>(index);
    ApplyPose();
}

void Game::PrevPose() {
    if (IsDollSimulating()) return;
    const auto count = static_cast<std::int64_t>(CurrentPoses().size());
    std::int64_t index = static_cast<std::int64_t>(_poseIndex) - 1;
    // Wraps at the front: with 4 poses, index 0 becomes -1 and then 3. With an empty list this
    // gives -1, which the max below turns into 0.
    if (index < 0) index = count - 1;
    _poseIndex = static_cast<std::int32_t>(std::max<std::int64_t>(index, 0));
    ApplyPose();
}

// --- play button and launch --------------------------------------------------------

void Game::StartPowerSwing() {
    PowerBar* bar = _powerBar.Get();
    if (!bar) return;
    engine::Handle<PowerBar> handle(bar);
    // The bar runs from its present value to 1 in half a second and back, without end, until
    // StopPowerSwing kills it. The tween is tied to the bar's object, which is how StopPowerSwing
    // and IsPowerSwinging find it, and the handle lets both callbacks outlive the bar.
    engine::Tweens::To<float>([handle] { return handle ? handle->Value() : 0.0f; },
                              [handle](float v) {
                                  if (handle) handle->SetValue(v);
                              },
                              1.0f, 0.5f)
        .SetEase(engine::Ease::InQuad)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetTarget(&bar->Owner());
}

// Killing the tween leaves the bar where it stood, and that value is what PlayButtonClick launches
// with.
void Game::StopPowerSwing() {
    if (PowerBar* bar = _powerBar.Get()) engine::Tweens::Kill(&bar->Owner());
}

bool Game::IsPowerSwinging() const {
    PowerBar* bar = _powerBar.Get();
    return bar && engine::Tweens::IsTweening(&bar->Owner());
}

void Game::PlayButtonDown() {
    if (_shop->IsPropsMode() || IsDollSimulating()) return;
    HideTip();
    StartPowerSwing();
}

void Game::PlayButtonEnter() {
    // Handles a finger that slid off the button and comes back while still held. The
    // IsPowerSwinging test stops a second tween from being started on the same bar when the press
    // itself already started one.
    if (_shop->IsPropsMode() || !engine::Host::CurrentInput().PointerHeld() || IsDollSimulating() || IsPowerSwinging()) return;
    StartPowerSwing();
    HideTip();
}

// Sliding off the button calls the launch off: the swing stops and the bar returns to 0.
void Game::PlayButtonExit() {
    if (_shop->IsPropsMode() || IsDollSimulating()) return;
    StopPowerSwing();
    if (PowerBar* bar = _powerBar.Get()) bar->SetValue(0);
}

// One button with three meanings, tested in this order: in props mode a click leaves that mode,
// during a flight it restarts the run, and otherwise it launches with the power at which the bar
// stopped.
void Game::PlayButtonClick() {
    if (_shop->IsPropsMode()) {
        _shop->LeavePropsMode();
        return;
    }
    if (IsDollSimulating()) {
        // The slides started at launch may still be running on these buttons, so they are ended
        // before the scene is left.
        for (GameObject* button : {ObjectOf(_prevButton), ObjectOf(_nextButton), ObjectOf(_charButton),
                                   ObjectOf(_vehicleButton), ObjectOf(_propsButton)})
            if (button) engine::Tweens::Kill(button);
        engine::Time::SetTimeScale(1);
        RunHost::Get().Restart();
        return;
    }
    StopPowerSwing();
    PowerBar* bar = _powerBar.Get();
    StartSimulation(bar ? bar->Value() : 0.0f);
}

// In manual mode the first press launches at full power; later presses only open the throttle.
void Game::AccelerateDown() {
    if (IsDollSimulating()) {
        SetThrottle(1);
    } else {
        StartSimulation(1);
    }
}

void Game::SetThrottle(float power) {
    if (Vehicle* vehicle = _vehicle.Get()) vehicle->SetFlingoutPower(power);
}

// The one way into a flight, used by the play button, the accelerator and the scripted launch. It
// does nothing without a doll or when the doll is already simulating, so a second press cannot
// launch twice.
void Game::StartSimulation(float powerRange) {
    ::Doll* doll = _doll.Get();
    if (!doll || doll->IsSimulating()) return;
    // This has to come before the clamp, which passes NaN through. An infinite power becomes 0 as
    // well, while a finite 1.7 becomes 1.
    if (!std::isfinite(powerRange)) powerRange = 0;
    powerRange = std::clamp(powerRange, 0.0f, 1.0f);
    for (GameObject* root : engine::World::Get().Roots())
        for (engine::Rigidbody* body : root->GetComponentsInChildren<engine::Rigidbody>(true)) body->SetMaxAngularVelocity(500);
    if (MyButton* play = _playButton.Get()) play->SetText(Sl::GetValue("RESET"));
    // Recording begins before the doll, the spawners and the vehicle start, because RunContext
    // drops replay events while nothing records.
    if (ReplayManager* recorder = _replayManager.Get()) recorder->StartRecord(_request.CustomLevel, 15, 0);
    const bool withVehicle = IsVehicleActive();
    // The vehicle's share has to be added before the doll starts. The early return for a
    // simulating doll keeps it from being added a second time in the same flight.
    if (withVehicle) doll->HoldersBreakForce += _vehicle->AddDollHoldersBreakForce();
    doll->StartSimulate(powerRange);
    if (withVehicle) SlideFromLeft(ObjectOf(_ejectButton), false);
    if (::Level* level = _level.Get()) level->Spawn();
    if (withVehicle) _vehicle->StartSimulate(powerRange, _isManualMode);
    StartFlingout.Invoke();
    if (_vehicle) SlideToBottom(ObjectOf(_changeModeButton));
    for (GameObject* button : {ObjectOf(_prevButton), ObjectOf(_nextButton), ObjectOf(_charButton), ObjectOf(_propsButton),
                               ObjectOf(_vehicleButton)})
        SlideToBottom(button);
    SlideToLeft(ObjectOf(_freeCoinsButton));
}

// The doll has come off its vehicle, so ejecting is over. In manual mode driving is over too: the
// pedals leave, the throttle closes, and the play button hidden during set-up comes in, already
// reading RESET since the launch.
void Game::DollOnBreakHolders() {
    SlideToLeft(ObjectOf(_ejectButton));
    if (!_isManualMode) return;
    SlideToBottom(ObjectOf(_stopButton));
    SlideToBottom(ObjectOf(_accelerateButton));
    SetThrottle(0);
    SlideFromRight(ObjectOf(_playButton), true);
}

// Movement during the countdown cancels it and hides the number. Once the run is complete this is
// ignored, because the same routine goes on to show the final text and must not be stopped.
void Game::DollOnMoveStart() {
    if (_completed) return;
    if (_countdown) StopRoutine(_countdown);
    _countdown = {};
    if (engine::TextLabel* text = _endCountText.Get())
        if (text->Owner().ActiveSelf()) text->Owner().SetActive(false);
}

void Game::DollOnMoveEnd() {
    if (_completed) return;
    // A countdown still running is stopped first, so two can never count side by side; each rest
    // starts again from 3.
    if (_countdown) StopRoutine(_countdown);
    _countdown = StartRoutine(EndCountDown(3));
}

// --- the end of the run --------------------------------------------------------------

void Game::ShowCountdownNumber(int number) {
    engine::TextLabel* text = _endCountText.Get();
    if (!text) return;
    text->Text = std::to_string(number);
    GameObject& object = text->Owner();
    object.SetActive(true);
    // Each number pops up from nothing to full size, so the scale is set back to 0 for every one.
    object.GetTransform().SetLocalScale(glm::vec3(0.0f));
    engine::Tweens::Scale(&object, 1.0f, 0.35f).SetEase(engine::Ease::OutBack).SetTarget(&object);
}

// With an amount of 3 the numbers 3, 2 and 1 appear 0.75, 1.5 and 2.25 s after the doll came to
// rest. The run completes together with the 1, so movement before that moment still saves it. The
// final text follows at 3 s and the replay button half a second to a second later.
engine::Routine Game::EndCountDown(int amount) {
    int i = 0;
    co_await engine::WaitSeconds(0.75);
    for (;;) {
        ShowCountdownNumber(amount - i);
        ++i;
        if (i >= amount) break;
        co_await engine::WaitSeconds(0.75);
    }
    Complete();
    co_await engine::WaitSeconds(0.75);
    ShowFinalText();
    co_await engine::WaitSeconds(engine::Random::Range(0.5f, 1.0f));
    SlideFromRight(ObjectOf(_replayButton), false);
}

void Game::Complete() {
    // Set first, so that the doll's move events no longer touch the countdown routine this is
    // called from.
    _completed = true;
    ScorePanel* score = _scorePanel.Get();
    ::Doll* doll = _doll.Get();
    _tally.Closed = true;
    if (doll) doll->IsUseSlowMo = false;
    if (!_goal) return;
    // Pays the whole score into the goal only if the doll survived: progress of 120 and a total of
    // 300 make 420. This can be known only at the end, which is why it is not counted during the
    // flight.
    if (_goal->Type() == GoalType::ScoreAlive && doll && doll->IsAlive() && score)
        _goalValue += static_cast<float>(_tally.Total);
    // Distance is added once, at the end. The finite check keeps a broken value out of the
    // progress, which is saved to the player record.
    if (_goal->Type() == GoalType::Meters && doll && std::isfinite(doll->TotalMeters())) _goalValue += doll->TotalMeters();
    // Saved with the results of the run on a built-in level; a custom level has no goal.
}

void Game::ShowFinalText() {
    ScorePanel* score = _scorePanel.Get();
    ::Doll* doll = _doll.Get();
    ::Level* level = _level.Get();
    const bool custom = _request.IsCustom();
    const std::string levelName = LevelName();
    const std::int32_t runScore = _tally.Total;

    // The results are decided and saved before anything shows them, so the end screen
    // shows this run's progress and a quit at any moment keeps all of them or none.
    RunResults results;
    std::int32_t savedCoins = Coins();
    // A custom level decides and saves nothing: results keeps its defaults, and the coins stay at
    // what the counter shows.
    if (!custom) {
        const RunOutcome outcome = Outcome(levelName, score ? score->BestScore() : 0);
        // The record is fetched before the save, because the results are decided against the state
        // the run started from. It is fetched again after the save to get the new coin total.
        auto before = BaseGameData<PlayerData>::Cached();
        results = DecideResults(_tally, outcome, before.get());
        SaveResults(outcome, results);
        auto cached = BaseGameData<PlayerData>::Cached();
        savedCoins = cached ? cached->Coins() : savedCoins;
    }
    const bool newRecord = results.NewRecord;

    if (engine::TextLabel* text = _endCountText.Get()) {
        // Scales the label's own size in place, for example from 200 to 90. It would shrink again
        // on a second call, so the final text is to be shown once per run.
        text->FontSize = KSUtilites::RoundToInt(static_cast<float>(text->FontSize) * 0.45f, MidpointRounding::ToEven);
        GameObject& object = text->Owner();
        object.GetTransform().SetLocalScale(glm::vec3(0.0f));
        text->Text = Sl::GetValue(newRecord ? "LEVEL RECORD" : "FLINGOUT COMPLETED");
        // The countdown's backing is sized for one digit; the final text needs the width.
        if (auto* rect = object.GetComponent<engine::RectTransform>())
            rect->SetSizeDelta({kFinalTextWidth, kFinalTextHeight});
        const float rise = custom ? kFinalTextRiseWithoutGoal : kFinalTextRise;
        engine::Tweens::LocalMove(&object, {0, rise, 0}, 0.5f).SetRelative().SetEase(engine::Ease::OutBack).SetTarget(&object);
        engine::Tweens::Scale(&object, 1.0f, 0.5f).SetEase(engine::Ease::OutBack).SetTarget(&object);
    }
    if (newRecord) StartRoutine(FireWorks());

    if (GameObject* white = _white.Get()) {
        white->SetActive(true);
        if (engine::Colorable* overlay = WhiteOverlay()) {
            engine::Color color = overlay->GetColor();
            // The target strength is read before the overlay is made transparent, then faded up
            // to.
            const float alpha = color.a;
            color.a = 0;
            overlay->SetColor(color);
            if (auto* fadeable = dynamic_cast<engine::Fadeable*>(overlay))
                engine::Tweens::Fade(fadeable, alpha, 0.5f).SetEase(engine::Ease::Linear).SetTarget(white);
        }
    }
    for (GameObject* object : {ObjectOf(_playButton), ObjectOf(_powerBar)}) {
        if (!object) continue;
        // The move below is relative, so a slide still running would fight with it; it is ended
        // first. The object is switched off once it has moved aside.
        engine::Tweens::Kill(object);
        engine::Tweens::LocalMove(object, {500, 0, 0}, 0.5f)
            .SetRelative()
            .SetEase(engine::Ease::OutBack)
            .SetTarget(object)
            .OnComplete([object] { object->SetActive(false); });
    }

    // The counter counts up to the run's coins now and to the reward when the banner pays it.
    if (!custom) ShowCoins(results.GoalCompleted ? std::max(savedCoins - results.GoalReward, 0) : savedCoins);
    if (EndScreen* end = _endScreen.Get()) {
        RunSummary summary;
        summary.Tally = _tally;
        // A doll without a template for tear blood is taken as one that cannot lose parts, and its
        // row is left out.
        summary.HasTears = doll && !doll->TearBloodTemplate.empty();
        summary.HasVehicle = _vehicle.Get() != nullptr;
        summary.IsCustomLevel = custom;
        summary.OffersEditor = _request.IsOwnCustom();
        summary.Coins = results.Coins;
        summary.AvailableLevels = ShopItems::AvailableCount(ShopCatalogues::Levels());
        if (!custom) {
            if (_goal) summary.RunGoal = *_goal;
            summary.GoalProgress = _goalValue;
            summary.GoalCompleted = results.GoalCompleted;
            auto cached = BaseGameData<PlayerData>::Cached();
            // After the last goal of the ladder the index points past its end. NextGoal then stays
            // empty, and the end screen folds the banner away.
            const auto& goals = GoalLadder::Goals();
            // The record's index already names the next goal once this one was met.
            if (results.GoalCompleted && cached && cached->GoalIndex() >= 0 &&
                static_cast<size_t>(cached->GoalIndex()) < goals.size())
                summary.NextGoal = goals[static_cast<size_t>(cached->GoalIndex())];
            // The end screen calls this after a delay, when the controller may be gone, so it
            // holds a handle instead of this.
            engine::Handle<Game> self(this);
            summary.ShowReward = [self, savedCoins] {
                if (Game* game = self.Get()) game->ShowCoins(savedCoins);
            };
        }
        end->Show(summary);
    }

    SlideToLeft(ObjectOf(_pauseButton));
    SlideToLeft(ObjectOf(_ejectButton));
    ReplayManager* recorder = _replayManager.Get();
    // Without a recorder the replay is null, but the run's description is still handed over with
    // it.
    std::shared_ptr<Replay> replay = recorder ? recorder->StopRecord() : nullptr;
    // Describes the run to go with the recording. A custom level named Hill is stored as
    // CustomHill, which sets it apart from a built-in level of the same name. CustomLevel is read
    // only in the custom case.
    auto data = std::make_shared<FlingoutData>(doll ? doll->Name() : _dollName,
                                               custom ? "Custom" + _request.CustomLevel->Name.value_or("") : levelName,
                                               _poseIndex, _vehicleName, _propNames, runScore);
    // The ids are kept on the Level type, not on this level, so they are taken only if this level
    // has spawners.
    if (level && !level->Spawners.empty()) data->SetSpawnedIds(::Level::SpawnIds);
    RunHost::Get().HandOverRecording(std::move(replay), data);
    if (_isManualMode) {
        SlideToBottom(ObjectOf(_accelerateButton));
        SlideToBottom(ObjectOf(_stopButton));
    }
}

// Gathers what the results need from the live objects, so that deciding and writing them works on
// plain values. Without a doll the bone count and top speed keep their defaults.
RunOutcome Game::Outcome(const std::string& levelName, std::int32_t bestScore) const {
    ::Doll* doll = _doll.Get();
    RunOutcome outcome;
    outcome.LevelName = levelName;
    outcome.RunGoal = GetGoal();
    outcome.GoalProgress = _goalValue;
    outcome.BestScore = bestScore;
    outcome.HasDoll = doll != nullptr;
    outcome.HasVehicle = _vehicle.Get() != nullptr;
    if (doll) {
        outcome.BrokenBones = doll->BrokenBones();
        outcome.MaxSpeed = doll->MaxSpeed();
    }
    return outcome;
}

void Game::SaveResults(const RunOutcome& outcome, const RunResults& results) {
    // One write: the goal progress and its reward, the record, the coins and the
    // statistics of the run, so a crash can never keep some of them and lose the others.
    BaseGameData<PlayerData>::Save([&](PlayerData& data) { WriteResults(data, _tally, outcome, results); });
}

engine::Routine Game::FireWorks() {
    ParticleElement* effect = ParticlesManager::Get("FireWorks");
    if (!effect) co_return;
    engine::Handle<ParticleElement> fireworks(effect);
    // Shared copies keep both sounds loaded for as long as the routine runs.
    const std::shared_ptr<engine::AudioClip> sound = _fireworksSound;
    const std::shared_ptr<engine::AudioClip> launch = _fireworksLaunchSound;
    for (;;) {
        // The loop has no count of its own; it ends when the effect is destroyed. The test is
        // repeated after the wait for the rising rocket, as the effect can disappear during it.
        if (!fireworks) co_return;
        const float r = engine::Random::Range(-1.0f, 1.0f);
        const float y = engine::Random::Range(-7.0f, 7.0f);
        const float v = engine::Random::Range(0.5f, 1.0f);
        const int n = engine::Random::Range(1, 4);
        const DeviceData* device = DeviceData::Current();
        // The sound setting is read for each burst, so a change takes effect with the next one;
        // the sparks go on without sound.
        engine::AudioSource* audio = device && device->Sound.Value() ? _audio.Get() : nullptr;
        // Each burst is heard on its side of the screen (pan r, as its x is 10 r from the
        // middle): the pan goes with the voice, so a burst still ringing keeps its side.
        if (audio) audio->SetPitch(1.0f - 0.75f * (v - 0.5f));
        if (audio && launch) {
            audio->PlayOneShot(launch, 0.5f * v, r);
            co_await engine::WaitSeconds(FireworksRiseSeconds);
            if (!fireworks) co_return;
        }
        glm::vec3 origin(0.0f);
        // The camera's place is read after the rise, so the burst appears around where the camera
        // is now.
        if (CameraFollow* camera = _cameraFollow.Get()) origin = camera->GetTransform().Position();
        const glm::vec3 position = origin + glm::vec3(10 * r, y, 20);
        if (audio && sound) audio->PlayOneShot(sound, v, r);
        for (int i = 0; i < n; ++i) fireworks->Emit(position, 0, v + engine::Random::Range(-0.25f, 0.25f));
        co_await engine::WaitSeconds(engine::Random::Range(0.5f, 1.5f));
    }
}

// --- pause ---------------------------------------------------------------------------

void Game::PauseClick() {
    const float scale = engine::Time::TimeScale();
    // Pausing is possible only at normal speed or at the slow speed of 0.2. With time already
    // stopped a press does nothing; otherwise a second dialog would remember 0 as the speed to
    // return to.
    if (scale != 1.0f && scale != 0.2f) return;
    engine::Time::SetTimeScale(0);
    MessageBoxConfig config;
    config.SetText(Sl::GetValue("PauseDialog"));
    config.OkName = Sl::GetValue("Resume");
    config.HasCancel = true;
    config.CancelName = Sl::GetValue("ToMenu");
    config.OnCancelAction = [] {
        Game::Clear();
        RunHost::Get().ToMenu();
    };
    // Restores the speed from before the pause, so a run paused during slow motion carries on in
    // slow motion.
    config.OnHideAction = [scale] { engine::Time::SetTimeScale(scale); };
    if (_request.IsOwnCustom()) {
        config.HasAdditional = true;
        config.AdditionalName = Sl::GetValue("Editor");
        config.OnAdditionalAction = [] { RunHost::Get().ToEditor(); };
    }
    MessageBox::Show(config);
}

// --- the shop ------------------------------------------------------------------------

void Game::OnPropPlaceholderClick(PropPlaceholder* placeholder) { _shop->OnPropPlaceholderClick(placeholder); }
void Game::WindowOnElementClick(WindowType type, ScrollElement* element) { _shop->WindowOnElementClick(type, element); }
void Game::SelectWindowElement(WindowType type, ScrollElement* element) { _shop->SelectWindowElement(type, element); }
bool Game::BuyWindowElement(WindowType type, ScrollElement* element) { return _shop->BuyWindowElement(type, element); }
bool Game::BuyManualMode() { return _shop->BuyManualMode(); }
void Game::ModeButtonClick() { _shop->ModeButtonClick(); }
void Game::ChangeManualMode() { _shop->ChangeManualMode(); }
void Game::EnterPropsMode() { _shop->EnterPropsMode(); }
bool Game::IsManualModeOpened() const { return _shop->IsManualModeOpened(); }
bool Game::IsPropsMode() const { return _shop->IsPropsMode(); }

// --- the tip -----------------------------------------------------------------------------

void Game::ShowTip() {
    engine::TextLabel* tip = _tipText.Get();
    if (!tip) return;
    GameObject* object = &tip->Owner();
    // Ends a fade left over from HideTip or an earlier ShowTip, so that two fades do not pull at
    // the same graphics.
    engine::Tweens::Kill(object);
    object->SetActive(true);
    // The label and the backing its object may carry fade together.
    for (engine::Graphic* graphic : object->GetComponents<engine::Graphic>()) {
        engine::Color color = graphic->Tint;
        // The label goes to full strength and the backing to its own, for example 0.6. A backing
        // found at 0 would otherwise stay invisible, so it is taken up to 1.
        const float alpha = graphic == tip ? 1.0f : (color.a > 0 ? color.a : 1.0f);
        color.a = 0;
        graphic->Tint = color;
        // Runs on real time, so the tip appears even when game time is slowed or stopped.
        engine::Tweens::Fade(graphic, alpha, 0.5f)
            .SetEase(engine::Ease::Linear)
            .SetDelay(RunHost::Get().FadeTime())
            .SetUpdate(engine::TweenUpdate::RealTime)
            .SetTarget(object);
    }
}

void Game::HideTip() {
    engine::TextLabel* tip = _tipText.Get();
    if (!tip) return;
    GameObject* object = &tip->Owner();
    engine::Tweens::Kill(object);
    for (engine::Graphic* graphic : object->GetComponents<engine::Graphic>()) {
        engine::Handle<engine::Graphic> handle(graphic);
        // The colour from before the fade is put back once the object is off, since ShowTip reads
        // the backing's alpha as the strength to fade up to.
        const engine::Color remembered = graphic->Tint;
        engine::Tweens::Fade(graphic, 0.0f, 0.25f)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(engine::TweenUpdate::RealTime)
            .SetTarget(object)
            .OnComplete([handle, remembered] {
                if (!handle) return;
                handle->Owner().SetActive(false);
                handle->Tint = remembered;
            });
    }
}

void Game::FreeCoinsClick() {
    // No offer during a flight; the button is also slid away at launch.
    if (IsDollSimulating()) return;
    // The answer may arrive when the run has already been left, so the callback holds a handle and
    // does nothing if the controller is gone.
    engine::Handle<Game> self(this);
    RunHost::Get().OfferFreeCoins(_freeCoinsWindow.Get(), [self] {
        Game* game = self.Get();
        if (!game) return;
        SlideToLeft(ObjectOf(game->_freeCoinsButton));
        // More coins can bring more shop items within reach, so the badges are counted again.
        game->RefreshBadges();
    });
}
