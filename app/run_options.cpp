/*
 * Turns the developer flags into a RunOptions, checks them and hands them to the run or the replay
 * viewer. Parsing only stores values, apart from the launch power, which is checked on the spot;
 * names wait for the validators because they need the loaded catalogues and saved files. The start
 * scene is worked out first, then both validators run against it, and the Apply functions come
 * last, since they assume checked options. A refused flag is reported by throwing RunOptionsError.
 */
#include "app/run_options.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <memory>
#include <cmath>
#include <cstdlib>

#include "app/app.h"
#include "foundation/custom_level/custom_level.h"
#include "foundation/player/shop_catalogue.h"
#include "gameplay/run/game.h"
#include "replay/replay.h"
#include "replay/replay_manager.h"

namespace {

// Builds the list for error texts: the names A and B become "A", "B" with the quotes included, and
// an empty list becomes (none).
std::string Quoted(const std::vector<std::string>& list) {
    std::string names;
    for (const std::string& name : list) {
        if (!names.empty()) names += ", ";
        names += "\"" + name + "\"";
    }
    return names.empty() ? "(none)" : names;
}

// With `withNone` set, "None" comes first even if the catalogue lacks it; otherwise the
// catalogue's names are listed just as they stand.
std::string KnownNames(const ShopCatalogue& catalogue, bool withNone) {
    std::vector<std::string> names;
    if (withNone) names.push_back("None");
    for (const auto& [name, price] : catalogue)
        if (!withNone || name != "None") names.push_back(name);  // the on-foot tile is listed once
    return Quoted(names);
}

// The first level of that name wins. A level without a name counts as "", the same rule
// SavedCustomLevelNames uses, so a name that passed validation is found here.
std::shared_ptr<CustomLevel> SavedCustomLevel(const std::string& name) {
    for (const auto& level : App::CustomLevels())
        if (level && level->Name.value_or("") == name) return level;
    return nullptr;
}

// A flag that was not given passes. "None" is accepted ahead of the catalogue lookup, so going on
// foot doesn't depend on the catalogue having such an entry.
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
    // The whole text must be a number: "0.8" passes, while "0.8x" stops at the x and leaves `ptr`
    // short of `end`. An empty text gives an error code. The finite test is needed because
    // from_chars also reads "nan", which would slip through both range comparisons.
    if (error != std::errc() || ptr != end || !std::isfinite(value) || value < 0 || value > 1)
        throw RunOptionsError("the power must be a number from 0 to 1, not \"" + text + "\"");
    return value;
}

}  // namespace

// The callbacks keep a reference to `into` and run later, during the parse. A callback that runs
// twice for one flag keeps the later value.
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
        {"--custom-level", "NAME", "start the run on the saved custom level NAME (implies --scene Game)",
         [&into](const std::string& value) { into.customLevel = value; }},
        {"--save-replay", "NAME", "with --launch: save the run's replay under this name when its results are saved",
         [&into](const std::string& value) { into.saveReplay = value; }},
        {"--replay", "NAME", "open the saved replay of this name and play it (implies --scene Replay)",
         [&into](const std::string& value) { into.replay = value; }},
    };
}

void ValidateRunOptions(const RunOptions& options, const std::string& scene, const ShopCatalogue& levels,
                        const ShopCatalogue& vehicles, const ShopCatalogue& dolls,
                        const std::vector<std::string>& customLevelNames) {
    // Any() leaves out --replay, so a start that only plays a replay passes here in whatever scene
    // and is checked by ValidateReplayOptions.
    if (!options.Any()) return;
    if (scene != "Game")
        throw RunOptionsError("--level, --custom-level, --vehicle, --doll, --launch and --save-replay need --scene Game");
    if (options.level && options.customLevel)
        throw RunOptionsError("--level and --custom-level each choose the run's level: give one of them");
    if (options.customLevel &&
        std::find(customLevelNames.begin(), customLevelNames.end(), *options.customLevel) == customLevelNames.end())
        throw RunOptionsError("--custom-level: no saved custom level \"" + *options.customLevel +
                              "\"; saved: " + Quoted(customLevelNames));
    // Only the vehicle may be "None" regardless of its catalogue; a level or doll must be listed
    // by name.
    Check(options.level, "--level", levels, false);
    Check(options.vehicle, "--vehicle", vehicles, true);
    Check(options.doll, "--doll", dolls, false);
}

std::vector<std::string> SavedCustomLevelNames() {
    std::vector<std::string> names;
    for (const auto& level : App::CustomLevels())
        if (level) names.push_back(level->Name.value_or(""));
    return names;
}

