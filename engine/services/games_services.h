#pragma once
// A stand-in for a games-services client: sign-in, the player's display name and saved
// games kept in a folder of the data directory, with the same operations and
// completions as the real service.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// The result of one request.
enum class ServiceStatus {
    Success,
    Canceled,       ///< the user closed the sign-in
    NotAuthorized,  ///< no user is signed in
    NetworkError,   ///< the service could not be reached
    InternalError,  ///< the service failed (a damaged store, a refused write)
    Timeout,
};

/// The status's name, as developer log lines show it.
const char* StatusName(ServiceStatus status);

/// The client's handle of one saved game.
struct SavedGameMetadata {
    /// The saved game's name.
    std::string name;
    /// Open for reading and one commit; a commit closes it.
    bool isOpen = false;
    /// Total play time stored with it, in seconds.
    double totalPlayedSeconds = 0.0;
    /// The description of the last commit.
    std::string description;
};

/// Static facade of the stand-in. Every completion runs on the main thread from the
/// frame loop, on a later frame than its request (after the configured delay), never
/// inside the call. Saved games live in "GamesServices/" of the data folder as
/// "<name>.data" (the bytes) and "<name>.json" (played seconds, description).
///
/// Settings: the "gamesServices" section of "services.json" in the data folder, read
/// at Initialize:
///   {"gamesServices": {"signIn": "success",      // or "canceled", "networkError"...
///                      "displayName": "Player",
///                      "delaySeconds": 0.1,       // before each completion (0 to 10)
///                      "fail": {"open": "networkError", "read": "...", "commit": "..."},
///                      "cloudRecord": {"name": "GPGSgame", "file": "cloud.gd", "playedSeconds": 300}}}
/// A "cloudRecord" stands for a copy of the saved game made on another device: the
/// next open resolves it against the stored copy, keeping the one with the longer play
/// time, as the service's automatic conflict resolution does; its "file" is a name
/// inside the data folder (a full path or one climbing out of it is refused). Main
/// thread only.
class GamesServices {
public:
    /// Opening completion: the status and, on success, the opened game.
    using OpenCallback = std::function<void(ServiceStatus, std::optional<SavedGameMetadata>)>;
    /// Reading completion: the status and the bytes (empty for a new game).
    using ReadCallback = std::function<void(ServiceStatus, std::vector<std::uint8_t>)>;

    /// Reads the settings and makes the client ready; later calls change nothing.
    static void Initialize();
    /// Whether Initialize has run.
    static bool IsInitialized();
    /// Signs in (the stand-in never prompts); one completion with the configured result.
    static void SignIn(bool mayPrompt, std::function<void(ServiceStatus)> callback);
    /// Signs out at once.
    static void SignOut();
    /// A user is signed in.
    static bool IsSignedIn();
    /// The signed-in user's name; empty when nobody is.
    static std::string DisplayName();
    /// Opens (or creates, with empty data) the saved game `name`, resolving a pending
    /// conflicting copy by the longer play time.
    static void OpenSavedGame(const std::string& name, OpenCallback callback);
    /// Reads the data of an open saved game.
    static void ReadSavedGame(const SavedGameMetadata& game, ReadCallback callback);
    /// Writes `data` with the play time and description to an open saved game and
    /// closes it; the new metadata comes with the completion. Data over the service's
    /// 3 MiB limit is refused with a warning that gives its size.
    static void CommitSavedGame(const SavedGameMetadata& game, double playedSeconds, std::string description,
                                std::vector<std::uint8_t> data, OpenCallback callback);
    /// Raises the signed-in player's progress (0 to 100 percent; never lowered) of the
    /// achievement `id`, kept in "GamesServices/achievements.json".
    static void ReportAchievement(const std::string& id, double percent, std::function<void(ServiceStatus)> callback);
    /// Opens a window over everything that lists the achievements and their progress;
    /// a tap on it closes it. The completion reports whether it could be opened.
    static void ShowAchievements(std::function<void(ServiceStatus)> callback);
    /// The achievements window is open.
    static bool IsShowingAchievements();
    /// The stored progress of every achievement, by id (empty when none is stored).
    static std::vector<std::pair<std::string, double>> Achievements();
    /// What the service said about the failure whose completion is running (a saved
    /// game over the size limit, a refused write); empty for a bare status. Read it
    /// inside the completion: the next one clears it.
    static const std::string& FailureReason();
    /// Requests not yet completed.
    static int PendingCount();
    /// Forgets the settings, the user and every pending completion (tests).
    static void Reset();
};

}  // namespace engine
