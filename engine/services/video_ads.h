#pragma once
// A stand-in for a video advertising service: placements that are ready or not, and a
// full-screen placeholder shown for a few real seconds that ends as configured.

#include <functional>
#include <map>
#include <string>

namespace engine {

/// How a shown advertisement ended.
enum class AdResult {
    Finished,  ///< watched to the end (a rewarded placement pays)
    Skipped,   ///< closed early
    Failed,    ///< could not be shown
};

/// The behaviour of one placement.
struct AdPlacementSettings {
    /// Reported by IsReady.
    bool ready = true;
    /// How every show of it ends.
    AdResult result = AdResult::Finished;
    /// Real seconds the placeholder stays on screen (0 to 30).
    float seconds = 3.0f;
};

/// Static facade of the stand-in. The settings come from the "videoAds" section of
/// "services.json" in the data folder, read on first use:
///   {"videoAds": {"video": {"ready": true, "result": "finished", "seconds": 3},
///                 "rewardedVideo": {"ready": false}}}
/// A placement not named there gets the defaults (ready, finished, 3 s). Completions run
/// on the main thread from the frame loop, never inside Show. Main thread only.
class VideoAds {
public:
    /// The placement has an advertisement to show now (false while one is on screen).
    static bool IsReady(const std::string& placement);
    /// Shows the placeholder over everything (it takes all input) and calls `onResult`
    /// when it ends. A placement that is not ready, or a show while another runs, ends
    /// with Failed on the next frame.
    static void Show(const std::string& placement, std::function<void(AdResult)> onResult = {});
    /// An advertisement is on screen.
    static bool IsShowing();
    /// Number of shows started since start-up (tests and the console).
    static int ShownCount();
    /// Replaces the settings of one placement (tests, the console).
    static void Configure(const std::string& placement, const AdPlacementSettings& settings);
    /// Reads "services.json" again from the data folder.
    static void LoadSettings();
    /// Forgets the settings, the counter and any show in progress (tests).
    static void Reset();
};

}  // namespace engine
