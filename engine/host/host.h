#pragma once
// The program around the frame loop: command line, window, input, the real or a
// manual clock, the final screenshot and quitting.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/window.h"

namespace engine {

/// An option the game adds to the command line, with its line in the help.
struct CommandLineOption {
    std::string flag;       ///< e.g. "--level"
    std::string valueName;  ///< the value's name in the help ("NAME"); empty: a switch
    std::string help;       ///< what it does, in one line
    /// Receives the value ("" for a switch). Throws (any exception) for a value it cannot
    /// use; the parser reports it as that option's error.
    std::function<void(const std::string& value)> apply;
};

/// What the game tells the engine about itself, so the engine names no product.
struct ProgramInfo {
    std::string name = "game";  ///< the program's file name, in the usage line
    std::string title = "Game";  ///< the window title
    /// The data folder is SDL's per-user folder of this organisation and application.
    std::string organisation;
    std::string application = "game";
    /// The game's own options, listed after the engine's in the help.
    std::vector<CommandLineOption> options;
};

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
    bool help = false;        ///< --help or -h: print Usage() on stdout and exit 0
    std::string title = "Game";   ///< the window title (ProgramInfo::title)
    std::string organisation;     ///< data folder names (ProgramInfo)
    std::string application = "game";
};

/// A command line that cannot be used; the text says why and shows the usage.
class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Parses the game's arguments (argv[0] excluded): the engine's options and the game's
/// own (ProgramInfo::options). Every value is checked; a flag is never taken as the
/// value of another. Throws CommandLineError saying what is wrong, with a hint to --help.
HostOptions ParseCommandLine(const std::vector<std::string>& args, const ProgramInfo& program = {});
/// The help text: the usage line and every option with what it does, the game's too.
std::string Usage(const ProgramInfo& program = {});

/// The program cannot start; the text names the folder or device at fault.
class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Owns the window and input for the life of the program. One at a time; game code
/// reaches it through Host::Current() (input, window size).
class Host {
public:
    /// Opens the window (headless when asked, with the dummy audio driver), points files
    /// and assets at their folders and installs the input and drawing hooks of the loop.
    /// Throws HostError when the assets folder is missing or the data folder cannot be
    /// written, naming the folder.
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
    /// or --quit-after. Writes the screenshot when asked, from the last frame only (no
    /// other frame is read back). Presents at most one frame per display refresh
    /// (60 Hz when unknown), also where vsync does not work. Returns the exit code: 1
    /// when the screenshot could not be written.
    int Run();
    /// Runs one frame of `realDelta` seconds (the manual clock of tests) and presents it;
    /// with --screenshot the frame is kept for SaveScreenshot.
    void StepFrame(double realDelta = 1.0 / 60.0);
    /// Writes the last kept frame as a PNG (the --screenshot file at quit); false (and
    /// logged) when it cannot.
    bool SaveScreenshot(const std::string& file);
    /// The display's refresh rate in Hz; 0 when unknown (headless, or the display does
    /// not say).
    double RefreshRate() const;
    /// Whether presenting waits for the display's refresh (a vsync the renderer reports
    /// and that is not SDL's software framebuffer).
    bool VsyncWorks() const;

private:
    HostOptions _options;
    std::unique_ptr<Window> _window;
    Input _input;
    std::vector<int> _hooks;
    bool _quit = false;
    bool _silentAudio = false;  // headless: the dummy audio driver was forced
};

}  // namespace engine
