// The game program: parses the command line, opens the window and runs the first scene.
#include <cstdio>

#include "app/app.h"
#include "game/game_types.h"
#include "app/run_options.h"
#include "editor/editor_services.h"
#include "engine/base/log.h"
#include "engine/core/scene_manager.h"
#include "engine/host/host.h"
#include "net/browser/level_exchange_wiring.h"

namespace {

// What the engine may only learn from the game: its names.
engine::ProgramInfo GameProgram(RunOptions& runOptions) {
    engine::ProgramInfo program;
    program.name = "flingdoll";
    program.title = "Flingdoll";
    program.organisation = "Flingdoll";
    program.application = "Flingdoll";
    program.options = RunCommandLineOptions(runOptions);
    return program;
}

}  // namespace

int main(int argc, char** argv) {
    RunOptions runOptions;
    const engine::ProgramInfo program = GameProgram(runOptions);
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
    try {
        engine::Host host(options);
        RegisterGameTypes();
        App::StartupHooks hooks;
        // The editor floor: the level files, the palette's item names, item speeds in a
        // run and the player's own levels read at start-up.
        InstallEditorServices(hooks);
        // The online level exchange: the level server is reached after sign-in.
        InstallLevelExchange(hooks);
        App::SetStartupHooks(std::move(hooks));
        App::Init();
        const std::string scene = RunOptionsScene(runOptions, options.scene, FirstSceneName());
        try {
            ValidateReplayOptions(runOptions, scene);
            ValidateRunOptions(runOptions, scene, App::Levels(), App::Vehicles(), App::Dolls(), SavedCustomLevelNames());
            ApplyReplayOptions(runOptions);
        } catch (const RunOptionsError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 2;
        }
        ApplyRunOptions(runOptions);
        if (!engine::SceneManager::LoadSceneNow(scene)) return 1;
        return host.Run();
    } catch (const engine::HostError& error) {
        std::fprintf(stderr, "%s: %s\n", program.name.c_str(), error.what());
        return 1;
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
        return 1;
    }
}
