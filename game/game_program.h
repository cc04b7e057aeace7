#pragma once
// The start of every program of the game (the game itself and the tools that play
// scripted runs): the command line with the run flags, the window, every type
// registered, the application started and the first scene loaded.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/run_options.h"
#include "engine/host/host.h"

/// What sets one program of the game apart from the others.
struct GameProgramDef {
    /// The program's name, in its usage and error lines.
    std::string name;
    /// The window's title.
    std::string title;
    /// Options of its own, listed in the help after the run flags.
    std::vector<engine::CommandLineOption> options;
    /// The scene it always starts in, whatever --scene says; empty: the one the flags
    /// ask for, else the game's first scene.
    std::string scene;
    /// Checks the options read and sets those the program decides itself (a tool runs
    /// headless) before the window opens; an exit code stops the program with it. May
    /// be empty.
    std::function<std::optional<int>(engine::HostOptions& options, const RunOptions& run)> prepare;
    /// Installs the upper floors' services the program uses (the editor's, the online
    /// exchange's) before App::Init. May be empty: a program without them.
    std::function<void(App::StartupHooks& hooks)> installServices;
    /// What runs once the first scene is loaded; returns the exit code. Empty: the frame
    /// loop until the player or --quit-after ends it.
    std::function<int(engine::Host& host, const engine::HostOptions& options)> run;
};

/// Runs a program of the game: reads the command line (--help prints the usage), opens
/// the host, registers every type, installs the program's services, starts the
/// application (App::Init), checks and hands over the run and replay flags, loads the
/// first scene and runs. Exit codes: 0 done, 1 a failure (said on stderr or in the log),
/// 2 a command line that cannot be used (said on stderr).
int RunGameProgram(int argc, char** argv, const GameProgramDef& def);
