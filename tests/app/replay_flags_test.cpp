// The replay developer flags: --save-replay with a launched run, --replay opening a
// saved replay in the viewer; what cannot be used is refused with the reason.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/run_options.h"
#include "engine/base/files.h"
#include "engine/host/host.h"
#include "foundation/flingout/flingout_data.h"
#include "replay/replay.h"
#include "replay/replay_manager.h"
#include "tests/app/app_fixture.h"

namespace {

class ReplayFlagsTest : public apptest::AppTest {
protected:
    static RunOptions Parse(const std::vector<std::string>& args, std::string* scene = nullptr) {
        RunOptions options;
        engine::ProgramInfo program;
        program.options = RunCommandLineOptions(options);
        const engine::HostOptions host = engine::ParseCommandLine(args, program);
        if (scene) *scene = RunOptionsScene(options, host.scene, "Logo");
        return options;
    }
    static void Save(const std::string& name) {
        Replay replay(nullptr);
        const FlingoutData data("Simple", "Saws", 0, std::nullopt, {}, 77);
        ASSERT_TRUE(ReplayManager::SaveReplay(name, replay, &data));
    }
};

TEST_F(ReplayFlagsTest, TheFlagsChooseTheirScene) {
    struct Case {
        std::vector<std::string> args;
        const char* scene;
    } cases[] = {
        {{}, "Logo"},
        {{"--replay", "My Run"}, "Replay"},
        {{"--level", "Saws", "--launch", "1", "--save-replay", "My Run"}, "Game"},
        {{"--scene", "Menu", "--replay", "My Run"}, "Menu"},
    };
    for (const Case& c : cases) {
        std::string scene;
        Parse(c.args, &scene);
        EXPECT_EQ(scene, c.scene) << (c.args.empty() ? "no flags" : c.args.front());
    }
}

TEST_F(ReplayFlagsTest, WhatCannotBeUsedIsRefusedWithTheReason) {
    Save("Alpha");
    Save("Beta");
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"--level", "Saws", "--save-replay", "My Run"}, "--save-replay needs --launch"},
        {{"--launch", "1", "--save-replay", "?!"}, "keeps no letter, digit or blank"},
        {{"--replay", "Alpha", "--level", "Saws"}, "it takes no run flags"},
        {{"--scene", "Game", "--replay", "Alpha"}, "--replay needs --scene Replay"},
        {{"--replay", "Gamma"}, "no saved replay \"Gamma\"; saved: \"Alpha\", \"Beta\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        std::string scene;
        const RunOptions options = Parse(c.args, &scene);
        try {
            ValidateReplayOptions(options, scene);
            ADD_FAILURE() << "accepted";
        } catch (const RunOptionsError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

TEST_F(ReplayFlagsTest, ReplayOpensTheSavedReplayToPlayAtOnce) {
    Save("My Run");
    std::string scene;
    const RunOptions options = Parse({"--replay", "My Run!"}, &scene);
    ValidateReplayOptions(options, scene);
    ApplyReplayOptions(options);
    EXPECT_NE(App::Replay, nullptr);
    ASSERT_NE(App::ReplayData, nullptr);
    EXPECT_EQ(App::ReplayData->Score(), 77);
    EXPECT_TRUE(App::ReplayFromMenu) << "its exit leads to the menu";
    EXPECT_TRUE(App::ReplayPlayOnOpen);

    // A damaged replay file is refused with what is wrong, not opened.
    engine::Files::WriteText("My Run.rpl", "damaged");
    try {
        ApplyReplayOptions(options);
        ADD_FAILURE() << "a damaged replay opened";
    } catch (const RunOptionsError& error) {
        EXPECT_NE(std::string(error.what()).find("My Run"), std::string::npos) << error.what();
    }
}

TEST_F(ReplayFlagsTest, SaveReplayWaitsForTheRunsResults) {
    const RunOptions options = Parse({"--level", "Saws", "--launch", "1", "--save-replay", "My Run"});
    ApplyReplayOptions(options);
    EXPECT_EQ(App::SaveReplayAs, "My Run");
    EXPECT_FALSE(ReplayManager::CheckReplayExist("My Run")) << "nothing is saved before the run ends";
}

}  // namespace
