/*
 * Imitates an online games service on local files: each request is queued as a closure and
 * completed by a frame hook on a later frame. Initialize must come before a sign-in can succeed,
 * and a sign-in before opening, reading, committing or reporting can. Those conditions are tested
 * when the closure runs, not when the request is made. Settings, sign-in state, the queue and the
 * last failure text share one static State, with no lock around it. Saved games and achievements
 * are read from disk again on each use, so no cached copy has to be kept in step.
 */
#include "engine/services/games_services.h"

#include <algorithm>
#include <exception>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/core/loop.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/services/stand_in_window.h"
#include "engine/ui/pointer_events.h"

namespace engine {
namespace {

constexpr const char* SettingsFile = "services.json";
constexpr const char* StoreFolder = "GamesServices";
constexpr std::size_t MaxSettingsBytes = 64 * 1024;
constexpr std::size_t MaxGameBytes = 3 * 1024 * 1024;  // the real service's limit per saved game
constexpr double MaxDelaySeconds = 10.0;

// The defaults describe a service that always works: sign-in succeeds, nothing is delayed and no
// operation is made to fail. ReadSettings returns exactly these when the file or its section is
// missing or broken.
struct Settings {
    ServiceStatus signIn = ServiceStatus::Success;
    std::string displayName = "Player";
    double delaySeconds = 0.0;
    // When set, the matching operation completes with this status before it touches any file.
    // Empty means the operation really runs.
    std::optional<ServiceStatus> failOpen, failRead, failCommit;
    struct CloudRecord {
        std::string name;
        std::string file;
        double playedSeconds = 0.0;
    };
    std::optional<CloudRecord> cloudRecord;
};

// One queued request. Both conditions must hold before it is delivered: a later frame than
// `frame`, and a real time of at least `due`.
struct Pending {
    std::int64_t frame;  // the frame of the request; delivered on a later one
    double due;          // real time
    std::function<void()> complete;
};

struct State {
    bool initialized = false;
    bool signedIn = false;
    Settings settings;
    std::vector<Pending> pending;
    // Expires when the frame loop lets go of the hook, because the hook's closure holds the last
    // strong reference. EnsureHook uses that to tell whether a hook is still registered.
    std::weak_ptr<int> hookAlive;
    // What the service said about the failure whose completion is running.
    std::string failureReason;
};

State& S() {
    static State state;
    return state;
}

// Accepts the name with either a small or a capital first letter, so both "networkError" and
// "NetworkError" match. The spellings come from StatusName, so changing a name there also changes
// what the settings file may contain. Unknown text throws, which makes ReadSettings drop the whole
// section.
ServiceStatus ParseStatus(const std::string& text) {
    for (ServiceStatus status : {ServiceStatus::Success, ServiceStatus::Canceled, ServiceStatus::NotAuthorized,
                                 ServiceStatus::NetworkError, ServiceStatus::InternalError, ServiceStatus::Timeout}) {
        std::string name = StatusName(status);
        name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        if (text == name || text == StatusName(status)) return status;
    }
    throw std::runtime_error("unknown status '" + text + "'");
}

// All or nothing: one bad value anywhere in the section, such as a wrong type or an unknown
// status, discards the values already read and gives the defaults. A missing file or section gives
// them too, but without an error in the log.
Settings ReadSettings() {
    Settings settings;
    try {
        if (!Files::Exists(SettingsFile)) return settings;
        const auto json = nlohmann::json::parse(Files::ReadText(SettingsFile, MaxSettingsBytes));
        if (!json.is_object() || !json.contains("gamesServices")) return settings;
        const auto& section = json.at("gamesServices");
        if (!section.is_object()) throw std::runtime_error("\"gamesServices\" is not an object");
        settings.signIn = ParseStatus(section.value("signIn", std::string("success")));
        settings.displayName = section.value("displayName", settings.displayName);
        // Out-of-range delays are pulled in rather than refused: -1 becomes 0 and 30 becomes 10.
        settings.delaySeconds = std::clamp(section.value("delaySeconds", 0.0), 0.0, MaxDelaySeconds);
        if (section.contains("fail")) {
            const auto& fail = section.at("fail");
            if (!fail.is_object()) throw std::runtime_error("\"fail\" is not an object");
            if (fail.contains("open")) settings.failOpen = ParseStatus(fail.at("open").get<std::string>());
            if (fail.contains("read")) settings.failRead = ParseStatus(fail.at("read").get<std::string>());
            if (fail.contains("commit")) settings.failCommit = ParseStatus(fail.at("commit").get<std::string>());
        }
        if (section.contains("cloudRecord")) {
            const auto& record = section.at("cloudRecord");
            if (!record.is_object()) throw std::runtime_error("\"cloudRecord\" is not an object");
            Settings::CloudRecord cloud;
            cloud.name = record.value("name", std::string("GPGSgame"));
            // The settings file is outside input: its name may not reach past the data folder.
            try {
                cloud.file = Files::DataName(record.at("file").get<std::string>()).string();
            } catch (const std::exception& error) {
                throw std::runtime_error(std::string("\"cloudRecord\" \"file\": ") + error.what());
            }
            cloud.playedSeconds = std::max(0.0, record.value("playedSeconds", 0.0));
            settings.cloudRecord = cloud;
        }
    } catch (const std::exception& error) {
        Log::Error(std::string("GamesServices: ") + SettingsFile + ": " + error.what() + "; using the defaults");
        // Returns a fresh object, since `settings` may be half filled by the time something
        // throws.
        return Settings{};
    }
    return settings;
}

// Registers the delivery hook unless one is still alive, so calling it before each request costs
// little and never doubles the hook. If the loop has dropped its hooks, the next request registers
// a new one.
void EnsureHook() {
    State& s = S();
    if (!s.hookAlive.expired()) return;
    auto alive = std::make_shared<int>(0);
    s.hookAlive = alive;
    Loop::AddHook(LoopPhase::Frame, [alive] {
        State& state = S();
        const std::int64_t frame = Time::FrameCount();
        const double now = Time::RealTime();
        std::vector<std::function<void()>> due;
        // Requests still waiting move to the front, those ready to the back, both in request
        // order. With a delay of 0.1 s, a request made on frame 10 at time 5.0 is due at 5.1:
        // frame 11 at 5.02 leaves it, and the first frame at or after 5.1 delivers it.
        auto it = std::stable_partition(state.pending.begin(), state.pending.end(),
                                        [&](const Pending& p) { return !(p.frame < frame && p.due <= now); });
        // Ready completions leave the queue before any of them runs. A completion may make new
        // requests or call Reset, and either would invalidate iterators into `pending`. A request
        // made there carries the current frame number, so it waits for a later frame even without
        // a delay.
        for (auto i = it; i != state.pending.end(); ++i) due.push_back(std::move(i->complete));
        state.pending.erase(it, state.pending.end());
        for (auto& complete : due) {
            // Cleared before each completion, so the text of one failure can't be taken for that
            // of the next.
            S().failureReason.clear();
            try {
                complete();
            } catch (const std::exception& error) {
                // A throwing completion is logged and the remaining ones of this frame still run.
                Log::Exception(error);
            }
        }
    });
}

// Every request goes through here. The delay is fixed at the time of the request; before
// Initialize it is the default of 0.
void Later(std::function<void()> complete) {
    EnsureHook();
    S().pending.push_back({Time::FrameCount(), Time::RealTime() + S().settings.delaySeconds, std::move(complete)});
}

std::filesystem::path DataPath(const std::string& name) { return std::filesystem::path(StoreFolder) / (name + ".data"); }
std::filesystem::path MetaPath(const std::string& name) { return std::filesystem::path(StoreFolder) / (name + ".json"); }

// Guards the names that become file names. With no dots, slashes or spaces allowed, a name can't
// lead out of the store folder; the length must be 1 to 100. The unsigned char parameter matters
// because isalnum is undefined for negative values.
bool IsSafeName(const std::string& name) {
    if (name.empty() || name.size() > 100) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

// A game without a metadata file reads as zero play time and no description, while malformed JSON
// throws and is left to the caller. The result is not open; OpenSavedGame sets that flag.
SavedGameMetadata ReadMeta(const std::string& name) {
    SavedGameMetadata meta;
    meta.name = name;
    if (!Files::Exists(MetaPath(name))) return meta;
    const auto json = nlohmann::json::parse(Files::ReadText(MetaPath(name), MaxSettingsBytes));
    meta.totalPlayedSeconds = std::max(0.0, json.value("playedSeconds", 0.0));
    meta.description = json.value("description", std::string());
    return meta;
}

void WriteGame(const SavedGameMetadata& meta, std::span<const std::uint8_t> data) {
    Files::CreateFolder(StoreFolder);
    Files::WriteAll(DataPath(meta.name), data);
    const nlohmann::json json{{"playedSeconds", meta.totalPlayedSeconds}, {"description", meta.description}};
    Files::WriteText(MetaPath(meta.name), json.dump(1));
}

// The copy "made on another device" meets the stored one: the longer play time wins.
void ResolveConflict(const std::string& name) {
    State& s = S();
    if (!s.settings.cloudRecord || s.settings.cloudRecord->name != name) return;
    const Settings::CloudRecord cloud = *s.settings.cloudRecord;
    // Cleared before the comparison and the file access, so a record whose file can't be read
    // makes one open fail and doesn't come back on the next.
    s.settings.cloudRecord.reset();  // one conflict per configured record
    const SavedGameMetadata stored = ReadMeta(name);
    const bool storedExists = Files::Exists(DataPath(name));
    // A tie keeps the stored copy: 300 s stored against 300 s from the cloud changes nothing,
    // while 200 s stored is replaced. With no stored data the cloud copy is taken whatever its
    // play time.
    if (storedExists && stored.totalPlayedSeconds >= cloud.playedSeconds) return;
    SavedGameMetadata meta;
    meta.name = name;
    meta.totalPlayedSeconds = cloud.playedSeconds;
    meta.description = "Saved game from another device";
    // Read in full before WriteGame starts, so a failed read leaves the stored game as it was.
    const auto bytes = Files::ReadAll(cloud.file, MaxGameBytes);
    WriteGame(meta, bytes);
}

constexpr const char* AchievementsFile = "achievements.json";
constexpr std::size_t MaxAchievements = 1000;

std::filesystem::path AchievementsPath() { return std::filesystem::path(StoreFolder) / AchievementsFile; }

// The stored progress by id; a damaged file counts as none stored (logged).
std::map<std::string, double> ReadAchievements() {
    std::map<std::string, double> progress;
    if (!Files::Exists(AchievementsPath())) return progress;
    try {
        const auto json = nlohmann::json::parse(Files::ReadText(AchievementsPath(), MaxSettingsBytes));
        if (!json.is_object()) throw std::runtime_error("not an object");
        for (const auto& [id, value] : json.items())
            if (value.is_number() && IsSafeName(id) && progress.size() < MaxAchievements)
                progress[id] = std::clamp(value.get<double>(), 0.0, 100.0);
    } catch (const std::exception& error) {
        Log::Warning(std::string("GamesServices: the achievements file is damaged (") + error.what() + "); starting afresh");
        progress.clear();
    }
    return progress;
}

// The achievements window: a tap anywhere on it closes it.
class AchievementsWindow : public Component, public PointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { World::Destroy(&Owner()); }
};

// Kept outside State, so Reset doesn't forget a window that is open.
Handle<AchievementsWindow>& ShownAchievements() {
    static Handle<AchievementsWindow> window;
    return window;
}

// The list is a snapshot taken on opening; progress reported later doesn't change the text.
// Percentages are cut, not rounded, so 99.9 shows as 99% and 100% appears only for a finished
// achievement.
GameObject* MakeAchievementsWindow() {
    std::string list = "Achievements";
    const auto progress = ReadAchievements();
    if (progress.empty()) list += "\n\nnone yet";
    for (const auto& [id, percent] : progress)
        list += "\n" + id + ": " + std::to_string(static_cast<int>(percent)) + "%";
    StandInWindow window = MakeStandInWindow("Achievements", list, 40, 0.1f);
    ShownAchievements() = window.back->AddComponent<AchievementsWindow>();
    return window.root;
}

}  // namespace

void GamesServices::ReportAchievement(const std::string& id, double percent, std::function<void(ServiceStatus)> callback) {
    Later([id, percent, callback = std::move(callback)] {
        ServiceStatus status = ServiceStatus::Success;
        if (!S().signedIn) {
            status = ServiceStatus::NotAuthorized;
        } else if (!IsSafeName(id) || !std::isfinite(percent)) {
            status = ServiceStatus::InternalError;
        } else {
            try {
                auto progress = ReadAchievements();
                // The cap stops new ids only; one already stored can still be raised when the list
                // is full.
                if (progress.size() >= MaxAchievements && !progress.contains(id)) throw std::runtime_error("too many achievements");
                double& stored = progress[id];
                // A new id starts at 0 through the map's operator[]. With 60 stored, reporting 40
                // keeps 60, and reporting 150 stores 100.
                stored = std::max(stored, std::clamp(percent, 0.0, 100.0));
                nlohmann::json json = nlohmann::json::object();
                for (const auto& [name, value] : progress) json[name] = value;
                Files::CreateFolder(StoreFolder);
                Files::WriteText(AchievementsPath(), json.dump(1));
            } catch (const std::exception& error) {
                Log::Warning(std::string("GamesServices: reporting '") + id + "': " + error.what());
                status = ServiceStatus::InternalError;
            }
        }
        if (callback) callback(status);
    });
}

void GamesServices::ShowAchievements(std::function<void(ServiceStatus)> callback) {
    Later([callback = std::move(callback)] {
        ServiceStatus status = ServiceStatus::Success;
        if (!S().signedIn) {
            status = ServiceStatus::NotAuthorized;
        } else if (!IsShowingAchievements()) {
            MakeAchievementsWindow();
        }
        if (callback) callback(status);
    });
}

bool GamesServices::IsShowingAchievements() {
    AchievementsWindow* window = ShownAchievements().Get();
    // A window already being destroyed counts as closed, so ShowAchievements can open a new one
    // straight after the tap.
    return window && !window->IsDestroying();
}

std::vector<std::pair<std::string, double>> GamesServices::Achievements() {
    const auto progress = ReadAchievements();
    return {progress.begin(), progress.end()};
}

const char* StatusName(ServiceStatus status) {
    switch (status) {
        case ServiceStatus::Success: return "Success";
        case ServiceStatus::Canceled: return "Canceled";
        case ServiceStatus::NotAuthorized: return "NotAuthorized";
        case ServiceStatus::NetworkError: return "NetworkError";
        case ServiceStatus::InternalError: return "InternalError";
        case ServiceStatus::Timeout: return "Timeout";
    }
    return "Unknown";
}

void GamesServices::Initialize() {
    State& s = S();
    if (s.initialized) return;
    // Set before reading, so the settings file is read once. Edits made while running take effect
    // only after Reset and another Initialize.
    s.initialized = true;
    s.settings = ReadSettings();
}

bool GamesServices::IsInitialized() { return S().initialized; }

// The prompt flag is ignored. Without Initialize by the time of completion the result is
// InternalError. Any result other than Success also signs out a user who was signed in.
void GamesServices::SignIn(bool, std::function<void(ServiceStatus)> callback) {
    Later([callback = std::move(callback)] {
        State& s = S();
        const ServiceStatus status = s.initialized ? s.settings.signIn : ServiceStatus::InternalError;
        s.signedIn = status == ServiceStatus::Success;
        if (callback) callback(status);
    });
}

// Takes effect without queuing, so requests already waiting complete with NotAuthorized. A sign-in
// still in the queue can sign the user in again.
void GamesServices::SignOut() { S().signedIn = false; }

bool GamesServices::IsSignedIn() { return S().signedIn; }

std::string GamesServices::DisplayName() { return S().signedIn ? S().settings.displayName : std::string(); }

void GamesServices::OpenSavedGame(const std::string& name, OpenCallback callback) {
    Later([name, callback = std::move(callback)] {
        State& s = S();
        std::optional<SavedGameMetadata> meta;
        ServiceStatus status = ServiceStatus::Success;
        if (!s.signedIn) {
            status = ServiceStatus::NotAuthorized;
        } else if (s.settings.failOpen) {
            status = *s.settings.failOpen;
        } else if (!IsSafeName(name)) {
            status = ServiceStatus::InternalError;
        } else {
            try {
                // Must come before the existence test: a cloud copy may create the game, and an
                // empty one is written only if there is still no data.
                ResolveConflict(name);
                if (!Files::Exists(DataPath(name))) WriteGame(SavedGameMetadata{name, false, 0.0, {}}, {});
                meta = ReadMeta(name);
                meta->isOpen = true;
            } catch (const std::exception& error) {
                Log::Warning(std::string("GamesServices: opening '") + name + "': " + error.what());
                status = ServiceStatus::InternalError;
                meta.reset();
            }
        }
        if (callback) callback(status, meta);
    });
}

// The open flag is checked in the metadata the caller passes, which is copied into the request. A
// missing data file gives Success with no bytes.
void GamesServices::ReadSavedGame(const SavedGameMetadata& game, ReadCallback callback) {
    Later([game, callback = std::move(callback)] {
        State& s = S();
        std::vector<std::uint8_t> bytes;
        ServiceStatus status = ServiceStatus::Success;
        if (!s.signedIn) {
            status = ServiceStatus::NotAuthorized;
        } else if (s.settings.failRead) {
            status = *s.settings.failRead;
        } else if (!game.isOpen || !IsSafeName(game.name)) {
            status = ServiceStatus::InternalError;
        } else {
            try {
                if (Files::Exists(DataPath(game.name))) bytes = Files::ReadAll(DataPath(game.name), MaxGameBytes);
            } catch (const std::exception& error) {
                Log::Warning(std::string("GamesServices: reading '") + game.name + "': " + error.what());
                status = ServiceStatus::InternalError;
                bytes.clear();
            }
        }
        if (callback) callback(status, std::move(bytes));
    });
}

void GamesServices::CommitSavedGame(const SavedGameMetadata& game, double playedSeconds, std::string description,
                                    std::vector<std::uint8_t> data, OpenCallback callback) {
    Later([game, playedSeconds, description = std::move(description), data = std::move(data),
           callback = std::move(callback)] {
        State& s = S();
        std::optional<SavedGameMetadata> meta;
        ServiceStatus status = ServiceStatus::Success;
        if (!s.signedIn) {
            status = ServiceStatus::NotAuthorized;
        } else if (s.settings.failCommit) {
            status = *s.settings.failCommit;
        } else if (!game.isOpen || !IsSafeName(game.name)) {
            status = ServiceStatus::InternalError;
        } else if (data.size() > MaxGameBytes) {
            s.failureReason = "the saved game is " + std::to_string(data.size()) +
                              " bytes, over the service's limit of " + std::to_string(MaxGameBytes) +
                              " bytes (3 MiB); the stored copy is kept";
            Log::Warning("GamesServices: committing '" + game.name + "': " + s.failureReason);
            status = ServiceStatus::InternalError;
        } else {
            try {
                SavedGameMetadata written{game.name, false, std::max(0.0, playedSeconds), description};
                WriteGame(written, data);
                // Assigned only after both files are written, so a failed commit hands the
                // callback no metadata.
                meta = written;
            } catch (const std::exception& error) {
                s.failureReason = error.what();
                Log::Warning("GamesServices: committing '" + game.name + "': " + s.failureReason);
                status = ServiceStatus::InternalError;
            }
        }
        if (callback) callback(status, meta);
    });
}

// The reference points into the shared state, so copy the text to keep it beyond the completion.
const std::string& GamesServices::FailureReason() { return S().failureReason; }

// Completions taken out for delivery no longer count, including the one running and others due on
// the same frame.
int GamesServices::PendingCount() { return static_cast<int>(S().pending.size()); }

void GamesServices::Reset() {
    // The hook stays registered with the loop through a reset. Forgetting it would make the next
    // request add a second one.
    std::weak_ptr<int> hook = S().hookAlive;
    S() = State{};
    S().hookAlive = hook;
}

}  // namespace engine
