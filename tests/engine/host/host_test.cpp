#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/host/host.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

using namespace engine;

namespace {

TEST(CommandLineTest, ParsesEveryOptionAndRefusesBadOnes) {
    HostOptions o = ParseCommandLine({"--headless", "--data-dir", "/tmp/d", "--scene", "Menu", "--quit-after", "2.5",
                                      "--screenshot", "out.png", "--size", "1920x1080", "--assets", "a"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.scene, "Menu");
    EXPECT_DOUBLE_EQ(o.quitAfter, 2.5);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.width, 1920);
    EXPECT_EQ(o.height, 1080);
    EXPECT_EQ(o.assetsDir, "a");

    const std::vector<std::vector<std::string>> bad = {
        {"--scene"}, {"--quit-after", "soon"}, {"--quit-after", "-1"}, {"--size", "10x10"}, {"--fly"}};
    for (auto& args : bad) EXPECT_THROW(ParseCommandLine(args), CommandLineError) << args[0];
}

class HostTest : public enginetest::EngineTest {};

/// Counts pointer clicks and key presses it sees through the host's input.
struct InputProbe : Component {
    int presses = 0, escapes = 0;
    void OnFrame() override {
        Input& input = Host::CurrentInput();
        if (input.PointerPressed()) ++presses;
        if (input.KeyPressed(Key::Escape)) ++escapes;
    }
};

TEST_F(HostTest, ManualClockStepsFramesWithInjectedInput) {
    enginetest::TempFolder data;
    HostOptions options;
    options.headless = true;
    options.dataDir = data.Str();
    Host host(options);
    auto* probe = GameObject::Create("probe")->AddComponent<InputProbe>();

    host.StepFrame();
    host.GetInput().InjectPointerDown({100, 100});
    host.GetInput().InjectKeyDown(Key::Escape);
    host.StepFrame();
    host.GetInput().InjectPointerUp({100, 100});
    host.GetInput().InjectKeyUp(Key::Escape);
    host.StepFrame();
    EXPECT_EQ(probe->presses, 1);
    EXPECT_EQ(probe->escapes, 1);
    EXPECT_EQ(Time::FrameCount(), 3);
}

TEST_F(HostTest, RunQuitsAfterTheGivenTimeAndWritesTheScreenshot) {
    enginetest::TempFolder data;
    HostOptions options;
    options.headless = true;
    options.dataDir = data.Str();
    options.quitAfter = 0.2;
    options.screenshot = (data.Path() / "shot.png").string();
    Host host(options);
    EXPECT_EQ(host.Run(), 0);
    EXPECT_TRUE(std::filesystem::exists(options.screenshot));
    Image shot = Image::LoadPng(options.screenshot);
    EXPECT_EQ(shot.Width(), 1280);
    EXPECT_EQ(shot.Height(), 720);
}

}  // namespace
