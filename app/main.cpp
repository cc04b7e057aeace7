// The game program: parses the command line, opens the window and runs the first scene.
#include <cstdio>

#include "app/app.h"
#include "app/game_types.h"
#include "app/run_options.h"
#include "engine/base/log.h"
#include "engine/core/scene_manager.h"
#include "engine/host/host.h"

int main(int argc, char** argv) {
    engine::HostOptions options;
    RunOptions runOptions;
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        runOptions = ExtractRunOptions(args);
        options = engine::ParseCommandLine(args);
    } catch (const engine::CommandLineError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    } catch (const RunOptionsError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    try {
        engine::Host host(options);
        RegisterGameTypes();
        App::Init();
        const std::string scene = options.scene.empty() && runOptions.Any() ? "Game"
                                  : options.scene.empty()                 ? FirstSceneName()
                                                                          : options.scene;
        try {
            ValidateRunOptions(runOptions, scene, App::Levels(), App::Vehicles(), App::Dolls());
        } catch (const RunOptionsError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 2;
        }
        ApplyRunOptions(runOptions);
        if (!engine::SceneManager::LoadSceneNow(scene)) return 1;
        return host.Run();
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
        return 1;
    }
}
