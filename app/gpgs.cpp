/*
 * Wraps the games service behind static calls that check their preconditions, log the outcome and
 * pass the status on. The expected order is Init, Login, LoadGameData, then reads and saves. One
 * shared state holds the metadata of the saved game, and its isOpen flag decides whether a read or
 * save can go ahead or must open the game first. A call refused by a precondition logs a warning
 * and returns without running its callback.
 */
#include "app/gpgs.h"

#include <ctime>
#include <utility>

#include "engine/base/log.h"

namespace {

struct State {
    bool isInited = false;
    bool isLogEnabled = false;
    std::optional<engine::SavedGameMetadata> gameData;
};

// A function-local static is built on first use, so the state is ready even for a call made during
// static initialisation.
State& S() {
    static State state;
    return state;
}

// Labels the save with the device's local time. The formatted text takes 19 characters, well
// inside the buffer.
std::string Description() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &local);
    return std::string("Saved game at ") + text;
}

}  // namespace

void GPGS::Init(bool isLogEnabled) {
    State& s = S();
    // A second Init changes nothing, including the logging choice; after Reset it takes effect
    // again.
    if (s.isInited) return;
    s.isInited = true;
    s.isLogEnabled = isLogEnabled;
    engine::GamesServices::Initialize();
}

bool GPGS::IsInited() { return S().isInited; }
bool GPGS::IsLogEnabled() { return S().isLogEnabled; }
// Asks the service each time instead of keeping a copy, so a sign-out is seen by the next call.
bool GPGS::IsLogined() { return engine::GamesServices::IsSignedIn(); }
std::string GPGS::UserDisplayName() { return engine::GamesServices::DisplayName(); }
// Returns a reference to the live state, so its content changes with an open, a commit or a Reset.
// Copy it to keep a snapshot.
const std::optional<engine::SavedGameMetadata>& GPGS::GameData() { return S().gameData; }

void GPGS::Login(bool mayPrompt, std::function<void(bool)> callback) {
    if (!IsInited()) {
        Log("Can't login. Is not inited!", true);
        return;
    }
    if (IsLogined()) {
        Log("Is already logined!", true);
        return;
    }
    engine::GamesServices::SignIn(mayPrompt, [callback = std::move(callback)](Status status) {
        Log(std::string("Login is ") + engine::StatusName(status), false);
        // Every status other than Success reaches the caller as false; the exact one appears just
        // in the log.
        if (callback) callback(status == Status::Success);
    });
}

void GPGS::Logout() {
    if (!IsLogined()) {
        Log("Can't logout. Is not logined!", true);
        return;
    }
    engine::GamesServices::SignOut();
}

void GPGS::ReportAchievement(const std::string& id, float progress) {
    if (!IsLogined()) {
        Log("Can't report an achievement. Is not logined!", true);
        return;
    }
    engine::GamesServices::ReportAchievement(id, progress, [id](Status status) {
        Log("Achievement " + id + " reported " + (status == Status::Success ? "successfuly" : "unsuccessfuly"), false);
    });
}

void GPGS::ShowAchievements(std::function<void(Status)> callback) {
    if (!IsLogined()) {
        Log("Can't show an achievements. Is not logined!", true);
        return;
    }
    engine::GamesServices::ShowAchievements([callback = std::move(callback)](Status status) {
        Log(std::string("Showing achievement. ") + engine::StatusName(status), false);
        if (callback) callback(status);
    });
}

void GPGS::LoadGameData(std::function<void(Status)> callback) {
    if (!IsLogined()) {
        Log("Can't load a game. Is not logined!", true);
        return;
    }
    // Refuses once metadata is held. Reopening a closed game goes through OpenGameData, which has
    // no such check.
    if (S().gameData) {
        Log("Can't load a game. Game is already loaded", true);
        return;
    }
    OpenGameData(std::move(callback));
}

void GPGS::OpenGameData(std::function<void(Status)> callback) {
    if (!IsLogined()) {
        Log("Can't open a game. Is not logined!", true);
        return;
    }
    engine::GamesServices::OpenSavedGame(
        SAVED_GAME_NAME, [callback = std::move(callback)](Status status, std::optional<engine::SavedGameMetadata> meta) {
            if (status == Status::Success && meta) {
                // Replaced on success alone, so a failed reopening leaves the earlier metadata in
                // place.
                S().gameData = std::move(meta);
                Log("Game was opened", false);
            } else {
                Log(std::string("Can't open a game. ") + engine::StatusName(status), true);
            }
            if (callback) callback(status);
        });
}

