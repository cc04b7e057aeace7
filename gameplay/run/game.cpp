#include "gameplay/run/game.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "app/app.h"
#include "app/free_coins_window.h"
#include "app/loading.h"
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
#include "engine/ui/text_label.h"
#include "foundation/flingout/flingout_data.h"
#include "foundation/game_data/base_game_data.h"
#include "foundation/localization/sl.h"
#include "foundation/player/player_data.h"
#include "foundation/player/statistics_name.h"
#include "foundation/utilities/ks_utilites.h"
#include "gameplay/audio/music_manager.h"
#include "gameplay/camera/camera_follow.h"
#include "gameplay/doll/doll.h"
#include "gameplay/doll/doll_pose.h"
#include "gameplay/effects/particle_element.h"
#include "gameplay/effects/particles_manager.h"
#include "gameplay/level/level.h"
#include "gameplay/level/prop.h"
#include "gameplay/level/prop_placeholder.h"
#include "gameplay/run/end_screen.h"
#include "gameplay/run/goal_panel.h"
#include "gameplay/run/power_bar.h"
#include "gameplay/run/score_panel.h"
#include "gameplay/run/static_scenery.h"
#include "gameplay/vehicle/vehicle.h"
#include "replay/replay_manager.h"
#include "ui/dialogs/message_box.h"
#include "ui/widgets/dynamic_text.h"
#include "ui/widgets/indicator.h"
#include "ui/widgets/my_button.h"
#include "ui/widgets/picker_window.h"
#include "ui/widgets/scroll_element.h"

namespace {

using engine::GameObject;

GameObject* ObjectOf(engine::Component* component) { return component ? &component->Owner() : nullptr; }

template <class T>
GameObject* ObjectOf(const engine::Handle<T>& handle) {
    return ObjectOf(static_cast<engine::Component*>(handle.Get()));
}

void SetActive(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

void SlideFromBottom(GameObject* object, bool withDelay) {
    if (object) App::TweenFromBottom(object, withDelay);
}
void SlideFromRight(GameObject* object, bool withDelay) {
    if (object) App::TweenFromRight(object, withDelay);
}
void SlideFromLeft(GameObject* object, bool withDelay) {
    if (object) App::TweenFromLeft(object, withDelay);
}
void SlideToBottom(GameObject* object) {
    if (object && object->ActiveSelf()) App::TweenToBottom(object);
}
void SlideToRight(GameObject* object) {
    if (object && object->ActiveSelf()) App::TweenToRight(object);
}
void SlideToLeft(GameObject* object) {
    if (object && object->ActiveSelf()) App::TweenToLeft(object);
}

/// A copy of the template at `path` as a child of `parent`; null (logged) when the
/// resource is missing or cannot be built, so a bad choice never ends the run scene.
GameObject* MakeFromResource(const std::string& path, GameObject& parent) {
    std::shared_ptr<const engine::Template> tmpl;
    try {
        tmpl = engine::Assets::LoadTemplate(path);
    } catch (const std::exception& error) {
        engine::Log::Error("Game: cannot read '" + path + "': " + error.what());
        return nullptr;
    }
    if (!tmpl || tmpl->roots.empty()) {
        engine::Log::Error("Game: no template '" + path + "'");
        return nullptr;
    }
    try {
        GameObject* object = engine::Instantiate(*tmpl, &parent);
        if (!object) engine::Log::Error("Game: template '" + path + "' made nothing");
        return object;
    } catch (const std::exception& error) {
        engine::Log::Error("Game: cannot build '" + path + "': " + error.what());
        return nullptr;
    }
}

std::int32_t ClampedSum(std::int64_t a, std::int64_t b) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(a + b, 0, std::numeric_limits<std::int32_t>::max()));
}

/// Float counters of the doll (speed, seconds) as whole numbers for the statistics.
std::int32_t ToCounter(float value) {
    return KSUtilites::RoundToInt(std::isfinite(value) ? value : 0.0f, MidpointRounding::ToEven);
}

void SetMax(PlayerData& data, StatisticsName name, std::int32_t value) {
    if (value > data.GetStatistics(name)) data.SetStatistics(name, value);
}

StatisticsName* BodyRegionOf(const std::string& part) {
    static StatisticsName head = StatisticsName::BrokenHead, spine = StatisticsName::BrokenSpine,
                          arms = StatisticsName::BrokenArms, legs = StatisticsName::BrokenLegs;
    if (part == Doll::Head) return &head;
    if (part == Doll::Spine1 || part == Doll::Spine2 || part == Doll::Spine3) return &spine;
    if (part == Doll::ArmLU || part == Doll::ArmLL || part == Doll::ArmRU || part == Doll::ArmRL) return &arms;
    if (part == Doll::LegLU || part == Doll::LegLL || part == Doll::LegRU || part == Doll::LegRL ||
        part == Doll::FootL || part == Doll::FootR)
        return &legs;
    return nullptr;
}

}  // namespace

/// The listeners the controller attached, so it can take them off again.
struct Game::Wiring {
    struct ButtonListener {
        engine::Handle<MyButton> button;
        MyButton::ListenerId id;
        void (MyButton::*remove)(MyButton::ListenerId);
    };
    std::vector<ButtonListener> buttons;
    std::vector<engine::Subscription> dollEvents;
    engine::Subscription placeholderClick;
    engine::Subscription elementClick;

    void Add(const engine::Handle<MyButton>& button, MyButton::ListenerId (MyButton::*add)(MyButton::Action),
             void (MyButton::*remove)(MyButton::ListenerId), MyButton::Action action) {
        if (MyButton* b = button.Get()) buttons.push_back({button, (b->*add)(std::move(action)), remove});
    }
    void RemoveButtons() {
        for (auto& listener : buttons)
            if (MyButton* b = listener.button.Get()) (b->*listener.remove)(listener.id);
        buttons.clear();
    }
};

Game::Game() : _wiring(std::make_unique<Wiring>()) {}

Game::~Game() = default;

void Game::Clear() {
    _poseIndex = 0;
    _propNames.clear();
    _propNamesSet = false;
    _vehicleName.clear();
    _isManualMode = false;
}

