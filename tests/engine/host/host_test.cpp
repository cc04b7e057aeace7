/*
 * Checks command line parsing and then a headless Host from its construction to its exit code. The
 * parsing tests need no host: they pass argument lists and look at the filled options or at the
 * text of the error. The HostTest cases build a Host on a temporary data folder, add components to
 * the scene, and either step frames one by one or let Run go on until its quit time. The assets
 * root, the data folder and the environment belong to the process, so tests that change them by
 * hand put them back for those that follow.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "engine/base/files.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/graphics/camera.h"
#include "engine/host/host.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/log_capture.h"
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

    // `says` is a fragment the error must contain, mostly the refused text in quotes, so a row
    // fails if the parser rejects it for another reason.
    struct Bad {
        std::vector<std::string> args;
        const char* says;
    };
    const Bad bad[] = {
        {{"--scene"}, "--scene needs a value"},
        {{"--data-dir", "--headless"}, "--data-dir needs a value"},  // a flag is no value
        {{"--data-dir", ""}, "not an empty one"},
        {{"--quit-after", "soon"}, "not 'soon'"},
        {{"--quit-after", "-1"}, "not '-1'"},
        {{"--quit-after", "nan"}, "not 'nan'"},
        {{"--quit-after", "inf"}, "not 'inf'"},
        {{"--size", "10x10"}, "not '10x10'"},
        {{"--size", "1280x720junk"}, "not '1280x720junk'"},
        {{"--size", "1280"}, "not '1280'"},
        {{"--size", "x720"}, "not 'x720'"},
        {{"--fly"}, "unknown option '--fly'"},
    };
    for (const Bad& b : bad) {
        try {
            ParseCommandLine(b.args);
            // ADD_FAILURE does not leave the loop, so one accepted row still lets the later rows
            // run.
            ADD_FAILURE() << b.args[0] << " was accepted";
        } catch (const CommandLineError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find(b.says), std::string::npos) << text;
            EXPECT_NE(text.find("--help"), std::string::npos) << text;
        }
    }
}

TEST(CommandLineTest, HelpListsEveryOptionTheGamesToo) {
    ProgramInfo program;
    program.name = "flinger";
    program.title = "Flinger";
    std::string level;
    bool fast = false;
    // An option with a value name takes the next argument; with an empty one, like --fast, it is a
    // plain switch and its handler ignores the string it gets.
    program.options.push_back({"--level", "NAME", "start on level NAME", [&](const std::string& v) { level = v; }});
    program.options.push_back({"--fast", "", "skip the intro", [&](const std::string&) { fast = true; }});
    // A handler refuses a value by throwing. The parser turns that into a CommandLineError with
    // the flag in front, so the value 2 gives "--power: needs 0..1, not '2'".
    program.options.push_back({"--power", "P", "launch power 0..1", [](const std::string& v) {
                                   if (v != "1") throw std::invalid_argument("needs 0..1, not '" + v + "'");
                               }});

    EXPECT_TRUE(ParseCommandLine({"--help"}, program).help);
    EXPECT_TRUE(ParseCommandLine({"-h"}, program).help);
    const std::string help = Usage(program);
    // rfind from position 0 can only match at the very start, so 0 means the text begins with the
    // usage line.
    EXPECT_EQ(help.rfind("usage: flinger", 0), 0u) << help;
    for (const char* flag : {"--headless", "--data-dir DIR", "--assets DIR", "--scene NAME", "--quit-after SECONDS",
                             "--screenshot FILE.png", "--size WIDTHxHEIGHT", "--help", "--level NAME", "--fast",
                             "start on level NAME", "skip the intro"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;

    const HostOptions o = ParseCommandLine({"--level", "Simple Stairs", "--headless", "--fast"}, program);
    EXPECT_EQ(level, "Simple Stairs");
    EXPECT_TRUE(fast);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.title, "Flinger");
    // A flag of the game is no value either: --level finds --fast behind it and is refused.
    EXPECT_THROW(ParseCommandLine({"--level", "--fast"}, program), CommandLineError);
    try {
        ParseCommandLine({"--power", "2"}, program);
        ADD_FAILURE() << "a value the game refuses was accepted";
    } catch (const CommandLineError& error) {
        EXPECT_NE(std::string(error.what()).find("--power: needs 0..1, not '2'"), std::string::npos) << error.what();
    }
}

class HostTest : public enginetest::EngineTest {};

/// Counts pointer clicks and key presses it sees through the host's input.
struct InputProbe : Component {
    // Counted per frame, not per event: a press reported in two frames would give 2.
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

    // The first frame runs without input. Events are injected before the step that should see
    // them, so the press belongs to the second frame and the release to the third.
    host.StepFrame();
    host.GetInput().InjectPointerDown({100, 100});
    host.GetInput().InjectKeyDown(Key::Escape);
    host.StepFrame();
    host.GetInput().InjectPointerUp({100, 100});
    host.GetInput().InjectKeyUp(Key::Escape);
    host.StepFrame();
    EXPECT_EQ(probe->presses, 1);
    EXPECT_EQ(probe->escapes, 1);
    // Three steps give exactly 3, so building the host counts no frame of its own.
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
    // No size was asked for, so the picture has the default 1280x720.
    EXPECT_EQ(shot.Width(), 1280);
    EXPECT_EQ(shot.Height(), 720);
}

// Paints the whole frame in a colour that changes every frame, so a screenshot shows
// which frame it was taken from.
struct FrameColour : Component {
    int frames = 0;
    void OnFrame() override {
        // Counted before the colour is set, so after a frame `frames` is the number whose colour
        // that frame was given.
        ++frames;
        if (auto* camera = Owner().GetComponent<Camera>()) camera->BackgroundColor = Color::FromBytes(Red(frames), 90, 200);
    }
    // Neighbouring frames differ by 7, wrapping at 256: frame 36 gives 252 and frame 37 gives 3.
    // As 7 and 256 share no factor, a red value comes back only after 256 frames.
    static uint8_t Red(int frame) { return uint8_t(frame * 7 % 256); }
};

TEST_F(HostTest, TheScreenshotShowsTheLastFrameAndAFailedOneIsAnError) {
    enginetest::TempFolder data;
    HostOptions options;
    options.headless = true;
    options.dataDir = data.Str();
    options.quitAfter = 0.15;
    options.screenshot = (data.Path() / "shot.png").string();
    {
        // The scope ends the first host before the second one is built below. The colour component
        // is read after Run, so that has to happen in here.
        Host host(options);
        auto* camera = GameObject::Create("camera");
        camera->AddComponent<Camera>();
        auto* colour = camera->AddComponent<FrameColour>();
        EXPECT_EQ(host.Run(), 0);
        const Image shot = Image::LoadPng(options.screenshot);
        const Color32 got = shot.GetPixel(10, 10);
        EXPECT_EQ(got.r, FrameColour::Red(colour->frames)) << "the frame of the quit, frame " << colour->frames;
        EXPECT_EQ(got.b, 200);
    }
    // The parent folder does not exist, so the PNG cannot be written; Run must report that as exit
    // code 1 and one logged error.
    options.screenshot = (data.Path() / "no such folder" / "shot.png").string();
    enginetest::LogCapture log;
    Host host(options);
    EXPECT_EQ(host.Run(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "could not be written"), 1);
}

TEST_F(HostTest, AMissingAssetsFolderOrAnUnwritableDataFolderStopsTheStartNamingIt) {
    enginetest::TempFolder data;
    const std::string root = Assets::Root();
    struct Case {
        std::string dataDir, assetsDir;
        std::string says;
    };
    // A regular file in the middle of a path stops a folder from being created below it, whatever
    // rights the user running the tests has.
    const std::string blocked = (data.Path() / "file").string();
    std::ofstream(blocked) << "a file where a folder should be";
    const Case cases[] = {
        {data.Str(), (data.Path() / "nowhere").string(), (data.Path() / "nowhere").string()},
        {blocked + "/inside", "", "data folder"},
    };
    for (const Case& c : cases) {
        HostOptions options;
        options.headless = true;
        options.dataDir = c.dataDir;
        options.assetsDir = c.assetsDir;
        try {
            Host host(options);
            ADD_FAILURE() << "started with " << c.says;
        } catch (const HostError& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
        // Put back after each row, so a root changed by one start does not reach the next.
        Assets::SetRoot(root);
    }
    Files::SetDataFolder({});
}

TEST_F(HostTest, WhatStandsInTheDataFolderNeitherHoldsUpTheStartNorIsWrittenThrough) {
    // The start's check that the folder takes files once opened a fixed name: a FIFO
    // there kept the game waiting for good, and a link there was written through.
    enginetest::TempFolder data, elsewhere;
    // Lies in a second temporary folder, so a write through the link would show as changed text
    // there.
    const std::filesystem::path outside = elsewhere.Path() / "notes.txt";
    std::ofstream(outside) << "not the game's";
    const std::filesystem::path probe = data.Path() / ".write-check";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(probe.c_str(), 0600), 0); }},
        {"a link", [&] { std::filesystem::create_symlink(outside, probe); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        // Should the start wait on the FIFO, a reader after a few seconds lets it go on.
        std::atomic<bool> started = false, released = false;
        // Opening a FIFO for writing blocks until someone reads. The thread polls for about 3
        // seconds (300 times 10 ms) and then becomes that reader, so a blocked start fails the
        // test instead of hanging it.
        std::thread watchdog([&] {
            for (int i = 0; i < 300 && !started; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (started) return;
            // Set before the open that frees the start, so the flag is already up when the main
            // thread goes on.
            released = true;
            // With O_NONBLOCK a read-only open of a FIFO returns at once even without a writer, so
            // the watchdog cannot get stuck itself.
            const int reader = ::open(probe.c_str(), O_RDONLY | O_NONBLOCK);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            if (reader >= 0) ::close(reader);
        });
        {
            HostOptions options;
            options.headless = true;
            options.dataDir = data.Str();
            Host host(options);
            started = true;
        }
        // The thread uses the flags and the path by reference, so it must end before they are
        // checked and the entry is removed.
        watchdog.join();
        EXPECT_FALSE(released) << "the start waited on the FIFO";
        std::ifstream kept(outside);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not the game's");
        // Removes the link itself and not its target, which frees the name for the next row.
        std::filesystem::remove(probe);
    }
    Files::SetDataFolder({});
}

TEST_F(HostTest, HeadlessRunsUseTheDummySoundDriverWhateverTheEnvironmentSays) {
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // Copied, because the pointer from getenv may no longer hold the old value after setenv.
    const std::string previous = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    {
        enginetest::TempFolder data;
        HostOptions options;
        options.headless = true;
        options.dataDir = data.Str();
        Host host(options);
        // SDL prefers the environment variable to a hint of normal priority, so reading "dummy"
        // here shows that the host's choice outranks "alsa".
        const char* driver = SDL_GetHint(SDL_HINT_AUDIODRIVER);
        EXPECT_STREQ(driver ? driver : "", "dummy");
    }
    // A variable that was not set is removed again, since an empty one is not the same as none.
    if (saved) {
        setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

}  // namespace
