/*
 * Keeps the single host in a function-level static and hands out a do-nothing host when none is
 * installed, so callers of Get need no null test.
 */
#include "gameplay/run/run_host.h"

namespace {

/// The run without an application: nothing to change to, no overlay to wait for.
class NoHost final : public RunHost {
public:
    void EnsureStarted() override {}
    void Restart() override {}
    void ToMenu() override {}
    void ToEditor() override {}
    void ToReplayViewer() override {}
    void HandOverRecording(std::shared_ptr<Replay>, std::shared_ptr<FlingoutData>) override {}
    void OfferFreeCoins(engine::GameObject*, std::function<void()>) override {}
    float FadeTime() const override { return 0.0f; }
};

std::unique_ptr<RunHost>& Installed() {
    static std::unique_ptr<RunHost> host;
    return host;
}

}  // namespace

RunHost& RunHost::Get() {
    static NoHost none;
    RunHost* host = Installed().get();
    return host ? *host : none;
}

// Replacing a host destroys the previous one, so a reference obtained from Get must not be kept
// across this call.
void RunHost::Install(std::unique_ptr<RunHost> host) { Installed() = std::move(host); }
