// The start shared by the game and its scripted-run tools: what each command line ends
// in (its exit code, whether the program's own part runs, the scene it starts in).

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene_manager.h"
#include "game/game_program.h"
#include "gameplay/run/game.h"
#include "tests/support/temp_folder.h"

namespace {

/// Runs `def` on `args` as a program's command line.
int RunWith(const GameProgramDef& def, std::vector<std::string> args) {
    // The name goes in before any pointer is taken, because growing the vector later could move
    // the strings and leave argv dangling. It fills slot 0, where a command line carries the
    // program's name, so the case's own options start at index 1.
    args.insert(args.begin(), def.name);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    // Ends the array as main's argv ends. The count passed on comes from args, so this null is not
    // included: two options give argc 3 and four pointers.
    argv.push_back(nullptr);
    return RunGameProgram(static_cast<int>(args.size()), argv.data(), def);
}

TEST(GameProgramTest, ACommandLineEndsInItsExitCodeAndOnlyAUsableOneRunsTheProgram) {
    const enginetest::TempFolder data;
    const std::string dir = data.Str();
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int code;
        // Whether tool.run is expected to be reached, which is seen by ranIn holding a scene
        // afterwards.
        bool runs;
    };
    const Case cases[] = {
        {"the help", {"--help"}, 0, false},
        {"an unknown option", {"--headless", "--bogus"}, 2, false},
        {"a power out of range", {"--headless", "--launch", "2"}, 2, false},
        {"no --launch, which the tool asks for", {"--headless", "--data-dir", dir}, 2, false},
        {"an unknown level", {"--headless", "--data-dir", dir, "--level", "Nowhere", "--launch", "1"}, 2, false},
        {"a replay asked of a scripted run", {"--headless", "--data-dir", dir, "--launch", "1", "--replay", "Mine"}, 2,
         false},
        {"a usable run", {"--headless", "--data-dir", dir, "--level", "Saws", "--vehicle", "None", "--launch", "0.5"}, 7,
         true},
        {"another scene asked", {"--headless", "--data-dir", dir, "--scene", "Demo", "--launch", "0.5"}, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool installed = false;
        std::optional<std::string> ranIn;
        // Declared inside the loop with the other results, so each case starts from fresh values.
        // The lambdas below write to them by reference.
        int seed = 0;
        GameProgramDef tool;
        tool.name = "tool_under_test";
        tool.title = "tool_under_test";
        tool.scene = "Game";
        tool.options = {{"--seed", "N", "a seed", [&seed](const std::string& value) { seed = std::stoi(value); }}};
        // A returned number is the exit code and keeps run from being called; nullopt lets the
        // start go on. The case without --launch gets its 2 here.
        tool.prepare = [](engine::HostOptions& options, const RunOptions& run) -> std::optional<int> {
            if (!run.launch) return 2;
            options.width = 320;
            options.height = 180;
            return std::nullopt;
        };
        tool.installServices = [&](App::StartupHooks&) { installed = true; };
        tool.run = [&](engine::Host&, const engine::HostOptions& options) {
            EXPECT_EQ(options.width, 320) << "the tool's own settings reach the host";
            ranIn = engine::SceneManager::ActiveScene();
            // Differs from the 0 and 2 of the other cases, so a 7 can be traced to this lambda's
            // own result.
            return 7;
        };
        std::vector<std::string> args = c.args;
        if (c.runs) args.insert(args.end(), {"--seed", "12"});
        EXPECT_EQ(RunWith(tool, args), c.code);
        EXPECT_EQ(ranIn.has_value(), c.runs);
        // A case that must not run leaves ranIn empty, and dereferencing it below would be
        // undefined.
        if (!c.runs) continue;
        EXPECT_EQ(*ranIn, "Game") << "a tool starts in its own scene whatever --scene says";
        EXPECT_TRUE(installed) << "the program's services are installed before the start";
        EXPECT_EQ(seed, 12) << "the tool's own options are read with the game's";
        EXPECT_EQ(Game::LaunchWhenReady, 0.5f) << "the run flags are handed to the run";
    }
}

}  // namespace