void GPGS::ReadGameDataBytes(std::function<void(Status, std::vector<std::uint8_t>)> callback) {
    if (!IsLogined()) {
        Log("Can't read game bytes. Is not logined!", true);
        return;
    }
    if (!S().gameData) {
        Log("Can't read game bytes. Game is not loaded", true);
        return;
    }
    if (S().gameData->isOpen) {
        ReadBinaryData(std::move(callback));
        return;
    }
    // The lambda is mutable so that the captured callback can be moved on; in a const lambda
    // std::move would end in a copy.
    OpenGameData([callback = std::move(callback)](Status status) mutable {
        if (status == Status::Success) ReadBinaryData(std::move(callback));
    });
}

// Dereferences the metadata without a check, so callers must make sure it is present, as
// ReadGameDataBytes does.
void GPGS::ReadBinaryData(std::function<void(Status, std::vector<std::uint8_t>)> callback) {
    engine::GamesServices::ReadSavedGame(
        *S().gameData, [callback = std::move(callback)](Status status, std::vector<std::uint8_t> bytes) {
            if (status == Status::Success) {
                Log("Game bytes was readed", false);
            } else {
                Log(std::string("Can't read game bytes. ") + engine::StatusName(status), true);
            }
            if (callback) callback(status, std::move(bytes));
        });
}

void GPGS::SaveGameData(std::vector<std::uint8_t> bytes, PlayedTime playedTime, std::function<void(Status)> callback) {
    if (!IsLogined()) {
        Log("Can't save a game. Is not logined!", true);
        return;
    }
    if (!S().gameData) {
        Log("Can't save a game. Game is not loaded!", true);
        return;
    }
    // An open game is committed directly. After an earlier commit the flag is false, so the save
    // first reopens the game and carries the bytes and played time along in the lambda.
    if (S().gameData->isOpen) {
        CommitUpdate(std::move(bytes), playedTime, std::move(callback));
        return;
    }
    OpenGameData([bytes = std::move(bytes), playedTime, callback = std::move(callback)](Status status) mutable {
        if (status == Status::Success) CommitUpdate(std::move(bytes), playedTime, std::move(callback));
    });
}

void GPGS::CommitUpdate(std::vector<std::uint8_t> bytes, PlayedTime playedTime, std::function<void(Status)> callback) {
    // Copied before the flag is cleared, so the service still receives metadata marked as open
    // while the shared state already counts as closed. A save requested before this commit reports
    // back will therefore reopen the game.
    engine::SavedGameMetadata game = *S().gameData;
    // The client closes a saved game when it commits it; the next save opens it again.
    S().gameData->isOpen = false;
    engine::GamesServices::CommitSavedGame(
        game, static_cast<double>(playedTime.count()), Description(), std::move(bytes),
        [callback = std::move(callback)](Status status, std::optional<engine::SavedGameMetadata> meta) {
            if (status == Status::Success && meta) {
                // The returned metadata takes over, including its isOpen value, and is what the
                // next save starts from.
                S().gameData = std::move(meta);
                Log("Game was saved", false);
            } else if (const std::string& reason = engine::GamesServices::FailureReason(); !reason.empty()) {
                // The copy did not reach the cloud for a reason someone can act on (its
                // size): said whether or not the wrapper's own lines are on.
                engine::Log::Warning(std::string("GPGS - Can't save a game. ") + engine::StatusName(status) + ": " +
                                     reason);
            } else {
                Log(std::string("Can't save a game. ") + engine::StatusName(status), true);
            }
            if (callback) callback(status);
        });
}

// Silent unless Init was given isLogEnabled, so nothing is written through here before Init.
void GPGS::Log(const std::string& text, bool isWarning) {
    if (!S().isLogEnabled) return;
    if (isWarning) {
        engine::Log::Warning("GPGS - " + text);
    } else {
        engine::Log::Info("GPGS - " + text);
    }
}

// Assigning a fresh State drops the metadata, the logging choice and the initialised flag
// together, so Init must run again before Login is accepted.
void GPGS::Reset() {
    S() = State{};
    engine::GamesServices::Reset();
}
