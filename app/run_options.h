#pragma once
// The developer flags of a scripted run: level (built-in or the player's own), vehicle,
// doll and launch power.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/host/host.h"

class ShopCatalogue;

/// What the run flags ask for. Scripted runs, screenshots and outside checks use them:
///   flingdoll --headless --scene Game --level "Simple Stairs" --vehicle None --launch 0.8
struct RunOptions {
    /// --level NAME: the built-in level the run starts on.
    std::optional<std::string> level;
    /// --vehicle NAME: the vehicle ridden; "None" is on foot.
    std::optional<std::string> vehicle;
    /// --doll NAME: the doll launched.
    std::optional<std::string> doll;
    /// --launch POWER: launch with this power (0..1) once the set-up is done.
    std::optional<float> launch;
    /// --custom-level NAME: the saved custom level the run starts on.
    std::optional<std::string> customLevel;

    /// --save-replay NAME (with --launch): save the run's replay under NAME when its
    /// results are saved.
    std::optional<std::string> saveReplay;
    /// --replay NAME: open the saved replay NAME in the viewer and play it.
    std::optional<std::string> replay;

    /// Whether any run flag was given.
    bool Any() const { return level || vehicle || doll || launch || customLevel || saveReplay; }
};

/// A run flag that cannot be used; the text says why (and lists the known names).
class RunOptionsError : public std::runtime_error {
public:
    /// The message says what is wrong.
    using std::runtime_error::runtime_error;
};

/// The run flags as the game's own command-line options, so the engine's parser reads
/// them with the same rules as its own (a flag is never another's value) and --help lists
/// them. Each fills `into`, which must outlive the parse; a power that is not a number
/// in 0..1 is refused.
std::vector<engine::CommandLineOption> RunCommandLineOptions(RunOptions& into);

/// Checks the names against the catalogues (built by App::Init), the saved custom
/// levels' names and the scene: the flags belong to the run scene, so another --scene is
/// refused, and one run has one level. Throws RunOptionsError naming the unknown name
/// and listing the known ones.
void ValidateRunOptions(const RunOptions& options, const std::string& scene, const ShopCatalogue& levels,
                        const ShopCatalogue& vehicles, const ShopCatalogue& dolls,
                        const std::vector<std::string>& customLevelNames = {});

/// The names of the player's custom levels read at start-up (App::CustomLevels).
std::vector<std::string> SavedCustomLevelNames();

/// The scene to start in: the one asked for, else "Replay" for --replay, "Game" for
/// the run flags, else `first`.
std::string RunOptionsScene(const RunOptions& options, const std::string& asked, const std::string& first);

/// Checks the replay flags: --save-replay needs --launch and a name that keeps a letter,
/// digit or blank; --replay needs the scene "Replay", no run flag, and the name of a
/// saved replay (the error lists the saved ones). Call after App::Init.
void ValidateReplayOptions(const RunOptions& options, const std::string& scene);

/// Hands the replay flags over: the name to save under, or the saved replay opened (and
/// played at once) by the viewer. A saved replay that cannot be read throws
/// RunOptionsError saying why.
void ApplyReplayOptions(const RunOptions& options);

/// Hands the choices to the run: the level to the run request (a custom level as the
/// player's own, found by name in App::CustomLevels), the vehicle and doll to the run
/// controller's choices, and the launch power to its scripted launch.
void ApplyRunOptions(const RunOptions& options);