// An explicitly asked scene wins even if it doesn't suit the flags, and the validators then refuse
// the mismatch. With nothing asked, --launch 0.8 alone gives "Game", and no flags at all give
// `first`.
std::string RunOptionsScene(const RunOptions& options, const std::string& asked, const std::string& first) {
    if (!asked.empty()) return asked;
    if (options.replay) return "Replay";
    return options.Any() ? "Game" : first;
}

void ValidateReplayOptions(const RunOptions& options, const std::string& scene) {
    if (options.saveReplay) {
        if (!options.launch) throw RunOptionsError("--save-replay needs --launch: only a launched run is recorded");
        if (ReplayManager::CorrectName(*options.saveReplay).empty())
            throw RunOptionsError("--save-replay: \"" + *options.saveReplay + "\" keeps no letter, digit or blank");
    }
    if (!options.replay) return;
    // Any() includes --save-replay, so a replay cannot be played and saved again in one start.
    if (options.Any()) throw RunOptionsError("--replay plays a saved run; it takes no run flags");
    if (scene != "Replay") throw RunOptionsError("--replay needs --scene Replay");
    std::vector<std::string> saved;
    try {
        saved = ReplayManager::LoadReplaysNames();
    } catch (const std::exception& error) {
        throw RunOptionsError(std::string("--replay: the saved replays cannot be listed: ") + error.what());
    }
    // The wanted name is corrected before it is compared with the saved names, while the error
    // below quotes it as it was typed.
    const std::string wanted = ReplayManager::CorrectName(*options.replay);
    if (std::find(saved.begin(), saved.end(), wanted) != saved.end()) return;
    std::string names;
    for (const std::string& name : saved) names += (names.empty() ? "\"" : ", \"") + name + "\"";
    throw RunOptionsError("--replay: no saved replay \"" + *options.replay + "\"; saved: " +
                          (names.empty() ? std::string("(none)") : names));
}

void ApplyReplayOptions(const RunOptions& options) {
    // Stands before the early return because --save-replay goes with a launched run, where
    // --replay is absent.
    if (options.saveReplay) App::SaveReplayAs = *options.saveReplay;
    if (!options.replay) return;
    try {
        App::Replay = ReplayManager::LoadReplay(*options.replay);
        std::optional<FlingoutData> record = ReplayManager::LoadReplayAdditionalData(*options.replay);
        // A missing run record is not an error: the viewer gets null data and the replay still
        // opens. Only a read that throws, or a missing replay itself, stops the start.
        App::ReplayData = record ? std::make_shared<FlingoutData>(std::move(*record)) : nullptr;
    } catch (const std::exception& error) {
        throw RunOptionsError(std::string("--replay: ") + error.what());
    }
    if (!App::Replay) throw RunOptionsError("--replay: no saved replay \"" + *options.replay + "\"");
    // Leaving the viewer goes to the menu, as from the replay list.
    App::ReplayFromMenu = true;
    App::ReplayPlayOnOpen = true;
}

// Expects validated options. A custom level name that isn't found gives null here and, without
// --level, no level is handed over and no error is raised.
void ApplyRunOptions(const RunOptions& options) {
    const std::shared_ptr<CustomLevel> custom = options.customLevel ? SavedCustomLevel(*options.customLevel) : nullptr;
    if (options.level || custom) {
        // The outer condition guarantees that `options.level` is set whenever `custom` is null, so
        // the dereference is valid. A custom level would take precedence if both were given, a
        // pair ValidateRunOptions refuses.
        RunRequest::Hand(custom ? RunRequest::Custom(custom, false) : RunRequest::BuiltIn(*options.level));
        // A level given by name starts with no props chosen for another one.
        Game::_propNames.clear();
        Game::_propNamesSet = false;
    }
    if (options.vehicle) {
        // The run controller stores on foot as an empty vehicle name, so "None" is translated
        // here. Manual mode is switched off only in that case; with a real vehicle it stays as it
        // was.
        Game::_vehicleName = *options.vehicle == "None" ? std::string() : *options.vehicle;
        if (Game::_vehicleName.empty()) Game::_isManualMode = false;
    }
    if (options.doll) Game::_dollName = *options.doll;
    // Assigned even when --launch is absent, which clears an earlier scripted launch. The vehicle
    // and doll choices, by contrast, keep their current values when their flags are missing.
    Game::LaunchWhenReady = options.launch;
}
