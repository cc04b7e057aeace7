/*
 * Runs the menu scene with a crash playing behind it, and hands the chosen level over to the
 * "Game" scene. OnCreate builds the level, doll, vehicle and props; OnStart waits a frame and then
 * StartBackgroundRun sets them moving, shows the main screen and starts the sound. The engine's
 * time scale is shared by these steps: the run sets it, a hit on the doll slows it, and loading a
 * level eases it back to 1. The run request is handed over before Loading is called.
 */
#include "app/main_menu.h"

#include <algorithm>

#include "app/app.h"
#include "app/loading.h"
#include "app/main_screen.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/audio/audio_source.h"
#include "engine/base/system.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "foundation/game_data/base_game_data.h"
#include "foundation/player/player_data.h"
#include "foundation/utilities/ks_utilites.h"
#include "gameplay/audio/music_manager.h"
#include "gameplay/audio/time_scale_depended_audio.h"
#include "gameplay/camera/camera_follow.h"
#include "gameplay/doll/doll.h"
#include "gameplay/doll/doll_part.h"
#include "gameplay/level/level.h"
#include "gameplay/run/run_assembly.h"
#include "gameplay/run/run_request.h"
#include "gameplay/vehicle/vehicle.h"
#include "ui/console/console.h"
#include "ui/tween/tl.h"

namespace {

// A handle rather than a pointer, so that Instance gives null once the menu object is gone.
engine::Handle<MainMenu> s_instance;

// Radians per second: the background crash stays readable at ten times speed.
constexpr float MaxAngularVelocity = 500.0f;

// Runs on real time because it changes the time scale itself; on scaled time it would slow down
// along with the value it is lowering.
engine::Tween EaseTimeScale(float to, float seconds) {
    return engine::Tweens::TimeScaleTo(to, seconds)
        .SetEase(engine::Ease::OutExpo)
        .SetUpdate(engine::TweenUpdate::RealTime);
}

// Showing switches the object on before the tween, so that the animation can be seen; hiding
// switches it off only after the tween has ended.
void PlayOn(engine::GameObject* object, const char* preset, bool deactivateAtEnd) {
    if (!object) return;
    if (!deactivateAtEnd) object->SetActive(true);
    engine::Tween tween = TL::Play(preset, object).SetUpdate(engine::TweenUpdate::RealTime);
    if (!deactivateAtEnd) return;
    // With no tween there is no completion to wait for, so the object is switched off immediately.
    if (!tween) {
        object->SetActive(false);
        return;
    }
    engine::Handle<engine::GameObject> handle(object);
    TL::OnComplete(tween, [handle] {
        if (engine::GameObject* o = handle.Get()) o->SetActive(false);
    });
}

}  // namespace

MainMenu* MainMenu::Instance() {
    MainMenu* menu = s_instance.Get();
    return menu && !menu->IsDestroying() ? menu : nullptr;
}

Doll* MainMenu::GetDoll() const { return _doll ? _doll->GetComponent<Doll>() : nullptr; }

void MainMenu::OnCreate() {
    App::Init();
    s_instance = this;
    BuildBackground();
    // The callback captures `this` directly, so the subscription is held in a member and released
    // in OnDestroy.
    _screenHide = ScreenManager::AddScreenHide([this](BaseScreen& screen) { return OnScreenHide(screen); });
    engine::Random::InitState(engine::System::Now().millisecond);
    std::vector<engine::GameObject*> props;
    // Empty handles are left out first, so the random pick cannot land on a missing prop.
    for (const auto& prop : _props)
        if (prop) props.push_back(prop.Get());
    if (!props.empty()) {
        const int shown = engine::Random::Range(0, static_cast<int>(props.size()));
        // One prop stays on and the others are switched off: with three props and a pick of 1,
        // props 0 and 2 disappear.
        for (int i = 0; i < static_cast<int>(props.size()); ++i) props[i]->SetActive(i == shown);
    }
}

// A piece is made only when the scene has not already set it and a name is given. The new objects
// are stored in the same handles, so later code need not know where a piece came from.
void MainMenu::BuildBackground() {
    engine::GameObject* background = _background.Get();
    if (!background) return;
    if (!_level && !_levelName.empty()) {
        if (::Level* level = RunAssembly::MakeLevel(RunRequest::BuiltIn(_levelName), *background, nullptr))
            _level = &level->Owner();
    }
    if (!_doll && !_dollName.empty()) {
        // MakeDoll gets a local copy, so _dollName keeps its value whatever happens to the
        // argument.
        std::string name = _dollName;
        if (Doll* doll = RunAssembly::MakeDoll(name, *background)) _doll = &doll->Owner();
    }
    if (!_vehicle && !_vehicleName.empty()) {
        if (Vehicle* vehicle = RunAssembly::MakeVehicle(_vehicleName, *background)) _vehicle = &vehicle->Owner();
    }
    for (const std::string& name : _propNames) {
        engine::GameObject* prop = RunAssembly::MakeFromResource("Props/" + name, *background);
        if (!prop) continue;
        prop->SetName("prop " + name);
        // All props built here share one position, which works because OnCreate leaves a single
        // prop switched on.
        prop->GetTransform().SetLocalPosition(_propPosition);
        _props.emplace_back(prop);
    }
}

