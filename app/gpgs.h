#pragma once
// The game's wrapper over the games-services client: sign-in, the one saved game that
// holds the player's record, the display name and developer log lines.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/games_services.h"

/// Static wrapper. A refused call (not initialised, not signed in, nothing opened)
/// logs a warning and runs no callback. Completions arrive on the main thread on a
/// later frame. Main thread only.
class GPGS {
public:
    GPGS() = delete;

    /// The name of the saved game that holds the player's record.
    static constexpr const char* SAVED_GAME_NAME = "GPGSgame";
    /// A status of one request.
    using Status = engine::ServiceStatus;
    /// Played time of a saved game.
    using PlayedTime = std::chrono::seconds;

    /// Once per process: configures the client with saved games and initialises it.
    static void Init(bool isLogEnabled);
    /// The client has been configured.
    static bool IsInited();
    /// Log lines are written.
    static bool IsLogEnabled();
    /// A user is signed in.
    static bool IsLogined();
    /// The signed-in user's name.
    static std::string UserDisplayName();
    /// The saved game as last opened or committed; none before the first open.
    static const std::optional<engine::SavedGameMetadata>& GameData();

    /// Signs in; the callback gets true for success.
    static void Login(bool mayPrompt, std::function<void(bool)> callback);
    /// Signs out.
    static void Logout();
    /// Opens the saved game the first time (refused once it is loaded).
    static void LoadGameData(std::function<void(Status)> callback);
    /// Opens the saved game with conflict resolution by the longer play time.
    static void OpenGameData(std::function<void(Status)> callback);
    /// Reads the saved game's bytes, opening it again first when a commit closed it.
    static void ReadGameDataBytes(std::function<void(Status, std::vector<std::uint8_t>)> callback);
    /// Writes bytes and play time, opening the game again first when a commit closed it.
    static void SaveGameData(std::vector<std::uint8_t> bytes, PlayedTime playedTime,
                             std::function<void(Status)> callback = {});
    /// Reports an achievement's progress (percent); logs whether it was taken.
    static void ReportAchievement(const std::string& id, float progress);
    /// Opens the service's achievements view; the callback gets its status.
    static void ShowAchievements(std::function<void(Status)> callback = {});
    /// "GPGS - " + text as a warning or information line, when logging is on.
    static void Log(const std::string& text, bool isWarning);

    /// Forgets everything (tests).
    static void Reset();

private:
    static void ReadBinaryData(std::function<void(Status, std::vector<std::uint8_t>)> callback);
    static void CommitUpdate(std::vector<std::uint8_t> bytes, PlayedTime playedTime, std::function<void(Status)> callback);
};
