/*
 * Connects the run scene to the application: the gameplay code calls the RunHost interface, and
 * this implementation passes the calls on to App and Loading. InstallAppRunHost has to be called
 * before a run asks for its host.
 */
#include "app/app_run_host.h"

#include <memory>
#include <string>
#include <utility>

#include "app/app.h"
#include "app/free_coins_window.h"
#include "app/loading.h"
#include "app/saved_replays.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "gameplay/run/run_host.h"

namespace {

class AppRunHost final : public RunHost {
public:
    void EnsureStarted() override { App::Init(); }
    void Restart() override { Loading::Load("Game"); }
    void ToMenu() override { Loading::Load("Menu"); }
    void ToEditor() override { Loading::Load("LevelEditor"); }
    void ToReplayViewer() override { Loading::Load("Replay"); }
    // The two statics are filled before the save, because SaveHandedOverReplay is given only a
    // name and works on what was handed over.
    void HandOverRecording(std::shared_ptr<Replay> replay, std::shared_ptr<FlingoutData> record) override {
        App::Replay = std::move(replay);
        App::ReplayData = std::move(record);
        if (!App::SaveReplayAs.empty()) SaveAsAsked();
    }
    // With no object, or no window under it, nothing is shown and onReward is dropped without
    // being called.
    void OfferFreeCoins(engine::GameObject* object, std::function<void()> onReward) override {
        FreeCoinsWindow* window = object ? object->GetComponentInChildren<FreeCoinsWindow>(true) : nullptr;
        if (!window) return;
        window->Show(std::move(onReward));
    }
    float FadeTime() const override { return Loading::FadeTime(); }

private:
    /// --save-replay: the run's results are saved, so is its recording, once.
    static void SaveAsAsked() {
        // The name is taken and emptied before the save, so later runs of the process save nothing
        // under it, even when this attempt fails. Failures are only logged and the game goes on.
        const std::string name = std::exchange(App::SaveReplayAs, std::string());
        switch (SaveHandedOverReplay(name)) {
        case ReplaySaveResult::Saved: return;
        case ReplaySaveResult::EmptyName: engine::Log::Error("--save-replay: \"" + name + "\" keeps no letter or digit"); return;
        case ReplaySaveResult::Exists: engine::Log::Error("--save-replay: a replay named \"" + name + "\" is saved already"); return;
        case ReplaySaveResult::NoReplay: engine::Log::Error("--save-replay: the run handed over no recording"); return;
        case ReplaySaveResult::Failed: engine::Log::Error("--save-replay: the replay \"" + name + "\" could not be written"); return;
        }
    }
};

}  // namespace

// Later calls do nothing, so the host installed first is not replaced while a run may be using it.
void InstallAppRunHost() {
    static bool done = false;
    if (done) return;
    done = true;
    RunHost::Install(std::make_unique<AppRunHost>());
}
