#pragma once
// The program around the frame loop: command line, window, input, the real or a
// manual clock, the final screenshot and quitting.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/window.h"

namespace engine {

/// What the command line asks for.
struct HostOptions {
    bool headless = false;
    std::string dataDir;      ///< --data-dir DIR; empty: the user's data folder
    std::string assetsDir;    ///< --assets DIR; empty: $FLING_ASSETS or "assets"
    std::string scene;        ///< --scene NAME; empty: the game's first scene
    double quitAfter = -1.0;  ///< --quit-after SECONDS of real time; negative: never
    std::string screenshot;   ///< --screenshot FILE.png, written from the last frame at quit
    int width = 1280;
    int height = 720;         ///< --size WIDTHxHEIGHT
};

/// A command line that cannot be used; the text says why and shows the usage.
class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Parses the game's arguments (argv[0] excluded). Throws CommandLineError.
HostOptions ParseCommandLine(const std::vector<std::string>& args);
/// The usage text of the game program.
std::string Usage();

/// Owns the window and input for the life of the program. One at a time; game code
/// reaches it through Host::Current() (input, window size).
class Host {
public:
    /// Opens the window (headless when asked), points files and assets at their
    /// folders and installs the input and drawing hooks of the loop.
    explicit Host(const HostOptions& options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    static Host* Current();
    /// The input of the current host; a shared idle input when there is none (tests of
    /// components without a window).
    static Input& CurrentInput();

    const HostOptions& Options() const { return _options; }
    Window& GetWindow() { return *_window; }
    Input& GetInput() { return _input; }

    /// Runs frames on the real clock until the window closes, System::RequestQuit()
    /// or --quit-after. Writes the screenshot when asked. Returns the exit code.
    int Run();
    /// Runs one frame of `realDelta` seconds (the manual clock of tests) and presents it.
    void StepFrame(double realDelta = 1.0 / 60.0);
    /// Writes the last presented frame as a PNG (the --screenshot file at quit).
    void SaveScreenshot(const std::string& file);

private:
    HostOptions _options;
    std::unique_ptr<Window> _window;
    Input _input;
    std::vector<int> _hooks;
    bool _quit = false;
};

}  // namespace engine
