#include "app/run_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "app/app.h"
#include "foundation/player/shop_catalogue.h"
#include "gameplay/run/game.h"

namespace {

std::string KnownNames(const ShopCatalogue& catalogue, bool withNone) {
    std::string names = withNone ? "\"None\"" : "";
    for (const auto& [name, price] : catalogue) {
        if (withNone && name == "None") continue;  // the on-foot tile, already listed
        if (!names.empty()) names += ", ";
        names += "\"" + name + "\"";
    }
    return names.empty() ? "(none)" : names;
}

void Check(const std::optional<std::string>& value, const char* flag, const ShopCatalogue& catalogue, bool withNone) {
    if (!value) return;
    if (withNone && *value == "None") return;
    if (catalogue.Contains(*value)) return;
    throw RunOptionsError(std::string(flag) + ": unknown name \"" + *value + "\"; known: " + KnownNames(catalogue, withNone));
}

float ParsePower(const std::string& text) {
    float value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || ptr != end || !std::isfinite(value) || value < 0 || value > 1)
        throw RunOptionsError("the power must be a number from 0 to 1, not \"" + text + "\"");
    return value;
}

}  // namespace

std::vector<engine::CommandLineOption> RunCommandLineOptions(RunOptions& into) {
    return {
        {"--level", "NAME", "with --scene Game: start the run on this built-in level",
         [&into](const std::string& value) { into.level = value; }},
        {"--vehicle", "NAME", "with --scene Game: ride this vehicle (\"None\": on foot)",
         [&into](const std::string& value) { into.vehicle = value; }},
        {"--doll", "NAME", "with --scene Game: launch this doll",
         [&into](const std::string& value) { into.doll = value; }},
        {"--launch", "POWER", "with --scene Game: launch with this power (0 to 1) once the run is set up",
         [&into](const std::string& value) { into.launch = ParsePower(value); }},
    };
}

void ValidateRunOptions(const RunOptions& options, const std::string& scene, const ShopCatalogue& levels,
                        const ShopCatalogue& vehicles, const ShopCatalogue& dolls) {
    if (!options.Any()) return;
    if (scene != "Game") throw RunOptionsError("--level, --vehicle, --doll and --launch need --scene Game");
    Check(options.level, "--level", levels, false);
    Check(options.vehicle, "--vehicle", vehicles, true);
    Check(options.doll, "--doll", dolls, false);
}

void ApplyRunOptions(const RunOptions& options) {
    if (options.level) {
        App::CurrentLevelName = *options.level;
        App::CustomLevel.reset();
        // A level given by name starts with no props chosen for another one.
        Game::_propNames.clear();
        Game::_propNamesSet = false;
    }
    if (options.vehicle) {
        Game::_vehicleName = *options.vehicle == "None" ? std::string() : *options.vehicle;
        if (Game::_vehicleName.empty()) Game::_isManualMode = false;
    }
    if (options.doll) Game::_dollName = *options.doll;
    Game::LaunchWhenReady = options.launch;
}
