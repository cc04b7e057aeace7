/*
 * Plays placeholder advertisements and answers whether a placement is ready, from one state object
 * that lives as long as the program. The first question about a placement reads the settings file
 * into a map, and later answers come from that map. Show puts a component on a new object; the
 * component counts unscaled time in its frame hook, destroys its object and then reports the
 * result. A refused show takes the same path with zero seconds, so the caller hears of it through
 * the same callback.
 */
#include "engine/services/video_ads.h"

#include <algorithm>
#include <exception>

#include <nlohmann/json.hpp>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/services/stand_in_window.h"

namespace engine {
namespace {

constexpr const char* SettingsFile = "services.json";
constexpr float MaxSeconds = 30.0f;
constexpr std::size_t MaxSettingsBytes = 64 * 1024;

// The placeholder on screen: counts real time and reports once on a later frame.
class AdPlaceholder : public Component {
public:
    float seconds = 0.0f;
    AdResult result = AdResult::Finished;
    std::function<void(AdResult)> onResult;

protected:
    void OnFrame() override {
        if (_first) {  // the frame of Show itself never completes it
            _first = false;
            return;
        }
        _elapsed += Time::UnscaledDeltaTime();
        // With zero seconds the first counted frame already passes, which is how a refused show
        // reports at once after the skipped frame.
        if (_elapsed < seconds || _done) return;
        _done = true;
        // Taken out of the component before its object is destroyed; an empty function, the
        // default of Show, is skipped below.
        auto callback = std::move(onResult);
        World::Destroy(&Owner());
        if (callback) callback(result);
    }

private:
    bool _first = true;
    bool _done = false;
    float _elapsed = 0.0f;
};

struct State {
    bool loaded = false;
    std::map<std::string, AdPlacementSettings> placements;
    // Holds real shows; the object of a refused one is never stored here, so it does not make
    // IsShowing true.
    Handle<AdPlaceholder> showing;
    int shown = 0;
};

State& S() {
    static State state;
    return state;
}

AdResult ParseResult(const std::string& text) {
    if (text == "finished") return AdResult::Finished;
    if (text == "skipped") return AdResult::Skipped;
    if (text == "failed") return AdResult::Failed;
    throw std::runtime_error("unknown result '" + text + "' (finished, skipped or failed)");
}

void EnsureLoaded() {
    if (!S().loaded) VideoAds::LoadSettings();
}

// Looks up with find, so asking about an unknown placement adds no entry, and returns a copy that
// later changes to the map cannot touch.
AdPlacementSettings SettingsOf(const std::string& placement) {
    EnsureLoaded();
    auto it = S().placements.find(placement);
    return it == S().placements.end() ? AdPlacementSettings{} : it->second;
}

GameObject* MakePlaceholderView(const std::string& placement) {
    return MakeStandInWindow("Advertisement", "Advertisement\n" + placement, 48, 0.0f).root;
}

}  // namespace

bool VideoAds::IsReady(const std::string& placement) { return !IsShowing() && SettingsOf(placement).ready; }

void VideoAds::Show(const std::string& placement, std::function<void(AdResult)> onResult) {
    State& s = S();
    const AdPlacementSettings settings = SettingsOf(placement);
    const bool canShow = settings.ready && !IsShowing();
    GameObject* object = canShow ? MakePlaceholderView(placement) : GameObject::Create("Advertisement (failed)");
    // The window of a real show is already kept across loads; this plain object needs the same, or
    // a scene load could swallow the Failed report.
    if (!canShow) World::KeepAcrossLoads(object);
    auto* placeholder = object->AddComponent<AdPlaceholder>();
    // Clamped here as well as in LoadSettings, because Configure stores its value unchecked: 100
    // seconds set there become 30.
    placeholder->seconds = canShow ? std::clamp(settings.seconds, 0.0f, MaxSeconds) : 0.0f;
    placeholder->result = canShow ? settings.result : AdResult::Failed;
    placeholder->onResult = std::move(onResult);
    if (canShow) {
        s.showing = placeholder;
        ++s.shown;
        Log::Info("VideoAds: showing '" + placement + "'");
    } else {
        Log::Warning("VideoAds: '" + placement + "' is not ready");
    }
}

bool VideoAds::IsShowing() {
    AdPlaceholder* ad = S().showing.Get();
    return ad && !ad->IsDestroying();
}

int VideoAds::ShownCount() { return S().shown; }

void VideoAds::Configure(const std::string& placement, const AdPlacementSettings& settings) {
    // Loading first matters: otherwise the first later query would read the file, clear the map
    // and lose this entry.
    EnsureLoaded();
    S().placements[placement] = settings;
}

void VideoAds::LoadSettings() {
    State& s = S();
    // Set before the reading, so a missing or broken file is not tried again on every query.
    s.loaded = true;
    s.placements.clear();
    try {
        if (!Files::Exists(SettingsFile)) return;
        const auto json = nlohmann::json::parse(Files::ReadText(SettingsFile, MaxSettingsBytes));
        if (!json.is_object() || !json.contains("videoAds")) return;
        const auto& ads = json.at("videoAds");
        if (!ads.is_object()) throw std::runtime_error("\"videoAds\" is not an object");
        for (const auto& [name, entry] : ads.items()) {
            if (!entry.is_object()) throw std::runtime_error("placement '" + name + "' is not an object");
            AdPlacementSettings settings;
            // A missing key takes the default given here, while a value of the wrong type throws
            // and ends in the catch below.
            settings.ready = entry.value("ready", true);
            settings.result = ParseResult(entry.value("result", std::string("finished")));
            settings.seconds = std::clamp(entry.value("seconds", 3.0f), 0.0f, MaxSeconds);
            s.placements[name] = settings;
        }
    } catch (const std::exception& error) {
        // All or nothing: one bad entry also drops the good ones read before it.
        s.placements.clear();
        Log::Error(std::string("VideoAds: ") + SettingsFile + ": " + error.what() + "; using the defaults");
    }
}

void VideoAds::Reset() {
    State& s = S();
    // The callback of the show is not run, since OnFrame is the one place that calls it. This must
    // come before the state is replaced, which forgets the handle.
    if (AdPlaceholder* ad = s.showing.Get()) World::Destroy(&ad->Owner());
    s = State{};
}

}  // namespace engine
