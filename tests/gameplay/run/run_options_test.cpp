// The developer flags of a scripted run: the game's own options of the command line,
// checked against the catalogues, handed to the run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "app/run_options.h"
#include "engine/host/host.h"
#include "foundation/custom_level/custom_level.h"
#include "foundation/player/shop_catalogue.h"
#include "gameplay/run/game.h"

namespace {

// Parses `args` with the run flags as the program's own options.
engine::HostOptions Parse(const std::vector<std::string>& args, RunOptions& options) {
    engine::ProgramInfo program;
    // Ties the run flags to the caller's `options`, which the parse fills in, while the engine's
    // own flags come back in the returned HostOptions.
    program.options = RunCommandLineOptions(options);
    return engine::ParseCommandLine(args, program);
}

TEST(RunOptionsTest, RunFlagsAndEngineFlagsAreReadTogether) {
    RunOptions options;
    // Engine and run flags are interleaved on purpose. "None" comes through the parse as plain
    // text; it only turns into an empty vehicle name in ApplyRunOptions.
    const engine::HostOptions host = Parse({"--headless", "--scene", "Game", "--level", "Simple Stairs", "--vehicle",
                                            "None", "--doll", "Big", "--launch", "0.8", "--quit-after", "3"},
                                           options);
    EXPECT_TRUE(host.headless);
    EXPECT_EQ(host.scene, "Game");
    EXPECT_DOUBLE_EQ(host.quitAfter, 3.0);
    EXPECT_EQ(options.level, "Simple Stairs");
    EXPECT_EQ(options.vehicle, "None");
    EXPECT_EQ(options.doll, "Big");
    // Has to be an ASSERT, because the next check dereferences the optional.
    ASSERT_TRUE(options.launch);
    EXPECT_FLOAT_EQ(*options.launch, 0.8f);
}

TEST(RunOptionsTest, BadValuesAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--level"}, "--level needs a value"},
        {{"--level", "--headless"}, "--level needs a value"},
        {{"--launch", "1.5"}, "from 0 to 1"},
        {{"--launch", "-0.1"}, "from 0 to 1"},
        {{"--launch", "fast"}, "from 0 to 1"},
        {{"--launch", "0.5x"}, "from 0 to 1"},
        {{"--launch", "nan"}, "from 0 to 1"},
    };
    // "--level --headless" shows that a following flag is not swallowed as the value. "0.5x"
    // begins with a valid number, so the whole text has to be read, and "nan" is neither below 0
    // nor above 1, so a test for those two alone would let it pass.
    for (auto& c : cases) {
        RunOptions options;
        try {
            Parse(c.args, options);
            // Reached only if nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "accepted " << c.args.back();
        } catch (const engine::CommandLineError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(RunOptionsTest, UnknownNamesListTheKnownOnes) {
    // Small local catalogues instead of the shared ones, so the messages can be compared with
    // exact lists. The names are listed in the order they were added: "None" before "Chair".
    ShopCatalogue levels, vehicles, dolls;
    levels.Add("Simple Stairs", 0);
    levels.Add("Slide Down", 0);
    vehicles.Add("None", 0);  // the on-foot tile is a catalogue item too
    vehicles.Add("Chair", 0);
    dolls.Add("Simple", 0);
    struct Case {
        RunOptions options;
        std::string scene;
        const char* message;  // empty: accepted
    } cases[] = {
        {{.level = "Simple Stairs", .vehicle = "None", .doll = "Simple", .launch = 0.8f}, "Game", ""},
        {{.vehicle = "Chair"}, "Game", ""},
        {{.level = "Moon"}, "Game", "--level: unknown name \"Moon\"; known: \"Simple Stairs\", \"Slide Down\""},
        {{.vehicle = "Rocket"}, "Game", "\"Rocket\"; known: \"None\", \"Chair\""},
        {{.doll = "Ghost"}, "Game", "--doll: unknown name \"Ghost\"; known: \"Simple\""},
        {{.launch = 0.5f}, "Menu", "need --scene Game"},
    };
    for (const auto& c : cases) {
        try {
            ValidateRunOptions(c.options, c.scene, levels, vehicles, dolls);
            // Reached when the options were accepted, so a case that expects an error fails here
            // on its non-empty message.
            EXPECT_STREQ(c.message, "");
        } catch (const RunOptionsError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
            // An empty message is found in any text, so the search above cannot catch an accepted
            // case that throws; this check does.
            EXPECT_STRNE(c.message, "");
        }
    }
}

TEST(RunOptionsTest, ChoicesReachTheRun) {
    Game::Clear();
    // Set to true beforehand, so that the false checked below must come from applying the on-foot
    // choice.
    Game::_isManualMode = true;
    ApplyRunOptions({.level = "Slide Down", .vehicle = "None", .doll = "Big", .launch = 0.25f});
    EXPECT_EQ(App::CurrentLevelName, "Slide Down");
    EXPECT_TRUE(Game::VehicleName().empty()) << "None is on foot";
    EXPECT_FALSE(Game::IsManualMode()) << "no manual driving on foot";
    EXPECT_EQ(Game::DollName(), "Big");
    EXPECT_EQ(Game::LaunchWhenReady, 0.25f);
    // Names only a vehicle: the launch of 0.25 from the first call must be gone, not carried over
    // into this run.
    ApplyRunOptions({.vehicle = "Chair"});
    EXPECT_EQ(Game::VehicleName(), "Chair");
    EXPECT_FALSE(Game::LaunchWhenReady);
    // These choices are static and would leak into later tests; the doll's name and the level's
    // name are cleared separately.
    Game::Clear();
    Game::_dollName.clear();
    App::CurrentLevelName.clear();
}

TEST(RunOptionsTest, CustomLevelFlagPicksASavedLevelByName) {
    RunOptions parsed;
    Parse({"--custom-level", "Saw Hill"}, parsed);
    EXPECT_EQ(parsed.customLevel, "Saw Hill");
    EXPECT_TRUE(parsed.Any()) << "a custom level implies the run scene";

    // Empty catalogues will do, as a custom level is looked up among the saved names. The case
    // that gives both kinds of level still expects the conflict to be reported, not "Simple
    // Stairs" as an unknown name.
    const ShopCatalogue none;
    const std::vector<std::string> saved = {"Saw Hill", "Pit"};
    struct Case {
        RunOptions options;
        std::string scene;
        const char* message;  // empty: accepted
    } cases[] = {
        {{.customLevel = "Saw Hill"}, "Game", ""},
        {{.customLevel = "Moon"}, "Game", "--custom-level: no saved custom level \"Moon\"; saved: \"Saw Hill\", \"Pit\""},
        {{.customLevel = "saw hill"}, "Game", "no saved custom level"},
        {{.level = "Simple Stairs", .customLevel = "Pit"}, "Game", "give one of them"},
        {{.customLevel = "Pit"}, "LevelEditor", "need --scene Game"},
    };
    // The "saw hill" case shows that names are matched with their capitals, and "Pit" with another
    // scene is refused although it is saved.
    for (const auto& c : cases) {
        try {
            ValidateRunOptions(c.options, c.scene, none, none, none, saved);
            EXPECT_STREQ(c.message, "");
        } catch (const RunOptionsError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
            EXPECT_STRNE(c.message, "");
        }
    }

    // The run is handed the saved record itself, as the player's own level.
    auto pit = std::make_shared<CustomLevel>("Pit");
    // `pit` is kept so that the pending request can be compared by pointer; a copy of the level
    // with the same name would fail.
    App::CustomLevels() = {std::make_shared<CustomLevel>("Saw Hill"), pit};
    // The vectors are compared element by element, so the names must also keep the order of the
    // saved levels.
    EXPECT_EQ(SavedCustomLevelNames(), saved);
    ApplyRunOptions({.customLevel = "Pit"});
    EXPECT_EQ(RunRequest::Pending().CustomLevel, pit);
    EXPECT_EQ(App::CurrentLevelName, "Custom");
    EXPECT_TRUE(RunRequest::Pending().IsOwnCustom());
    App::CustomLevels().clear();
    // The pending request outlives the test, so an empty one replaces it and the next test does
    // not find "Pit" waiting.
    RunRequest::Hand({});
}

}  // namespace
