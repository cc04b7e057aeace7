/*
 * Turns a command line into host options, then owns the window and drives the frame loop from
 * them. The constructor prepares folders, audio driver and window in that order and hooks input
 * and screen clearing into the shared loop, so each frame reaches this code again through
 * Loop::RunFrame. Run paces and presents frames until a quit is asked for or the time is up, while
 * StepFrame gives a caller one unpaced frame. One global pointer marks the live host, which limits
 * the process to one at a time. The destructor takes the setup down while the window still exists.
 */
#include "engine/host/host.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/preferences.h"
#include "engine/base/system.h"
#include "engine/core/assets.h"
#include "engine/core/loop.h"
#include "engine/core/world.h"
#include "engine/graphics/render_system.h"
#include "engine/host/frame_pacer.h"

namespace engine {
namespace {

Host* g_current = nullptr;

// Writes and removes a probe file, so a folder that cannot take the saves is found at start.
// The probe is a new file of its own (mkstemp's exclusive create), so whatever stands
// in the folder already, a FIFO or a link, is never opened, waited on or written through.
void CheckWritable(const std::filesystem::path& folder) {
    std::string probe = (folder / ".write-check-XXXXXX").string();
    // mkstemp replaces the X's in place, so it needs a writable buffer, and the unlink below uses
    // the name it chose.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) throw std::runtime_error("'" + folder.string() + "' cannot be written: " + std::strerror(errno));
    const bool written = ::write(fd, "ok", 2) == 2;
    // Some file systems report a failed write only on close, so both results count. The probe is
    // removed before either can throw, so a failure leaves no file behind.
    const bool closed = ::close(fd) == 0;
    ::unlink(probe.c_str());
    if (!written || !closed) throw std::runtime_error("'" + folder.string() + "' cannot be written");
}

// A message for a command line that cannot be used, and where to look for help.
[[noreturn]] void Refuse(const std::string& message, const ProgramInfo& program) {
    throw CommandLineError(program.name + ": " + message + "\nRun '" + program.name + " --help' for the options.");
}

double ParseSeconds(const std::string& flag, const std::string& text, const ProgramInfo& program) {
    double value = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "5s" stops before the end and is refused, as are "inf",
    // "nan" and negative values.
    if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(value) || value < 0)
        Refuse(flag + " needs a number of seconds (0 or more), not '" + text + "'", program);
    return value;
}

// Gives -1 for anything but a complete integer that fits, so "720x2" and an empty text both fail.
// A negative number comes back as it is; callers must check the range.
int ParseInt(std::string_view text) {
    int value = -1;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && p == text.data() + text.size() && !text.empty() ? value : -1;
}

struct EngineOption {
    const char* flag;
    const char* valueName;
    const char* help;
};

// This table only feeds the help text. ParseCommandLine matches the flags by hand, so a new option
// has to be added in both places.
constexpr EngineOption EngineOptions[] = {
    {"--headless", "", "run without a window or sound (the software renderer draws the same pixels)"},
    {"--data-dir", "DIR", "keep preferences and saves in DIR instead of the user's data folder"},
    {"--assets", "DIR", "read the game's files from DIR (default: $FLING_ASSETS, else ./assets)"},
    {"--scene", "NAME", "start in scene NAME instead of the first scene"},
    {"--quit-after", "SECONDS", "quit after SECONDS of real time"},
    {"--screenshot", "FILE.png", "write the last frame to FILE.png when quitting"},
    {"--size", "WIDTHxHEIGHT", "window size, at least 320x180 (default 1280x720)"},
    {"--help", "", "show this help and exit"},
};

std::string HelpLine(const std::string& flag, const std::string& valueName, const std::string& help) {
    std::string left = "  " + flag + (valueName.empty() ? "" : " " + valueName);
    // Help texts start at column 28: "  --quit-after SECONDS" is 22 characters and gets 6 spaces.
    // A left part of 28 or more gets two spaces instead, so the texts never touch.
    if (left.size() < 28) left.resize(28, ' ');
    else left += "  ";
    return left + help + "\n";
}

}  // namespace

std::string Usage(const ProgramInfo& program) {
    std::string text = "usage: " + program.name + " [OPTION]...\n\nOptions:\n";
    for (const EngineOption& o : EngineOptions) text += HelpLine(o.flag, o.valueName, o.help);
    if (!program.options.empty()) {
        text += "\nOptions of " + program.title + ":\n";
        for (const CommandLineOption& o : program.options) text += HelpLine(o.flag, o.valueName, o.help);
    }
    return text;
}

