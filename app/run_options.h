#pragma once
// The developer flags of a scripted run: level, vehicle, doll and launch power.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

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

    /// Whether any run flag was given.
    bool Any() const { return level || vehicle || doll || launch; }
};

/// A run flag that cannot be used; the text says why (and lists the known names).
class RunOptionsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Takes the run flags out of `args` (the program's arguments, argv[0] excluded), so the
/// engine's parser never sees them; the other arguments stay in order. Throws
/// RunOptionsError for a flag without its value or a power that is not a number in 0..1.
RunOptions ExtractRunOptions(std::vector<std::string>& args);

/// Checks the names against the catalogues (built by App::Init) and the scene: the
/// flags belong to the run scene, so another --scene is refused. Throws RunOptionsError
/// naming the unknown name and listing the known ones.
void ValidateRunOptions(const RunOptions& options, const std::string& scene, const ShopCatalogue& levels,
                        const ShopCatalogue& vehicles, const ShopCatalogue& dolls);

/// Hands the choices to the run: the level to App, the vehicle and doll to the run
/// controller's choices, and the launch power to its scripted launch.
void ApplyRunOptions(const RunOptions& options);
