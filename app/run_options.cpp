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
        throw RunOptionsError("--launch: the power must be a number from 0 to 1, not \"" + text + "\"");
    return value;
}

}  // namespace

RunOptions ExtractRunOptions(std::vector<std::string>& args) {
    RunOptions options;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool isRunFlag = arg == "--level" || arg == "--vehicle" || arg == "--doll" || arg == "--launch";
        if (!isRunFlag) {
            rest.push_back(arg);
            continue;
        }
        if (i + 1 >= args.size()) throw RunOptionsError(arg + " needs a value");
        const std::string& value = args[++i];
        if (arg == "--level") options.level = value;
        if (arg == "--vehicle") options.vehicle = value;
        if (arg == "--doll") options.doll = value;
        if (arg == "--launch") options.launch = ParsePower(value);
    }
    args = std::move(rest);
    return options;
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