// Reads the arguments from left to right; a repeated engine option overwrites the earlier value.
// --help only sets a flag, so a bad argument after it is still refused.
HostOptions ParseCommandLine(const std::vector<std::string>& args, const ProgramInfo& program) {
    HostOptions options;
    options.title = program.title;
    options.organisation = program.organisation;
    options.application = program.application;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves `i` onto the value, and the loop's own step then passes it, so a branch may call
        // this only once per option. The reference points into `args`.
        auto value = [&](const char* valueName) -> const std::string& {
            // A following flag is never a value: "--data-dir --headless" misses its DIR.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
                Refuse(arg + " needs a value (" + valueName + ")", program);
            const std::string& v = args[++i];
            if (v.empty()) Refuse(arg + " needs a value (" + valueName + "), not an empty one", program);
            return v;
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--data-dir") {
            options.dataDir = value("DIR");
        } else if (arg == "--assets") {
            options.assetsDir = value("DIR");
        } else if (arg == "--scene") {
            options.scene = value("NAME");
        } else if (arg == "--quit-after") {
            options.quitAfter = ParseSeconds(arg, value("SECONDS"), program);
        } else if (arg == "--screenshot") {
            options.screenshot = value("FILE.png");
        } else if (arg == "--size") {
            const std::string& size = value("WIDTHxHEIGHT");
            const size_t x = size.find('x');
            // "1280x720" splits at index 4 into 1280 and 720. A missing 'x' or a half that is no
            // number becomes -1, which the range check below refuses along with real sizes out of
            // bounds.
            const int w = x == std::string::npos ? -1 : ParseInt(std::string_view(size).substr(0, x));
            const int h = x == std::string::npos ? -1 : ParseInt(std::string_view(size).substr(x + 1));
            if (w < 320 || h < 180 || w > 8192 || h > 8192)
                Refuse("--size needs WIDTHxHEIGHT from 320x180 to 8192x8192, not '" + size + "'", program);
            options.width = w;
            options.height = h;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else {
            // Reached only when no engine flag matched, so an engine option wins over a program
            // option of the same name.
            auto own = std::find_if(program.options.begin(), program.options.end(),
                                    [&](const CommandLineOption& o) { return o.flag == arg; });
            if (own == program.options.end()) Refuse("unknown option '" + arg + "'", program);
            const std::string given = own->valueName.empty() ? std::string() : value(own->valueName.c_str());
            try {
                // Runs during parsing, so options before a later bad argument have already been
                // applied. Whatever standard exception it throws becomes a command line error
                // naming the flag.
                if (own->apply) own->apply(given);
            } catch (const std::exception& error) {
                Refuse(arg + ": " + error.what(), program);
            }
        }
    }
    return options;
}

Host::Host(const HostOptions& options) : _options(options) {
    if (g_current) throw std::runtime_error("only one Host can exist at a time");
    if (!options.dataDir.empty()) {
        try {
            Files::SetDataFolder(options.dataDir);
            // Probes the folder as Files reports it, so it must follow SetDataFolder. A failure of
            // either step reaches the caller as a HostError.
            CheckWritable(Files::DataFolder());
        } catch (const std::exception& error) {
            throw HostError("the data folder cannot be used: " + std::string(error.what()));
        }
    } else {
        Files::SetApplicationNames(options.organisation, options.application);
    }
    if (!options.assetsDir.empty()) Assets::SetRoot(options.assetsDir);
    std::error_code error;
    // With an error code this returns false instead of throwing, so a missing folder and one that
    // cannot be examined end in the same message, which shows the absolute path.
    if (!std::filesystem::is_directory(Assets::Root(), error)) {
        const std::filesystem::path looked = std::filesystem::absolute(Assets::Root(), error);
        throw HostError("no assets folder at '" + looked.string() +
                        "': give it with --assets DIR (or $FLING_ASSETS), or start from the folder that holds 'assets'");
    }
    if (options.headless) {
        // No sound without a display either: the dummy driver, whatever the environment
        // says, for as long as this host lives.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        _silentAudio = true;
    }

    WindowDef def;
    def.title = options.title;
    def.width = options.width;
    def.height = options.height;
    def.headless = options.headless;
    // A real clock paces itself; the manual clock of tests must never wait.
    def.vsync = !options.headless;
    _window = std::make_unique<Window>(def);
    if (!options.headless) {
        // Without a display SDL falls back to drivers that show nothing: say so instead of
        // running on with no window.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy")
            throw HostError("there is no display to open a window on (video driver '" + driver +
                            "'); run with --headless to play without one");
    }

    // Input is read at the start of the frame. A quit request only sets a flag that Run tests
    // after the frame, so the current frame still completes.
    _hooks.push_back(Loop::AddHook(LoopPhase::FrameStart, [this] {
        _input.Update(_window.get());
        if (_input.QuitRequested()) _quit = true;
    }, HookOrder::HostInput));
    // Has to be ordered ahead of the hooks that draw in this phase, or it would wipe their output.
    _hooks.push_back(Loop::AddHook(LoopPhase::Render, [this] { _window->GetRenderer().Clear(); }, HookOrder::HostClear));
    RenderSystem::Install();
    // Set last, so an exception earlier in the constructor leaves no current host behind.
    g_current = this;
}