void MainMenu::OnStart() { StartRoutine(StartAfterPieces()); }

engine::Routine MainMenu::StartAfterPieces() {
    // The pieces built on creation were added after this controller, so they take
    // their first step after it in this frame; launched before that, the cart stood
    // still at the top of the stairs. The run starts once every piece has started.
    co_await engine::WaitNextFrame();
    StartBackgroundRun();
}

void MainMenu::StartBackgroundRun() {
    App::IsOnlineLevel = false;
    engine::Time::SetTimeScale(BACKGROUND_TIME_SCALE);
    Vehicle* vehicle = _vehicle ? _vehicle->GetComponent<Vehicle>() : nullptr;
    if (Doll* doll = GetDoll()) {
        engine::Handle<MainMenu> self(this);
        _partHit = doll->PartHit.Add([self](DollPart* part, std::int32_t damage) {
            if (MainMenu* menu = self.Get()) menu->DollOnPartHit(part, damage);
        });
        doll->IsUseBehaviour = false;
        // The doll takes the vehicle's first pose before its simulation starts. Without a vehicle
        // or a usable pose it keeps the one it has.
        if (vehicle && !vehicle->Poses().empty() && vehicle->Poses().front()) doll->SetPose(*vehicle->Poses().front());
        doll->StartSimulate(0.0f);
        // The scene cannot name a node inside the doll's template, so the camera is
        // pointed at it here.
        if (CameraFollow* follow = _cameraFollow.Get(); follow && doll->TransformToFollow())
            follow->SetTarget(doll->TransformToFollow());
    }
    // Walks the whole world after the pieces exist, so their bodies are included; a body created
    // later does not get this limit.
    for (engine::GameObject* root : engine::World::Get().Roots())
        for (engine::Rigidbody* body : root->GetComponentsInChildren<engine::Rigidbody>())
            body->SetMaxAngularVelocity(MaxAngularVelocity);
    if (vehicle) vehicle->StartSimulate(0.6f, false);
    ScreenManager::Show<MainScreen>();
    // Only audio components present at this moment are muted; sounds created later are not
    // covered.
    for (engine::GameObject* root : engine::World::Get().Roots())
        for (TimeScaleDependedAudio* audio : root->GetComponentsInChildren<TimeScaleDependedAudio>())
            if (engine::AudioSource* source = audio->Source()) source->SetMuted(true);
    MusicManager::Init();
    // A hit on the doll changes the time scale sharply, so the menu music is told not to follow
    // it.
    MusicManager::SetIsTimeScaleDepended(false);
    MusicManager::SetMusicVolume(1.0f);
    DeviceData* device = App::GetDeviceData();
    // Missing device data counts as sound switched on.
    if (!device || device->Sound.Value()) {
        MusicManager::PlayMenuMusic();
    } else {
        MusicManager::StopMusic(true);
    }
    // The background level is scenery: its prop places take no taps here.
    if (::Level* level = _level ? _level->GetComponent<::Level>() : nullptr) level->SetPropPlaceholdersVisibility(false);
    // The flag is cleared after the first pass, so a later pass that finds it cleared does not add
    // the console actions again.
    if (_firstTime) AddDebugActions();
    _firstTime = false;
    CameraFollow* follow = _cameraFollow.Get();
    App::SetLevelColors(follow ? follow->GetCamera() : nullptr, _level.Get());
}

void MainMenu::OnFrame() { App::CheckCloudSave(); }

void MainMenu::OnDestroy() {
    _partHit = {};
    _screenHide = {};
}

void MainMenu::DollOnPartHit(DollPart*, int) {
    // Once a slow-down has brought the time scale under BACKGROUND_TIME_SCALE, further hits return
    // here. A crash lands many blows, and each would otherwise restart the tween and the shake.
    if (engine::Time::TimeScale() < BACKGROUND_TIME_SCALE) return;
    engine::Time::SetTimeScale(1.0f);
    // The menu is set as the tween's target so that Kill(this) in the two load methods can find
    // and stop it.
    EaseTimeScale(FROZEN_TIME_SCALE, 1.0f).SetTarget(this);
    // The shake moves the camera in x and y only, and runs on real time so that the slowed time
    // scale does not stretch it.
    if (CameraFollow* follow = _cameraFollow.Get())
        engine::Tweens::ShakePosition(&follow->Owner(), 0.25f, {1.0f, 1.0f, 0.0f}, 10, 90.0f, true)
            .SetUpdate(engine::TweenUpdate::RealTime);
}

