/*
 * Turns a program definition into a running game and an exit code. The command line fills the host
 * options and the run flags, the host and the application start from them, and the scene loads
 * last. Failures leave early through a return or one of the handlers, which choose between exit
 * codes 1 and 2.
 */
#include "game/game_program.h"

#include <cstdio>

#include "engine/base/log.h"
#include "engine/core/scene_manager.h"
#include "game/game_types.h"

namespace {

// What the engine may only learn from the game: its names. Every program of the game
// keeps its saves in the same data folder unless --data-dir says otherwise.
engine::ProgramInfo ProgramInfoOf(const GameProgramDef& def, RunOptions& run) {
    engine::ProgramInfo program;
    program.name = def.name;
    program.title = def.title;
    program.organisation = "Flingdoll";
    program.application = "Flingdoll";
    // The run flags are bound to `run`, so the caller's object has to stay alive while this list
    // is used for parsing.
    program.options = RunCommandLineOptions(run);
    program.options.insert(program.options.end(), def.options.begin(), def.options.end());
    return program;
}

}  // namespace

int RunGameProgram(int argc, char** argv, const GameProgramDef& def) {
    RunOptions run;
    const engine::ProgramInfo program = ProgramInfoOf(def, run);
    engine::HostOptions options;
    try {
        options = engine::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), program);
    } catch (const engine::CommandLineError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    if (options.help) {
        std::fputs(engine::Usage(program).c_str(), stdout);
        return 0;
    }
    // The optional itself is tested, not its number, so a returned 0 also stops the program, as a
    // success.
    if (def.prepare)
        if (const std::optional<int> stop = def.prepare(options, run)) return *stop;
    try {
        engine::Host host(options);
        RegisterGameTypes();
        App::StartupHooks hooks;
        if (def.installServices) def.installServices(hooks);
        App::SetStartupHooks(std::move(hooks));
        App::Init();
        const std::string scene =
            def.scene.empty() ? RunOptionsScene(run, options.scene, FirstSceneName()) : def.scene;
        try {
            // The checks read the application's levels, vehicles and dolls, so they cannot move
            // ahead of App::Init. The inner handler gives bad flags exit code 2 instead of the
            // outer handlers' 1.
            ValidateReplayOptions(run, scene);
            ValidateRunOptions(run, scene, App::Levels(), App::Vehicles(), App::Dolls(), SavedCustomLevelNames());
            ApplyReplayOptions(run);
        } catch (const RunOptionsError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 2;
        }
        ApplyRunOptions(run);
        if (!engine::SceneManager::LoadSceneNow(scene)) return 1;
        return def.run ? def.run(host, options) : host.Run();
    } catch (const engine::HostError& error) {
        std::fprintf(stderr, "%s: %s\n", def.name.c_str(), error.what());
        return 1;
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
        return 1;
    }
}