// The hooks go first because they capture this host and its window. The current pointer is cleared
// last, so objects destroyed by the world reset can still reach the host; the window itself goes
// with the members, after this body.
Host::~Host() {
    for (int token : _hooks) Loop::RemoveHook(token);
    // Objects may hold textures of this window's renderer: free them while it lives.
    World::Get().Reset();
    RenderSystem::ReleaseWindowResources();
    Preferences::SaveIfChanged();
    if (_silentAudio) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    g_current = nullptr;
}

Host* Host::Current() { return g_current; }

// Without a host, callers get a shared Input that none of the hooks here update, so they need no
// null check.
Input& Host::CurrentInput() {
    static Input idle;
    return g_current ? g_current->_input : idle;
}

// The caller chooses the time step and nothing waits here. It cannot know which frame will be the
// last, so with a screenshot wanted each one is captured.
void Host::StepFrame(double realDelta) {
    Loop::RunFrame(realDelta);
    if (!_options.screenshot.empty()) _window->GetRenderer().CaptureFrame();
    _window->GetRenderer().Present();
}

// Needs a frame captured beforehand. Failures are logged and returned as false rather than thrown.
bool Host::SaveScreenshot(const std::string& file) {
    try {
        _window->GetRenderer().SaveLastFrame(file);
        Log::Info("Screenshot written to " + file);
        return true;
    } catch (const std::exception& error) {
        Log::Error("Screenshot '" + file + "' could not be written: " + error.what());
        return false;
    }
}

// Returns 0 when the rate is unknown, which FramePacer replaces with its default.
double Host::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(_window->Native());
    if (_options.headless || display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

// Decides the pacer's spacing: at 60 Hz, true gives 12.5 ms between presents and false the full
// 16.7 ms.
bool Host::VsyncWorks() const {
    if (_options.headless) return false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_window->GetRenderer().Native(), &info) != 0) return false;
    // SDL's software renderer presents by copying to the window: nothing waits there.
    return (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
}

int Host::Run() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto seconds = [start] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    FramePacer pacer(RefreshRate(), VsyncWorks(), seconds, [](double wait) {
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    });
    // Starting from `start` keeps the first delta close to zero.
    auto last = start;
    const bool wantShot = !_options.screenshot.empty();
    while (!_quit && !System::QuitRequested()) {
        auto now = Clock::now();
        double delta = std::chrono::duration<double>(now - last).count();
        last = now;
        Loop::RunFrame(delta);
        // Only the frame the screenshot shows is read back: the last one.
        const double elapsed = seconds();
        // Judged after the frame has run, so a quitAfter of 0 still shows one frame; a negative
        // value sets no limit.
        const bool lastFrame =
            _quit || System::QuitRequested() || (_options.quitAfter >= 0 && elapsed >= _options.quitAfter);
        // Captured before Present, because SDL leaves the back buffer's contents undefined
        // afterwards.
        if (lastFrame && wantShot) _window->GetRenderer().CaptureFrame();
        // One frame per refresh, also where the present call does not wait for it.
        pacer.WaitToPresent();
        _window->GetRenderer().Present();
        if (lastFrame) break;
    }
    // A screenshot that was asked for but not written makes the exit code 1.
    if (wantShot && !SaveScreenshot(_options.screenshot)) return 1;
    return 0;
}

}  // namespace engine
