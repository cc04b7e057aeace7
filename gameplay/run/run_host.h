#pragma once
// What the run asks of the application around it.

#include <functional>
#include <memory>

class FlingoutData;
class Replay;
namespace engine {
class GameObject;
}

/// The application's services to the run: scene changes, the hand-over of the
/// recording, the free-coins offer and the loading overlay's fade time. The application
/// installs its host at start-up; without one (tests of the run alone, tools) the run
/// still plays and these calls do nothing.
class RunHost {
public:
    virtual ~RunHost() = default;

    /// Makes sure the application's start-up has run (catalogues, record, settings).
    virtual void EnsureStarted() = 0;
    /// Loads the run scene again for the same request.
    virtual void Restart() = 0;
    /// Leaves the run for the menu.
    virtual void ToMenu() = 0;
    /// Leaves the run for the level editor.
    virtual void ToEditor() = 0;
    /// Opens the replay viewer on the recording handed over last.
    virtual void ToReplayViewer() = 0;
    /// Keeps the run's recording and record for the replay viewer.
    virtual void HandOverRecording(std::shared_ptr<Replay> replay, std::shared_ptr<FlingoutData> record) = 0;
    /// Opens the rewarded-video offer of the scene (the object carrying or holding it);
    /// `onReward` runs once coins were paid.
    virtual void OfferFreeCoins(engine::GameObject* window, std::function<void()> onReward) = 0;
    /// Seconds the loading overlay takes to fade; panels wait for it when they slide in.
    virtual float FadeTime() const = 0;

    /// The installed host, or a stand-in that does nothing.
    static RunHost& Get();
    /// Installs the application's host (null: the stand-in).
    static void Install(std::unique_ptr<RunHost> host);
};
