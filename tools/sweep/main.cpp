// sweep_run [game options] --seed N [--max-seconds S]: plays one scripted run of the run
// scene, headless and as fast as the machine allows (frames of 1/60 s with nothing
// drawn to a screen), then prints one line read from the player's record that the run
// saved in --data-dir:
//   bones=B tears=T parts=P score=S top=V rest=R completed=0|1
// V is the doll's top speed as the record keeps it (twice the rules' speed); R is the
// game time from the launch until the doll last came to rest. The options are
// the game's own (--level, --vehicle, --doll, --launch, --data-dir, --assets); the run's
// random generator is seeded with --seed once the scene is set up, so a run plays the
// same again. tools/sweep/sweep.py runs it over levels, vehicles, dolls and powers.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "engine/core/time.h"
#include "engine/host/host.h"
#include "foundation/game_data/base_game_data.h"
#include "foundation/player/player_data.h"
#include "foundation/random/ks_random.h"
#include "game/game_program.h"
#include "gameplay/doll/doll.h"
#include "gameplay/run/game.h"

namespace {

struct SweepOptions {
    int seed = 1;
    double maxSeconds = 40.0;  // game time after the launch before the run counts as unfinished
};

int ParseInt(const std::string& text) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != 0) throw std::invalid_argument("not a whole number: \"" + text + "\"");
    return static_cast<int>(value);
}

double ParseSeconds(const std::string& text) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != 0 || !std::isfinite(value) || value <= 0)
        throw std::invalid_argument("not a positive number of seconds: \"" + text + "\"");
    return value;
}

// Plays the run the game has set up, then prints the line read from the saved record.
int PlayRun(engine::Host& host, const engine::HostOptions& options, const SweepOptions& sweep) {
    // The run seeds the shared generator from the clock; the hazards' generator seeds
    // it at its first use, so use it once before seeding for the whole run.
    KSRandom::Value();
    engine::Random::InitState(sweep.seed);

    double launchedAt = -1, restAt = -1;
    bool listening = false;
    engine::Subscription onRest, onMove;
    const double frame = 1.0 / 60.0;
    for (int i = 0; i < 60 * 600; ++i) {
        host.StepFrame(frame);
        Game* game = Game::Instanse();
        if (!game) break;
        Doll* doll = game->GetDoll();
        if (launchedAt < 0 && doll && doll->IsSimulating()) launchedAt = engine::Time::GameTime();
        if (!listening && doll) {  // before the launch: its first step may already rest
            onRest = doll->MoveEnd.Add([&restAt] { restAt = engine::Time::GameTime(); });
            // Movement after the end of the run (a last twitch) changes nothing.
            onMove = doll->MoveStart.Add([&restAt, game] {
                if (!game->IsCompleted()) restAt = -1;
            });
            listening = true;
        }
        if (game->IsCompleted()) break;
        if (launchedAt >= 0 && engine::Time::GameTime() - launchedAt > sweep.maxSeconds) break;
    }
    Game* game = Game::Instanse();
    const bool completed = game && game->IsCompleted();
    // The results are saved when the end screen shows its final text, a moment after
    // the run completes.
    auto saved = [] {
        auto cached = BaseGameData<PlayerData>::Cached();
        return cached && cached->GetStatistics(StatisticsName::StartsCount) >= 1;
    };
    for (int i = 0; completed && i < 60 * 5 && !saved(); ++i) host.StepFrame(frame);

    auto record = BaseGameData<PlayerData>::Load();
    if (!record) {
        std::fprintf(stderr, "sweep_run: no player record in %s\n", options.dataDir.c_str());
        return 1;
    }
    if (completed && record->GetStatistics(StatisticsName::StartsCount) < 1) {
        std::fprintf(stderr, "sweep_run: the run ended but its results were not saved\n");
        return 1;
    }
    const double rest = completed && restAt >= 0 && launchedAt >= 0 ? restAt - launchedAt : -1;
    std::printf("bones=%d tears=%d parts=%d score=%d top=%d rest=%.2f completed=%d\n",
                record->GetStatistics(StatisticsName::BrokenBones),
                record->GetStatistics(StatisticsName::TotalDismemberments),
                record->GetStatistics(StatisticsName::BrokenVehicleParts),
                record->GetStatistics(StatisticsName::BestScore), record->GetStatistics(StatisticsName::MaxSpeed), rest,
                completed ? 1 : 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    SweepOptions sweep;
    GameProgramDef program;
    program.name = "sweep_run";
    program.title = "sweep_run";
    program.scene = "Game";
    program.options = {
        {"--seed", "N", "seed of the run's random generator",
         [&sweep](const std::string& value) { sweep.seed = ParseInt(value); }},
        {"--max-seconds", "S", "game seconds after the launch before giving up (default 40)",
         [&sweep](const std::string& value) { sweep.maxSeconds = ParseSeconds(value); }},
    };
    program.prepare = [](engine::HostOptions& options, const RunOptions& run) -> std::optional<int> {
        if (options.dataDir.empty() || !run.launch) {
            std::fprintf(stderr, "sweep_run needs --data-dir (a folder of its own) and --launch\n");
            return 2;
        }
        options.headless = true;
        options.width = 320;  // nothing is looked at: the smallest window draws fastest
        options.height = 180;
        return std::nullopt;
    };
    program.run = [&sweep](engine::Host& host, const engine::HostOptions& options) {
        return PlayRun(host, options, sweep);
    };
    return RunGameProgram(argc, argv, program);
}