ReplayManager* Game::GetReplayManager() const { return _replayManager.Get(); }
ScorePanel* Game::GetScorePanel() const { return _scorePanel.Get(); }
Vehicle* Game::GetVehicle() const { return _vehicle.Get(); }
void Game::SetVehicle(Vehicle* vehicle) { _vehicle = vehicle; }
void Game::SetGoal(std::optional<::Goal> goal) { _goal = std::move(goal); }
::Doll* Game::GetDoll() const { return _doll.Get(); }
::Level* Game::GetLevel() const { return _level.Get(); }

std::int32_t Game::Coins() const {
    if (DynamicText* counter = _coinsText.Get()) return counter->Value();
    auto cached = BaseGameData<PlayerData>::Cached();
    return cached ? cached->Coins() : 0;
}

void Game::ShowCoins(std::int32_t coins) {
    if (DynamicText* counter = _coinsText.Get()) counter->SetValue(coins);
}

void Game::SetCoins(std::int32_t coins) {
    coins = std::max<std::int32_t>(coins, 0);
    ShowCoins(coins);
    BaseGameData<PlayerData>::Save([coins](PlayerData& data) { data.SetCoins(coins); });
}

void Game::AddCoins(std::int32_t amount) {
    std::int32_t saved = 0;
    BaseGameData<PlayerData>::Save([amount, &saved](PlayerData& data) {
        data.SetCoins(ClampedSum(data.Coins(), amount));
        saved = data.Coins();
    });
    auto cached = BaseGameData<PlayerData>::Cached();
    ShowCoins(cached ? cached->Coins() : saved);
}

std::string Game::LevelName() const {
    if (::Level* level = _level.Get(); level && !level->Name.empty()) return level->Name;
    // A level template without its Level part still names the run's record.
    if (!App::CurrentLevelName.empty()) return App::CurrentLevelName;
    return App::Levels().Count() > 0 ? App::Levels().begin()->first : std::string();
}

engine::Colorable* Game::WhiteOverlay() const {
    GameObject* white = _white.Get();
    if (!white) return nullptr;
    // A world sprite or an interface image, whichever the scene gives it.
    if (auto* sprite = white->GetComponent<engine::SpriteRenderer>()) return sprite;
    return white->GetComponent<engine::Graphic>();
}

bool Game::IsVehicleActive() const {
    Vehicle* vehicle = _vehicle.Get();
    return vehicle && vehicle->Owner().ActiveInHierarchy();
}

bool Game::IsDollSimulating() const {
    ::Doll* doll = _doll.Get();
    return doll && doll->IsSimulating();
}

const std::vector<std::shared_ptr<DollPose>>& Game::CurrentPoses() const {
    if (IsVehicleActive()) return _vehicle->Poses();
    return _poses;
}

// --- creation and set-up ----------------------------------------------------------

void Game::OnCreate() {
    _instanse = this;
    _audio = Owner().GetComponent<engine::AudioSource>();
    App::Init();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    engine::Random::InitState(static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000));
    auto cached = BaseGameData<PlayerData>::Cached();
    _goalValue = cached ? cached->GoalValue() : 0.0f;
    try {
        _poses = DollPose::LoadFolder("Poses/NoVehicle/");
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Game: cannot read the poses on foot: ") + error.what(), this);
    }
    _goal.reset();
    if (!App::CustomLevel && cached) {
        const auto& goals = App::Goals();
        const std::int32_t index = cached->GoalIndex();
        if (index >= 0 && static_cast<size_t>(index) < goals.size()) _goal = goals[static_cast<size_t>(index)];
    }
    engine::Time::SetTimeScale(1);
    MusicManager::Init();
    MusicManager::StopMusic(false);
    if (_dollName.empty() && !(App::Dolls().Count() == 0)) _dollName = App::Dolls().begin()->first;
    _isManualModeOpened = cached && cached->GetItemBuyStatus("Manual Mode");
    SetActive(_manualModeLock.Get(), !_isManualModeOpened);
}

void Game::OnStart() { StartRoutine(SetUp()); }

void Game::OnDestroy() {
    _wiring->RemoveButtons();
    _wiring->dollEvents.clear();
    _wiring->placeholderClick.Remove();
    _wiring->elementClick.Remove();
}

engine::GameObject* Game::MakeDoll(const std::string& name) {
    GameObject* object = MakeFromResource("Dolls/" + name, Owner());
    if (!object && !(App::Dolls().Count() == 0) && App::Dolls().begin()->first != name) {
        engine::Log::Error("Game: doll '" + name + "' is not in the game; the first doll stands in", this);
        _dollName = App::Dolls().begin()->first;
        object = MakeFromResource("Dolls/" + _dollName, Owner());
    }
    return object;
}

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
    if (!level || index >= level->PropPlaceholders.size() || index >= _props.size()) return;
    PropPlaceholder* placeholder = level->PropPlaceholders[index].Get();
    if (!placeholder) return;
    GameObject* object = MakeFromResource("Props/" + name, Owner());
    if (!object) return;
    object->GetTransform().SetPosition(placeholder->GetTransform().Position());
    object->SetName("prop" + std::to_string(index));
    _props[index] = object->GetComponent<Prop>();
}

void Game::FitPropNames(size_t placeholders) {
    if (!_propNamesSet) {
        _propNames.assign(placeholders, std::string());
        _propNamesSet = true;
        return;
    }
    if (_propNames.size() == placeholders) return;
    // Chosen on another level (the menu reached from the editor skips Clear): keep the
    // choices that still have a placeholder, never index past the list.
    engine::Log::Warning("Game: " + std::to_string(_propNames.size()) + " prop choices for a level with " +
                             std::to_string(placeholders) + " places; fitted to the level",
                         this);
    _propNames.resize(placeholders);
}

