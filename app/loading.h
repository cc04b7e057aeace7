#pragma once
// Every change of scene: a full-screen overlay fades in, the scene load is requested,
// the caller's action runs, and the overlay fades out again. Every eighth load may show
// an interstitial advertisement.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"

/// The overlay object's component; the facade members are static. The overlay is made
/// on first use from the template "Loading" and kept across scene loads. While it is
/// visible further requests are dropped. The fades and the wait run on real time, so
/// the game's time scale never stretches a load. Main thread only.
class Loading : public engine::Component {
public:
    /// An advertisement is offered when the load counter is a multiple of this.
    static constexpr std::int32_t ADS_FREQ = 8;
    /// The counter's value before the first load of the process: the third, eleventh,
    /// nineteenth... load may show an advertisement.
    static constexpr std::int32_t ADS_COUNTER_START = 6;

    /// Requests the scene `sceneName`; `action` (may be empty) runs right after the
    /// request, before any object of the new scene exists. Dropped while visible. An
    /// action that throws is logged and the overlay still fades out.
    static void Load(const std::string& sceneName, std::function<void()> action = {});
    /// The same by build index (SceneNames); an index outside it is logged and dropped.
    static void Load(std::int32_t sceneIndex, std::function<void()> action = {});
    /// The game's scenes in build order: the first is the one the program starts with.
    static const std::vector<std::string>& SceneNames();
    /// The build index of `sceneName`; -1 for a scene outside the build (demos, tools).
    static std::int32_t SceneIndexOf(const std::string& sceneName);
    /// The overlay exists and is switched on.
    static bool IsVisible();
    /// The overlay's fade time, or 0 while no overlay exists.
    static float FadeTime();
    /// The scene that was current when the last load began.
    static const std::string& PrevSceneName();
    /// The build index of that scene (0 before the first load; -1 outside the build).
    static std::int32_t PrevSceneIndex();
    /// Completed fade-ins of the process, plus ADS_COUNTER_START.
    static std::int32_t AdsCounter();
    /// Tells the player that `sceneName` cannot be loaded, in the game's message box
    /// (made from its template when no box is kept). OK ends the game when the menu
    /// itself failed, goes to the menu when the failed scene was half built, and else
    /// leaves the player where they were. Start-up installs it for every scene load.
    static void ShowSceneError(const std::string& sceneName);
    /// Destroys the overlay and restarts the counter (tests).
    static void Reset();

    /// Seconds of each fade.
    float _fadeTime = 0.25f;
    /// Seconds between the load request and the fade-out.
    float _hideDelayTime = 0.5f;
    /// The group that carries the overlay's alpha (found on the object when not set).
    engine::Handle<engine::CanvasGroup> _canvasGroup;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

private:
    void Begin(std::function<void()> loadAction);
    void FadedIn();
    void Hide();

    std::function<void()> _pending;  // the load waiting for the fade-in
    engine::Tween _fade;
    bool _hiding = false;
};
