/*
 * Changes scenes behind one fading overlay that is reused from load to load. Load finds or makes
 * the overlay, and Begin stores the load action and starts the fade-in. FadedIn, reached from the
 * tween's completion or from the frame check, runs that action once and calls Hide for the
 * fade-out. The overlay handle, the load counter and the previous scene live in a shared State
 * outside the component. When no overlay can be made, the scene is changed directly.
 */
#include "app/loading.h"

#include <exception>
#include <utility>

#include "engine/base/log.h"
#include "engine/base/system.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/services/video_ads.h"
#include "engine/tween/tweens.h"
#include "foundation/localization/sl.h"
#include "foundation/utilities/ks_utilites.h"
#include "gameplay/audio/music_manager.h"
#include "ui/dialogs/message_box.h"

namespace {

constexpr const char* OverlayResource = "Loading";
constexpr const char* AdPlacement = "video";

struct State {
    engine::Handle<Loading> instance;
    std::int32_t adsCounter = Loading::ADS_COUNTER_START;
    std::string prevSceneName;
    std::int32_t prevSceneIndex = 0;
};

// The state is created on first use, so callers do not depend on the order in which globals are
// initialised.
State& S() {
    static State state;
    return state;
}

// An overlay already marked for destruction counts as absent, so the next Load makes a new one
// instead of fading a dying object.
Loading* Live() {
    Loading* loading = S().instance.Get();
    return loading && !loading->IsDestroying() ? loading : nullptr;
}

// Makes the overlay from its template; null (logged) when the template is unusable.
Loading* MakeOverlay() {
    try {
        const auto tmpl = engine::Assets::LoadTemplate(OverlayResource);
        if (!tmpl) {
            engine::Log::Error("Loading: the template \"Loading\" is missing; scenes change without the overlay");
            return nullptr;
        }
        engine::GameObject* object = engine::Instantiate(*tmpl);
        Loading* loading = object ? object->GetComponent<Loading>() : nullptr;
        if (!loading) {
            // An object without the component could never be shown or hidden by this code, so it
            // is removed rather than left in the scene.
            if (object) engine::World::Destroy(object);
            engine::Log::Error("Loading: the template \"Loading\" has no Loading component");
            return nullptr;
        }
        return loading;
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
        return nullptr;
    }
}

// The music follows the overlay: lowered while it covers the screen.
void SetMusicVolume(float volume, float time) {
    if (MusicManager::IsInited()) MusicManager::SetMusicVolume(volume, time);
}

// Exceptions stop here so that FadedIn still reaches Hide. Otherwise the overlay would stay active
// and IsVisible would make Load drop every later request.
void RunGuarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
    } catch (...) {
        engine::Log::Error("Loading: the load action failed");
    }
}

// Has to run before the load action, which may change the active scene. The index becomes -1 for a
// scene that SceneNames does not list.
void RememberCurrentScene() {
    S().prevSceneName = engine::SceneManager::ActiveScene();
    S().prevSceneIndex = Loading::SceneIndexOf(S().prevSceneName);
}

// The kept message box, made from its template when no scene brought one.
bool EnsureMessageBox() {
    if (MessageBox::Exists()) return true;
    try {
        if (const auto tmpl = engine::Assets::LoadTemplate("UI/MessageBox")) engine::Instantiate(*tmpl);
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
    }
    // Success is judged by asking the message box again, so a template that loads but brings no
    // box still counts as a failure.
    return MessageBox::Exists();
}

}  // namespace

void Loading::ShowSceneError(const std::string& sceneName) {
    if (!EnsureMessageBox()) {
        engine::Log::Error("Loading: no message box to tell that the scene '" + sceneName + "' cannot be loaded");
        return;
    }
    // Decided now and copied into the callback, because the active scene may be another one by the
    // time the player presses OK.
    const bool halfBuilt = engine::SceneManager::ActiveScene() == sceneName;
    MessageBoxConfig config;
    config.SetHeader(Sl::GetValue("SceneErrorHeader"))
        .SetText(KSUtilites::ToFormat(Sl::GetValue("SceneError"), sceneName))
        .SetOk(Sl::GetValue("OK"), [sceneName, halfBuilt] {
            // The menu is tested first: a half-built menu would otherwise send the player back
            // into the same failing load.
            if (sceneName == "Menu") {
                engine::System::RequestQuit();  // nothing is left to play
            } else if (halfBuilt) {
                Load("Menu");
            }
        });
    MessageBox::Show(config);
}

const std::vector<std::string>& Loading::SceneNames() {
    // The position in this list is the build index, so "Game" is 2; inserting a name shifts the
    // indices after it.
    static const std::vector<std::string> names{"Logo", "Menu", "Game", "LevelEditor", "Replay"};
    return names;
}

std::int32_t Loading::SceneIndexOf(const std::string& sceneName) {
    const auto& names = SceneNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == sceneName) return static_cast<std::int32_t>(i);
    return -1;
}

void Loading::Load(std::int32_t sceneIndex, std::function<void()> action) {
    const auto& names = SceneNames();
    if (sceneIndex < 0 || static_cast<std::size_t>(sceneIndex) >= names.size()) {
        engine::Log::Error("Loading: no scene with build index " + std::to_string(sceneIndex));
        return;
    }
    Load(names[static_cast<std::size_t>(sceneIndex)], std::move(action));
}