engine::Routine Game::SetUp() {
    // Step 1.
    SetActive(_endCountText ? &_endCountText->Owner() : nullptr, false);
    SetActive(_white.Get(), false);
    SetActive(ObjectOf(_endScreen), false);
    SetActive(ObjectOf(_replayButton), false);
    SetActive(ObjectOf(_freeCoinsButton), false);

    ::Doll* doll = nullptr;
    for (GameObject* root : engine::World::Get().Roots())
        if ((doll = root->GetComponentInChildren<::Doll>())) break;
    if (!doll) {
        if (GameObject* object = MakeDoll(_dollName)) doll = object->GetComponentInChildren<::Doll>();
    } else {
        doll->GetTransform().SetParent(&GetTransform(), true);
    }
    if (!doll) engine::Log::Error("Game: no doll to launch", this);
    UseDoll(doll);

    ::Level* level = nullptr;
    if (App::CustomLevel) {
        level = LoadCustomLevel();
        SetActive(_backGenerator.Get(), true);
    } else {
        for (GameObject* root : engine::World::Get().Roots())
            if ((level = root->GetComponentInChildren<::Level>())) break;
        if (!level) {
            std::string name = App::CurrentLevelName;
            if (name.empty() && !(App::Levels().Count() == 0)) name = App::Levels().begin()->first;
            GameObject* object = MakeFromResource("Levels/" + name, Owner());
            if (!object && !(App::Levels().Count() == 0) && App::Levels().begin()->first != name) {
                engine::Log::Error("Game: level '" + name + "' is not in the game; the first level stands in", this);
                object = MakeFromResource("Levels/" + App::Levels().begin()->first, Owner());
            }
            if (object) level = object->GetComponentInChildren<::Level>();
        }
        if (level) level->SetPropPlaceholdersVisibility(false);
    }
    _level = level;
    if (level && level->Owner().Parent() != &Owner()) level->GetTransform().SetParent(&GetTransform(), true);

    CameraFollow* camera = _cameraFollow.Get();
    App::SetLevelColors(camera ? camera->GetCamera() : nullptr, level ? &level->Owner() : nullptr);
    // Coloured now and never again during the run: the still scenery can be merged.
    if (level) BatchStaticScenery(level->Owner(), &Owner());
    if (engine::Colorable* white = WhiteOverlay()) {
        const auto& colors = App::BackGroundColors();
        const DeviceData* device = App::GetDeviceData();
        const size_t index =
            device ? static_cast<size_t>(std::clamp(device->BackGroundColor.Value(), 0, App::COLORS_COUNT - 1)) : 0;
        white->SetColor({colors[index].r, colors[index].g, colors[index].b, white->GetColor().a});
    }

    const size_t placeholders = level ? level->PropPlaceholders.size() : 0;
    FitPropNames(placeholders);
    _props.assign(placeholders, nullptr);
    for (size_t i = 0; i < _propNames.size(); ++i)
        if (!_propNames[i].empty()) PlaceProp(i, _propNames[i]);
    if (placeholders == 0) {
        if (MyButton* props = _propsButton.Get()) {
            props->SetIsEnabled(false);
            props->GetTransform().Translate({0, -500, 0}, true);
        }
    }

    if (_vehicleName == "None") _vehicleName.clear();
    if (!_vehicleName.empty()) {
        GameObject* object = MakeFromResource("Vehicles/" + _vehicleName, Owner());
        _vehicle = object ? object->GetComponentInChildren<Vehicle>() : nullptr;
        if (!_vehicle) {
            engine::Log::Error("Game: vehicle '" + _vehicleName + "' is not in the game; the run goes on foot", this);
            _vehicleName.clear();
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
        if (App::CustomLevel) {
            score->SetIsBestScoreVisible(false);
        } else {
            auto cached = BaseGameData<PlayerData>::Cached();
            score->SetBestScore(cached ? cached->GetLevelRecord(LevelName()) : 0);
        }
    }
    if (!_window) {
        for (GameObject* root : engine::World::Get().Roots())
            if ((_window = root->GetComponentInChildren<Window>(true))) break;
        if (!_window) _window = Window::Create();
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
    if (engine::VideoAds::IsReady("rewardedVideo")) SlideFromLeft(ObjectOf(_freeCoinsButton), true);
    ShowTip();
    auto cached = BaseGameData<PlayerData>::Cached();
    if (DynamicText* counter = _coinsText.Get()) counter->Clear(cached ? cached->Coins() : 0);
    RefreshBadges();
    if (!App::CustomLevel)
        if (GoalPanel* banner = _goalPanel.Get()) banner->ShowAndHide(Loading::FadeTime(), 2, GetGoal());
    if (LaunchWhenReady) {
        const float power = *LaunchWhenReady;
        LaunchWhenReady.reset();
        engine::Log::Info("Game: scripted launch with power " + std::to_string(power), this);
        HideTip();
        StartSimulation(power);
    }
}

::Level* Game::LoadCustomLevel() {
    if (!CustomLevelLoader) {
        engine::Log::Error("Game: custom levels cannot be loaded in this build", this);
        return nullptr;
    }
    try {
        return CustomLevelLoader(*App::CustomLevel, _floor.Get());
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Game: cannot build the custom level: ") + error.what(), this);
        return nullptr;
    }
}

void Game::RefreshBadges() {
    if (Indicator* badge = _newVehiclesIndicator.Get()) badge->SetValue(App::GetAvailableVehiclesCount());
    if (Indicator* badge = _newPropsIndicator.Get()) badge->SetValue(App::GetAvailablePropsCount());
    if (Indicator* badge = _newCharsIndicator.Get()) badge->SetValue(App::GetAvailableDollsCount());
}

void Game::WireHandlers() {
    Wiring& w = *_wiring;
    w.RemoveButtons();
    w.Add(_playButton, &MyButton::AddOnClickListener, &MyButton::RemoveOnClickListeners, [this] { PlayButtonClick(); });
    w.Add(_playButton, &MyButton::AddOnDownListener, &MyButton::RemoveOnDownListeners, [this] { PlayButtonDown(); });
    w.Add(_playButton, &MyButton::AddOnEnterListener, &MyButton::RemoveOnEnterListeners, [this] { PlayButtonEnter(); });
    w.Add(_playButton, &MyButton::AddOnExitListener, &MyButton::RemoveOnExitListeners, [this] { PlayButtonExit(); });
    w.Add(_ejectButton, &MyButton::AddOnDownListener, &MyButton::RemoveOnDownListeners, [this] {
        if (::Doll* doll = _doll.Get()) doll->Eject();
    });
    w.Add(_prevButton, &MyButton::AddOnClickListener, &MyButton::RemoveOnClickListeners, [this] { PrevPose(); });
    w.Add(_nextButton, &MyButton::AddOnClickListener, &MyButton::RemoveOnClickListeners, [this] { NextPose(); });
    w.Add(_propsButton, &MyButton::AddOnClickListener, &MyButton::RemoveOnClickListeners, [this] { EnterPropsMode(); });
    w.Add(_vehicleButton, &MyButton::AddOnClickListener, &MyButton::RemoveOnClickListeners,
          [this] { OpenPicker(WindowType::Vehicles, ObjectOf(_vehicleButton)); });
    w.Add(_charButton, &MyButton::AddOnClickListener, &MyButton::RemoveOnClickListeners,
          [this] { OpenPicker(WindowType::Doll, ObjectOf(_charButton)); });
    w.Add(_freeCoinsButton, &MyButton::AddOnClickListener, &MyButton::RemoveOnClickListeners, [this] { FreeCoinsClick(); });
    w.Add(_pauseButton, &MyButton::AddOnClickListener, &MyButton::RemoveOnClickListeners, [this] { PauseClick(); });
    w.Add(_replayButton, &MyButton::AddOnClickListener, &MyButton::RemoveOnClickListeners, [] { Loading::Load("Replay"); });
    w.Add(_changeModeButton, &MyButton::AddOnClickListener, &MyButton::RemoveOnClickListeners, [this] { ModeButtonClick(); });
    w.Add(_accelerateButton, &MyButton::AddOnDownListener, &MyButton::RemoveOnDownListeners, [this] { AccelerateDown(); });
    w.Add(_accelerateButton, &MyButton::AddOnUpListener, &MyButton::RemoveOnUpListeners, [this] { SetThrottle(0); });
    w.Add(_stopButton, &MyButton::AddOnDownListener, &MyButton::RemoveOnDownListeners, [this] { SetThrottle(-1); });
    w.Add(_stopButton, &MyButton::AddOnUpListener, &MyButton::RemoveOnUpListeners, [this] { SetThrottle(0); });
    if (::Level* level = _level.Get())
        w.placeholderClick = level->PropPlaceholderClick.Add([this](PropPlaceholder* p) { OnPropPlaceholderClick(p); });
    if (Window* window = _window.Get())
        w.elementClick = window->ElementClick.Add([this](WindowType type, ScrollElement* e) { WindowOnElementClick(type, e); });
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
    if (_poseIndex < 0 || static_cast<size_t>(_poseIndex) >= poses.size()) _poseIndex = 0;
    if (doll && poses[static_cast<size_t>(_poseIndex)]) poses[static_cast<size_t>(_poseIndex)]->Set(*doll);
}

void Game::ApplyPoseAgain() {
    --_poseIndex;
    NextPose();
}

void Game::NextPose() {
    if (IsDollSimulating()) return;
    const auto count = static_cast<std::int64_t>(CurrentPoses().size());
    std::int64_t index = static_cast<std::int64_t>(_poseIndex) + 1;
    if (index > count - 1) index = 0;
    _poseIndex = static_cast<std::int32_t>(index);
    ApplyPose();
}

void Game::PrevPose() {
    if (IsDollSimulating()) return;
    const auto count = static_cast<std::int64_t>(CurrentPoses().size());
    std::int64_t index = static_cast<std::int64_t>(_poseIndex) - 1;
    if (index < 0) index = count - 1;
    _poseIndex = static_cast<std::int32_t>(std::max<std::int64_t>(index, 0));
    ApplyPose();
}

// --- play button and launch --------------------------------------------------------

void Game::StartPowerSwing() {
    PowerBar* bar = _powerBar.Get();
    if (!bar) return;
    engine::Handle<PowerBar> handle(bar);
    engine::Tweens::To<float>([handle] { return handle ? handle->Value() : 0.0f; },
                              [handle](float v) {
                                  if (handle) handle->SetValue(v);
                              },
                              1.0f, 0.5f)
        .SetEase(engine::Ease::InQuad)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetTarget(&bar->Owner());
}

void Game::StopPowerSwing() {
    if (PowerBar* bar = _powerBar.Get()) engine::Tweens::Kill(&bar->Owner());
}

bool Game::IsPowerSwinging() const {
    PowerBar* bar = _powerBar.Get();
    return bar && engine::Tweens::IsTweening(&bar->Owner());
}

void Game::PlayButtonDown() {
    if (_propsMode || IsDollSimulating()) return;
    HideTip();
    StartPowerSwing();
}

void Game::PlayButtonEnter() {
    if (_propsMode || !engine::Host::CurrentInput().PointerHeld() || IsDollSimulating() || IsPowerSwinging()) return;
    StartPowerSwing();
    HideTip();
}

void Game::PlayButtonExit() {
    if (_propsMode || IsDollSimulating()) return;
    StopPowerSwing();
    if (PowerBar* bar = _powerBar.Get()) bar->SetValue(0);
}

void Game::PlayButtonClick() {
    if (_propsMode) {
        LeavePropsMode();
        return;
    }
    if (IsDollSimulating()) {
        for (GameObject* button : {ObjectOf(_prevButton), ObjectOf(_nextButton), ObjectOf(_charButton),
                                   ObjectOf(_vehicleButton), ObjectOf(_propsButton)})
            if (button) engine::Tweens::Kill(button);
        engine::Time::SetTimeScale(1);
        Loading::Load("Game");
        return;
    }
    StopPowerSwing();
    PowerBar* bar = _powerBar.Get();
    StartSimulation(bar ? bar->Value() : 0.0f);
}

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

void Game::StartSimulation(float powerRange) {
    ::Doll* doll = _doll.Get();
    if (!doll || doll->IsSimulating()) return;
    if (!std::isfinite(powerRange)) powerRange = 0;
    powerRange = std::clamp(powerRange, 0.0f, 1.0f);
    for (GameObject* root : engine::World::Get().Roots())
        for (engine::Rigidbody* body : root->GetComponentsInChildren<engine::Rigidbody>(true)) body->SetMaxAngularVelocity(500);
    if (MyButton* play = _playButton.Get()) play->SetText(Sl::GetValue("RESET"));
    if (ReplayManager* recorder = _replayManager.Get()) recorder->StartRecord(App::CustomLevel, 15, 0);
    const bool withVehicle = IsVehicleActive();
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

void Game::DollOnBreakHolders() {
    SlideToLeft(ObjectOf(_ejectButton));
    if (!_isManualMode) return;
    SlideToBottom(ObjectOf(_stopButton));
    SlideToBottom(ObjectOf(_accelerateButton));
    SetThrottle(0);
    SlideFromRight(ObjectOf(_playButton), true);
}

void Game::DollOnMoveStart() {
    if (_completed) return;
    if (_countdown) StopRoutine(_countdown);
    _countdown = {};
    if (engine::TextLabel* text = _endCountText.Get())
        if (text->Owner().ActiveSelf()) text->Owner().SetActive(false);
}

void Game::DollOnMoveEnd() {
    if (_completed) return;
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
    object.GetTransform().SetLocalScale(glm::vec3(0.0f));
    engine::Tweens::Scale(&object, 1.0f, 0.35f).SetEase(engine::Ease::OutBack).SetTarget(&object);
}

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
    _completed = true;
    ScorePanel* score = _scorePanel.Get();
    ::Doll* doll = _doll.Get();
    if (score) score->SetIsDisabled(true);
    if (doll) doll->IsUseSlowMo = false;
    if (!_goal) return;
    if (_goal->Type() == GoalType::ScoreAlive && doll && doll->IsAlive() && score)
        _goalValue += static_cast<float>(score->Score());
    if (_goal->Type() == GoalType::Meters && doll && std::isfinite(doll->TotalMeters())) _goalValue += doll->TotalMeters();
    // Saved with the results of the run on a built-in level; a custom level has no goal.
}

void Game::ShowFinalText() {
    ScorePanel* score = _scorePanel.Get();
    ::Doll* doll = _doll.Get();
    ::Level* level = _level.Get();
    const bool custom = App::CustomLevel != nullptr;
    const std::string levelName = LevelName();
    const std::int32_t best = score ? score->BestScore() : 0;
    const std::int32_t runScore = score ? score->Score() : 0;

    bool newRecord = false;
    if (engine::TextLabel* text = _endCountText.Get()) {
        text->FontSize = KSUtilites::RoundToInt(static_cast<float>(text->FontSize) * 0.45f, MidpointRounding::ToEven);
        GameObject& object = text->Owner();
        object.GetTransform().SetLocalScale(glm::vec3(0.0f));
        auto cached = BaseGameData<PlayerData>::Cached();
        newRecord = !custom && cached && cached->GetLevelRecord(levelName) < best;
        text->Text = Sl::GetValue(newRecord ? "LEVEL RECORD" : "FLINGOUT COMPLETED");
        engine::Tweens::LocalMove(&object, {0, 150, 0}, 0.5f).SetRelative().SetEase(engine::Ease::OutBack).SetTarget(&object);
        engine::Tweens::Scale(&object, 1.0f, 0.5f).SetEase(engine::Ease::OutBack).SetTarget(&object);
    } else {
        auto cached = BaseGameData<PlayerData>::Cached();
        newRecord = !custom && cached && cached->GetLevelRecord(levelName) < best;
    }
    if (newRecord) StartRoutine(FireWorks());

    if (GameObject* white = _white.Get()) {
        white->SetActive(true);
        if (engine::Colorable* overlay = WhiteOverlay()) {
            engine::Color color = overlay->GetColor();
            const float alpha = color.a;
            color.a = 0;
            overlay->SetColor(color);
            if (auto* fadeable = dynamic_cast<engine::Fadeable*>(overlay))
                engine::Tweens::Fade(fadeable, alpha, 0.5f).SetEase(engine::Ease::Linear).SetTarget(white);
        }
    }
    for (GameObject* object : {ObjectOf(_playButton), ObjectOf(_powerBar)}) {
        if (!object) continue;
        engine::Tweens::Kill(object);
        engine::Tweens::LocalMove(object, {500, 0, 0}, 0.5f)
            .SetRelative()
            .SetEase(engine::Ease::OutBack)
            .SetTarget(object)
            .OnComplete([object] { object->SetActive(false); });
    }

    std::int32_t coins = 0;
    if (EndScreen* end = _endScreen.Get()) {
        const std::map<ScoreType, std::int32_t> scores = score ? score->Scores() : std::map<ScoreType, std::int32_t>{};
        if (custom) {
            end->Show(doll, _vehicle.Get(), scores, nullptr, false, nullptr, true);
        } else {
            const bool completed = _goal && GoalCompletedWith(_goalValue);
            std::optional<::Goal> next;
            auto cached = BaseGameData<PlayerData>::Cached();
            const auto& goals = App::Goals();
            if (completed && cached && cached->GoalIndex() >= 0 &&
                static_cast<size_t>(cached->GoalIndex()) + 1 < goals.size())
                next = goals[static_cast<size_t>(cached->GoalIndex()) + 1];
            coins = end->Show(doll, _vehicle.Get(), scores, GetGoal(), completed, next ? &*next : nullptr, false);
        }
    } else if (!custom) {
        coins = EndScreen::CoinsForScore(runScore);
    }
    if (!custom) SaveResults(coins, newRecord ? std::optional<std::int32_t>(best) : std::nullopt, levelName);

    SlideToLeft(ObjectOf(_pauseButton));
    SlideToLeft(ObjectOf(_ejectButton));
    if (ReplayManager* recorder = _replayManager.Get()) App::Replay = recorder->StopRecord();
    auto data = std::make_shared<FlingoutData>(doll ? doll->Name() : _dollName, custom ? "Custom" + App::CustomLevel->Name.value_or("") : levelName,
                                               _poseIndex, _vehicleName, _propNames, runScore);
    if (level && !level->Spawners.empty()) data->SetSpawnedIds(::Level::SpawnIds);
    App::ReplayData = data;
    if (_isManualMode) {
        SlideToBottom(ObjectOf(_accelerateButton));
        SlideToBottom(ObjectOf(_stopButton));
    }
}

bool Game::GoalCompletedWith(float goalValue) const {
    if (!_goal) return false;
    // The goal reads the cached record's progress, so the run's progress is judged the
    // same way before it is written with the results.
    const std::int32_t progress = KSUtilites::RoundToInt(std::isfinite(goalValue) ? goalValue : 0.0f, MidpointRounding::ToEven);
    return progress >= _goal->Amount();
}

void Game::SaveResults(std::int32_t coins, std::optional<std::int32_t> record, const std::string& levelName) {
    ScorePanel* score = _scorePanel.Get();
    ::Doll* doll = _doll.Get();
    Vehicle* vehicle = _vehicle.Get();
    const bool hasGoal = _goal.has_value();
    const bool completed = hasGoal && GoalCompletedWith(_goalValue);
    const bool inOneRun = hasGoal && _goal->InOneFlingout();
    // Progress is raised by many sources in floats; a broken one must not store NaN.
    const float goalValue = std::isfinite(_goalValue) ? _goalValue : 0.0f;
    const std::int32_t runScore = score ? score->Score() : 0;

    // One write: the goal progress, the record, the coins and the statistics of the run,
    // so a crash can never keep some of them and lose the others.
    BaseGameData<PlayerData>::Save([&](PlayerData& data) {
        if (hasGoal) data.SetGoalValue(goalValue);
        if (record) data.SetAndSaveLevelRecord(levelName, *record);
        data.SetCoins(ClampedSum(data.Coins(), coins));
        if (completed) data.SetGoalIndex(ClampedSum(data.GoalIndex(), 1));
        if (completed || !hasGoal || inOneRun) data.SetGoalValue(0);
        data.AddStatistics(StatisticsName::StartsCount, 1);
        SetMax(data, StatisticsName::BestScore, runScore);
        if (doll) {
            const std::int32_t bones = doll->TotalBoneBreaksCount();
            data.AddStatistics(StatisticsName::BrokenBones, bones);
            SetMax(data, StatisticsName::MaxBrokenBones, bones);
            for (const auto& [part, count] : doll->BrokenBones())
                if (StatisticsName* region = BodyRegionOf(part)) data.AddStatistics(*region, count);
            if (vehicle) data.AddStatistics(StatisticsName::BrokenVehicleParts, vehicle->GetBrokenPartsCount());
            const std::int32_t flips = doll->TotalFlipCount();
            data.AddStatistics(StatisticsName::FlipsCount, flips);
            SetMax(data, StatisticsName::MaxFlipsCount, flips);
            SetMax(data, StatisticsName::MaxSpeed, doll->MaxSpeed());
            const std::int32_t air = ToCounter(doll->TotalAirTime());
            data.AddStatistics(StatisticsName::AirTime, air);
            SetMax(data, StatisticsName::MaxAirTime, air);
            data.AddStatistics(StatisticsName::TotalDismemberments, static_cast<std::int32_t>(doll->TearedParts().size()));
        } else if (vehicle) {
            data.AddStatistics(StatisticsName::BrokenVehicleParts, vehicle->GetBrokenPartsCount());
        }
    });
    auto cached = BaseGameData<PlayerData>::Cached();
    if (cached) ShowCoins(cached->Coins());
}

engine::Routine Game::FireWorks() {
    ParticleElement* effect = ParticlesManager::Get("FireWorks");
    if (!effect) co_return;
    engine::Handle<ParticleElement> fireworks(effect);
    const std::shared_ptr<engine::AudioClip> sound = _fireworksSound;
    for (;;) {
        if (!fireworks) co_return;
        const float r = engine::Random::Range(-1.0f, 1.0f);
        glm::vec3 origin(0.0f);
        if (CameraFollow* camera = _cameraFollow.Get()) origin = camera->GetTransform().Position();
        const glm::vec3 position = origin + glm::vec3(10 * r, engine::Random::Range(-7.0f, 7.0f), 20);
        const float v = engine::Random::Range(0.5f, 1.0f);
        const int n = engine::Random::Range(1, 4);
        const DeviceData* device = App::GetDeviceData();
        if (device && device->Sound.Value() && sound)
            if (engine::AudioSource* audio = _audio.Get()) {
                // The mixer has no stereo pan; the burst's side shows in its position only.
                audio->SetPitch(1.0f - 0.75f * (v - 0.5f));
                audio->PlayOneShot(sound, v);
            }
        for (int i = 0; i < n; ++i) fireworks->Emit(position, 0, v + engine::Random::Range(-0.25f, 0.25f));
        co_await engine::WaitSeconds(engine::Random::Range(0.5f, 1.5f));
    }
}

// --- pause ---------------------------------------------------------------------------

void Game::PauseClick() {
    const float scale = engine::Time::TimeScale();
    if (scale != 1.0f && scale != 0.2f) return;
    engine::Time::SetTimeScale(0);
    MessageBoxConfig config;
    config.SetText(Sl::GetValue("PauseDialog"));
    config.OkName = Sl::GetValue("Resume");
    config.HasCancel = true;
    config.CancelName = Sl::GetValue("ToMenu");
    config.OnCancelAction = [] {
        Game::Clear();
        Loading::Load("Menu");
    };
    config.OnHideAction = [scale] { engine::Time::SetTimeScale(scale); };
    if (App::CustomLevel && !App::IsOnlineLevel) {
        config.HasAdditional = true;
        config.AdditionalName = Sl::GetValue("Editor");
        config.OnAdditionalAction = [] { Loading::Load("LevelEditor"); };
    }
    MessageBox::Show(config);
}

// --- choices before the launch ---------------------------------------------------------

void Game::OpenPicker(WindowType type, GameObject* at) {
    if (IsDollSimulating()) return;
    Window* window = _window.Get();
    if (!window || !at) return;
    window->Show(type, glm::vec2(at->GetTransform().Position()));
}

void Game::OnPropPlaceholderClick(PropPlaceholder* propPlaceholder) {
    Window* window = _window.Get();
    if (!propPlaceholder || !window || window->IsVisible() || IsDollSimulating()) return;
    _propPlaceholder = propPlaceholder;
    glm::vec2 at(propPlaceholder->GetTransform().Position());
    CameraFollow* follow = _cameraFollow.Get();
    engine::Camera* camera = follow ? follow->GetCamera() : nullptr;
    if (camera) {
        // The picker opens at the placeholder's point on the screen, in the canvas's world space.
        const glm::vec2 pixel = camera->WorldToScreen(propPlaceholder->GetTransform().Position());
        if (auto* canvas = window->Owner().GetComponentInParent<engine::Canvas>(true))
            at = glm::vec2(canvas->ScreenToWorld(pixel));
    }
    window->Show(WindowType::Props, at);
}

void Game::WindowOnElementClick(WindowType windowType, ScrollElement* element) {
    if (!element) return;
    if (!element->IsLocked()) {
        SelectWindowElement(windowType, element);
        return;
    }
    if (element->Price() > Coins()) return;
    engine::Handle<ScrollElement> handle(element);
    MessageBoxConfig config;
    config.SetText(KSUtilites::ToFormat(Sl::GetValue("BuyDialog"), element->Text()));
    config.SetCancel();
    // The message box outlives the run scene: the answer finds the controller by handle.
    engine::Handle<Game> self(this);
    config.SetOk([self, windowType, handle] {
        Game* game = self.Get();
        ScrollElement* e = handle.Get();
        if (game && e) game->BuyWindowElement(windowType, e);
    });
    MessageBox::Show(config);
}

bool Game::BuyWindowElement(WindowType windowType, ScrollElement* element) {
    if (!element) return false;
    const std::string name = element->Name();
    const std::int32_t price = std::max(element->Price(), 0);
    bool bought = false;
    // The coins and the item in one write: a crash between two writes could take the
    // coins without granting the item.
    BaseGameData<PlayerData>::Save([&](PlayerData& data) {
        if (data.GetItemBuyStatus(name) || data.Coins() < price) return;
        data.SetCoins(data.Coins() - price);
        data.BuyItem(name);
        bought = true;
    });
    auto cached = BaseGameData<PlayerData>::Cached();
    if (!cached || !cached->GetItemBuyStatus(name)) {
        engine::Log::Warning("Game: '" + name + "' was not bought", this);
        return false;
    }
    ShowCoins(cached->Coins());
    element->SetIsLocked(false);
    RefreshBadges();
    SelectWindowElement(windowType, element);
    return bought;
}

void Game::SelectWindowElement(WindowType windowType, ScrollElement* element) {
    if (element) {
        const std::string& name = element->Name();
        switch (windowType) {
            case WindowType::Doll: SelectDoll(name); break;
            case WindowType::Vehicles: SelectVehicle(name); break;
            case WindowType::Props: SelectProp(name); break;
        }
    }
    if (Window* window = _window.Get()) window->Hide();
}

void Game::SelectDoll(const std::string& name) {
    if (name == _dollName && _doll) return;
    GameObject* object = MakeFromResource("Dolls/" + name, Owner());
    ::Doll* doll = object ? object->GetComponentInChildren<::Doll>() : nullptr;
    if (!doll) {
        engine::Log::Error("Game: doll '" + name + "' cannot be made; the present doll stays", this);
        if (object) engine::World::Destroy(object);
        return;
    }
    if (::Doll* old = _doll.Get()) engine::World::Destroy(&old->Owner());
    _dollName = name;
    UseDoll(doll);
    ApplyPoseAgain();
}

void Game::SelectVehicle(const std::string& name) {
    const std::string wanted = name == "None" ? std::string() : name;
    if (wanted == _vehicleName) return;
    Vehicle* made = nullptr;
    GameObject* object = nullptr;
    if (!wanted.empty()) {
        object = MakeFromResource("Vehicles/" + wanted, Owner());
        made = object ? object->GetComponentInChildren<Vehicle>() : nullptr;
        if (!made) {
            engine::Log::Error("Game: vehicle '" + wanted + "' cannot be made; the present choice stays", this);
            if (object) engine::World::Destroy(object);
            return;
        }
    }
    if (Vehicle* old = _vehicle.Get()) {
        engine::World::Destroy(&old->Owner());
        // Destruction waits for the end of the frame; the pose list must not.
        old->Owner().SetActive(false);
    }
    _vehicleName = wanted;
    _vehicle = made;
    if (!made && _isManualMode) ChangeManualMode();
    SetActive(ObjectOf(_changeModeButton), made != nullptr);
    _poseIndex = -1;
    NextPose();
}

void Game::SelectProp(const std::string& name) {
    PropPlaceholder* placeholder = _propPlaceholder.Get();
    if (!placeholder) return;
    const int k = placeholder->Index();
    if (k < 0 || static_cast<size_t>(k) >= _propNames.size() || static_cast<size_t>(k) >= _props.size()) {
        engine::Log::Warning("Game: prop place " + std::to_string(k) + " is not on this level", this);
        return;
    }
    const size_t index = static_cast<size_t>(k);
    if (name == _propNames[index]) return;
    if (Prop* old = _props[index].Get()) engine::World::Destroy(&old->Owner());
    _props[index] = nullptr;
    _propNames[index] = name;
    PlaceProp(index, name);
}

void Game::EnterPropsMode() {
    if (_propsMode || IsDollSimulating()) return;
    ::Level* level = _level.Get();
    _propsMode = true;
    if (MyButton* play = _playButton.Get()) play->SetIsEnabled(false);
    if (level) level->SetPropPlaceholdersVisibility(true);
    if (CameraFollow* follow = _cameraFollow.Get()) {
        follow->SetIsFollowTarget(false);
        GameObject* camera = &follow->Owner();
        const glm::vec2 place = level ? level->CameraPropsPosition() : glm::vec2(camera->GetTransform().Position());
        engine::Handle<MyButton> play = _playButton;
        engine::Tweens::Move(camera, {place.x, place.y, camera->GetTransform().Position().z}, 0.75f)
            .SetEase(engine::Ease::OutExpo)
            .SetTarget(camera)
            .OnComplete([play] {
                if (play) play->SetIsEnabled(true);
            });
        engine::Handle<CameraFollow> handle(follow);
        engine::Tweens::To<float>([handle] { return handle ? handle->OrthoSize() : 0.0f; },
                                  [handle](float v) {
                                      if (handle) handle->SetOrthoSize(v);
                                  },
                                  level ? level->CameraPropsOrtho() : follow->OrthoSize(), 0.75f)
            .SetEase(engine::Ease::OutExpo)
            .SetTarget(camera);
    } else if (MyButton* play = _playButton.Get()) {
        play->SetIsEnabled(true);
    }
    for (GameObject* button : {ObjectOf(_prevButton), ObjectOf(_nextButton), ObjectOf(_charButton), ObjectOf(_propsButton),
                               ObjectOf(_vehicleButton)})
        SlideToBottom(button);
    SlideFromBottom(_propsTitle.Get(), false);
    if (MyButton* play = _playButton.Get()) play->SetText(Sl::GetValue("DONE"));
    if (_vehicle) {
        SlideToBottom(ObjectOf(_changeModeButton));
        if (_isManualMode) {
            SlideFromRight(ObjectOf(_playButton), true);
            SlideToBottom(ObjectOf(_accelerateButton));
            SlideToBottom(ObjectOf(_stopButton));
        } else {
            HideTip();
        }
    } else {
        HideTip();
    }
}

void Game::LeavePropsMode() {
    _propsMode = false;
    if (::Level* level = _level.Get()) level->SetPropPlaceholdersVisibility(false);
    if (CameraFollow* follow = _cameraFollow.Get()) follow->SetIsFollowTarget(true);
    for (GameObject* button : {ObjectOf(_prevButton), ObjectOf(_nextButton), ObjectOf(_charButton), ObjectOf(_propsButton),
                               ObjectOf(_vehicleButton)})
        SlideFromBottom(button, false);
    SlideToBottom(_propsTitle.Get());
    if (MyButton* play = _playButton.Get()) play->SetText(Sl::GetValue("START"));
    if (_vehicle) {
        SlideFromBottom(ObjectOf(_changeModeButton), true);
        if (_isManualMode) {
            SlideToRight(ObjectOf(_playButton));
            SlideFromBottom(ObjectOf(_accelerateButton), true);
            SlideFromBottom(ObjectOf(_stopButton), true);
        }
    }
}

void Game::ModeButtonClick() {
    if (_isManualModeOpened) {
        ChangeManualMode();
        return;
    }
    auto cached = BaseGameData<PlayerData>::Cached();
    const std::int32_t coins = cached ? cached->Coins() : 0;
    const std::string price = "<color=#CCAA00>" + std::to_string(App::MANUAL_MODE_PRICE) + "</color>";
    if (coins >= App::MANUAL_MODE_PRICE) {
        MessageBoxConfig config;
        config.SetText(KSUtilites::ToFormat(Sl::GetValue("BuyManualDialog"), price));
        config.SetCancel();
        engine::Handle<Game> self(this);
        config.SetOk([self] {
            if (Game* game = self.Get()) game->BuyManualMode();
        });
        MessageBox::Show(config);
    } else {
        MessageBox::Show(KSUtilites::ToFormat(Sl::GetValue("NotEnoughMoneyForManual"), price), false, nullptr);
    }
}

bool Game::BuyManualMode() {
    BaseGameData<PlayerData>::Save([](PlayerData& data) {
        if (data.GetItemBuyStatus("Manual Mode") || data.Coins() < App::MANUAL_MODE_PRICE) return;
        data.SetCoins(data.Coins() - App::MANUAL_MODE_PRICE);
        data.BuyItem("Manual Mode");
    });
    auto cached = BaseGameData<PlayerData>::Cached();
    if (!cached || !cached->GetItemBuyStatus("Manual Mode")) return false;
    ShowCoins(cached->Coins());
    _isManualModeOpened = true;
    SetActive(_manualModeLock.Get(), false);
    return true;
}

void Game::ChangeManualMode() {
    _isManualMode = !_isManualMode;
    if (MyButton* mode = _changeModeButton.Get()) {
        GameObject* object = &mode->Owner();
        mode->SetIsEnabled(false);
        engine::Handle<MyButton> handle(mode);
        engine::Tweens::Scale(object, 0.0f, 0.25f)
            .SetUpdate(engine::TweenUpdate::RealTime)
            .SetTarget(object)
            .OnComplete([self = engine::Handle<Game>(this), handle, object] {
                if (Game* game = self.Get()) {
                    SetActive(game->_autoModeImage.Get(), _isManualMode);
                    SetActive(game->_manualModeImage.Get(), !_isManualMode);
                }
                engine::Tweens::Scale(object, 1.0f, 0.5f)
                    .SetEase(engine::Ease::OutBack)
                    .SetUpdate(engine::TweenUpdate::RealTime)
                    .SetTarget(object)
                    .OnComplete([handle] {
                        if (handle) handle->SetIsEnabled(true);
                    });
            });
    } else {
        SetActive(_autoModeImage.Get(), _isManualMode);
        SetActive(_manualModeImage.Get(), !_isManualMode);
    }
    if (_isManualMode) {
        HideTip();
        SlideToRight(ObjectOf(_playButton));
        SlideFromBottom(ObjectOf(_stopButton), true);
        SlideFromBottom(ObjectOf(_accelerateButton), true);
    } else {
        ShowTip();
        SlideFromRight(ObjectOf(_playButton), true);
        SlideToBottom(ObjectOf(_accelerateButton));
        SlideToBottom(ObjectOf(_stopButton));
    }
}

void Game::ShowTip() {
    engine::TextLabel* tip = _tipText.Get();
    if (!tip) return;
    GameObject* object = &tip->Owner();
    engine::Tweens::Kill(object);
    object->SetActive(true);
    // The label and the backing its object may carry fade together.
    for (engine::Graphic* graphic : object->GetComponents<engine::Graphic>()) {
        engine::Color color = graphic->Tint;
        const float alpha = graphic == tip ? 1.0f : (color.a > 0 ? color.a : 1.0f);
        color.a = 0;
        graphic->Tint = color;
        engine::Tweens::Fade(graphic, alpha, 0.5f)
            .SetEase(engine::Ease::Linear)
            .SetDelay(Loading::FadeTime())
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
    if (IsDollSimulating()) return;
    FreeCoinsWindow* window = _freeCoinsWindow.Get();
    if (!window) return;
    engine::Handle<Game> self(this);
    window->Show([self] {
        Game* game = self.Get();
        if (!game) return;
        SlideToLeft(ObjectOf(game->_freeCoinsButton));
        game->RefreshBadges();
    });
}