void MainMenu::LoadLevel(const std::string& levelName) {
    engine::Tweens::Kill(this);  // a slow-down still running would fight the ease back
    // FadeTime is 0 until the overlay has been made, so on the first load this ease has no length;
    // later it lasts as long as the fade-in.
    EaseTimeScale(1.0f, Loading::FadeTime());
    MusicManager::SetMusicVolume(0.25f);
    // Handed over before Load, which changes the scene within the call when no overlay can be
    // made.
    RunRequest::Hand(RunRequest::BuiltIn(levelName));
    Loading::Load("Game");
}

// Follows the same steps as LoadLevel. The caller's share of the level moves into the request,
// together with the online flag.
void MainMenu::LoadCustomLevel(std::shared_ptr<CustomLevel> level, bool isOnline) {
    engine::Tweens::Kill(this);  // a slow-down still running would fight the ease back
    EaseTimeScale(1.0f, Loading::FadeTime());
    MusicManager::SetMusicVolume(0.25f);
    RunRequest::Hand(RunRequest::Custom(std::move(level), isOnline));
    Loading::Load("Game");
}

float MainMenu::OnScreenHide(BaseScreen&) {
    // On return to the main screen the white back and back button go away; on leaving it they
    // appear. Between two other screens neither branch runs, so both stay as they are.
    if (ScreenManager::IsCurrent<MainScreen>()) {
        PlayOn(_whiteBack.Get(), "HideWhiteBack", true);
        PlayOn(_backButton ? &_backButton->Owner() : nullptr, "HideBackButton", true);
    } else if (dynamic_cast<MainScreen*>(ScreenManager::Last())) {
        PlayOn(_whiteBack.Get(), "ShowWhiteBack", false);
        PlayOn(_backButton ? &_backButton->Owner() : nullptr, "ShowBackButton", false);
    }
    return 0.0f;
}

void MainMenu::MoveGoal(int step) {
    using Store = BaseGameData<PlayerData>;
    // Converted to a signed type so that an empty ladder gives goals - 1 = -1, which no index from
    // 0 upwards can pass.
    const auto goals = static_cast<std::int32_t>(App::Goals().size());
    Store::Save([step, goals](PlayerData& data) {
        data.SetGoalValue(0.0f);
        // The index stays on the ladder: past its ends it only resets the progress.
        const std::int32_t next = data.GoalIndex() + step;
        // With 5 goals and index 4, a step of +1 gives 5, which is refused: the index stays 4
        // while the progress is already 0.
        if (next >= 0 && next <= goals - 1) data.SetGoalIndex(next);
    });
    Console::SetActionsVisible(false);
    const auto data = Store::Cached();
    if (!data) return;
    const std::int32_t index = data->GoalIndex();
    // The stored index is checked again because the record may hold one outside the ladder; the
    // description is then empty.
    const std::string description =
        index >= 0 && index < goals ? App::Goals()[index].Description().value_or("") : std::string();
    // The log counts goals from 1, so index 0 is printed as 1.
    engine::Log::Info(KSUtilites::ToFormat("{0} {1}", index + 1, description));
}

// The actions capture no menu pointer, so they can still be called after this menu is destroyed.
void MainMenu::AddDebugActions() {
    using Store = BaseGameData<PlayerData>;
    Console::AddAction("Clear Data", [] {
        Store::Clear();
        Console::ClearLogs();
        Console::SetActionsVisible(false);
        engine::Log::Info("DATA WAS CLEARED!!!");
        // Loads the scene directly, without the overlay, so the menu is rebuilt from the cleared
        // record.
        engine::SceneManager::LoadScene("Menu");
    });
    for (int coins : {1000, 10000, 100000, 1000000}) {
        Console::AddAction("+" + std::to_string(coins) + " coins", [coins] {
            Store::Save([coins](PlayerData& data) {
                // Added in 64 bits and then capped: 2147483000 + 1000 is 2147484000, above
                // INT32_MAX, so 2147483647 is stored instead of an overflowed value.
                const std::int64_t sum = static_cast<std::int64_t>(data.Coins()) + coins;
                data.SetCoins(static_cast<std::int32_t>(std::min<std::int64_t>(sum, INT32_MAX)));
            });
        });
    }
    Console::AddAction("-1 goal", [] { MoveGoal(-1); });
    Console::AddAction("+1 goal", [] { MoveGoal(+1); });
}