void Loading::Load(const std::string& sceneName, std::function<void()> action) {
    // A dropped request loses its action as well; nothing is queued for later.
    if (IsVisible()) return;
    // The request and the caller's action form one unit: if LoadScene throws, the action does not
    // run.
    auto loadAction = [sceneName, action = std::move(action)] {
        engine::SceneManager::LoadScene(sceneName);
        if (action) action();
    };
    Loading* loading = Live();
    if (!loading) loading = MakeOverlay();
    if (!loading) {  // no overlay to show: change the scene all the same
        // This path has no fade-in, so it does the counting and remembering that FadedIn would do,
        // but offers no advertisement.
        ++S().adsCounter;
        RememberCurrentScene();
        RunGuarded(loadAction);
        return;
    }
    loading->Begin(std::move(loadAction));
}

bool Loading::IsVisible() {
    Loading* loading = Live();
    // The object stays active from Begin until the fade-out ends, so this is also true during the
    // load and the wait before hiding.
    return loading && loading->Owner().ActiveSelf();
}

float Loading::FadeTime() {
    Loading* loading = Live();
    return loading ? loading->_fadeTime : 0.0f;
}

const std::string& Loading::PrevSceneName() { return S().prevSceneName; }

std::int32_t Loading::PrevSceneIndex() { return S().prevSceneIndex; }

std::int32_t Loading::AdsCounter() { return S().adsCounter; }

void Loading::Reset() {
    // The overlay is destroyed before the state is replaced, because the handle to it is lost with
    // the old state.
    if (Loading* loading = S().instance.Get()) engine::World::Destroy(&loading->Owner());
    S() = State{};
}

void Loading::OnCreate() {
    // A second overlay removes itself before it can take over the shared handle.
    if (Live() && Live() != this) {  // one overlay per process
        engine::World::Destroy(&Owner());
        return;
    }
    S().instance = this;
    if (!_canvasGroup) _canvasGroup = Owner().GetComponent<engine::CanvasGroup>();
    // Begin and Hide rely on a group being present, so one is added when neither the template nor
    // the object supplies it.
    if (!_canvasGroup) _canvasGroup = Owner().AddComponent<engine::CanvasGroup>();
    engine::World::KeepAcrossLoads(&Owner());
    // Starts switched off so that IsVisible stays false until Begin; otherwise the first request
    // would look like one already running.
    Owner().SetActive(false);
}

void Loading::OnDestroy() {
    // A duplicate being destroyed must not clear the handle of the overlay that stays.
    if (S().instance.Get() == this) S().instance.Reset();
}

void Loading::Begin(std::function<void()> loadAction) {
    engine::CanvasGroup* group = _canvasGroup.Get();
    // Ends any fade left on the group, so two tweens never pull the alpha in different directions.
    engine::Tweens::Kill(group);
    Owner().SetActive(true);
    group->Alpha = 0.0f;
    engine::Handle<Loading> self(this);
    // A fade that dies before it completes (its group destroyed, a kill from outside)
    // still leads to the load: the frame check below picks it up.
    _pending = std::move(loadAction);
    _fade = engine::Tweens::Fade(group, 1.0f, _fadeTime)
                .SetEase(engine::Ease::Linear)
                .SetUpdate(engine::TweenUpdate::RealTime)
                .OnComplete([self] {
                    if (Loading* loading = self.Get()) loading->FadedIn();
                });
    SetMusicVolume(0.2f, _fadeTime);
}

// Both fades have a fallback here: a dead fade-in still runs the pending load, and a dead fade-out
// still switches the overlay off. Without the second, the overlay would stay visible and block
// further loads.
void Loading::OnFrame() {
    if (_pending && !_fade.IsAlive()) FadedIn();
    if (_hiding && !_fade.IsAlive()) {
        _hiding = false;
        Owner().SetActive(false);
    }
}

void Loading::FadedIn() {
    if (!_pending) return;
    // The action is taken out and the field cleared before it runs, so a second arrival from the
    // tween or the frame check returns at once. The explicit null is needed because a moved-from
    // std::function has no guaranteed state.
    auto loadAction = std::move(_pending);
    _pending = nullptr;
    State& s = S();
    // With the counter starting at 6, the first two loads see 6 and 7; the third sees 8, and 8 % 8
    // is 0. The counter advances even when no advertisement is ready, so that turn is not made up
    // later.
    if (s.adsCounter % ADS_FREQ == 0 && engine::VideoAds::IsReady(AdPlacement)) engine::VideoAds::Show(AdPlacement);
    ++s.adsCounter;
    RememberCurrentScene();
    // The overlay is still active here, so a Load called from inside the action is dropped.
    RunGuarded(loadAction);
    Hide();
}

void Loading::Hide() {
    if (!Owner().ActiveSelf()) return;
    engine::CanvasGroup* group = _canvasGroup.Get();
    engine::Tweens::Kill(group);
    // Copied by value so that the start callback can raise the music without needing the overlay.
    const float fadeTime = _fadeTime;
    engine::Handle<Loading> self(this);
    // Marks the fade-out for OnFrame. With the default times the overlay goes off about 0.75
    // seconds after the load: 0.5 of waiting and 0.25 of fading.
    _hiding = true;
    _fade = engine::Tweens::Fade(group, 0.0f, _fadeTime)
                .SetEase(engine::Ease::Linear)
                .SetDelay(_hideDelayTime)
                .SetUpdate(engine::TweenUpdate::RealTime)
                .OnStart([fadeTime] { SetMusicVolume(1.0f, fadeTime); })
                .OnComplete([self] {
                    Loading* loading = self.Get();
                    if (!loading) return;
                    loading->_hiding = false;
                    loading->Owner().SetActive(false);
                });
}
