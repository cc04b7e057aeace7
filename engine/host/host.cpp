#include "engine/host/host.h"

#include <SDL.h>

#include <charconv>
#include <chrono>
#include <thread>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/preferences.h"
#include "engine/base/system.h"
#include "engine/core/assets.h"
#include "engine/core/loop.h"
#include "engine/core/world.h"
#include "engine/graphics/render_system.h"

namespace engine {
namespace {

Host* g_current = nullptr;

double ParseSeconds(const std::string& text) {
    double value = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || p != text.data() + text.size() || value < 0)
        throw CommandLineError("--quit-after needs a number of seconds, not '" + text + "'\n" + Usage());
    return value;
}

}  // namespace

std::string Usage() {
    return "usage: flingdoll [--headless] [--data-dir DIR] [--assets DIR] [--scene NAME]\n"
           "                 [--quit-after SECONDS] [--screenshot FILE.png] [--size WIDTHxHEIGHT]";
}

HostOptions ParseCommandLine(const std::vector<std::string>& args) {
    HostOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw CommandLineError(arg + " needs a value\n" + Usage());
            return args[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--data-dir") {
            options.dataDir = value();
        } else if (arg == "--assets") {
            options.assetsDir = value();
        } else if (arg == "--scene") {
            options.scene = value();
        } else if (arg == "--quit-after") {
            options.quitAfter = ParseSeconds(value());
        } else if (arg == "--screenshot") {
            options.screenshot = value();
        } else if (arg == "--size") {
            const std::string& size = value();
            int w = 0, h = 0;
            if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w < 320 || h < 180 || w > 8192 || h > 8192)
                throw CommandLineError("--size needs WIDTHxHEIGHT (at least 320x180), not '" + size + "'\n" + Usage());
            options.width = w;
            options.height = h;
        } else if (arg == "--help" || arg == "-h") {
            throw CommandLineError(Usage());
        } else {
            throw CommandLineError("unknown argument '" + arg + "'\n" + Usage());
        }
    }
    return options;
}

Host::Host(const HostOptions& options) : _options(options) {
    if (g_current) throw std::runtime_error("only one Host can exist at a time");
    if (!options.dataDir.empty()) Files::SetDataFolder(options.dataDir);
    if (!options.assetsDir.empty()) Assets::SetRoot(options.assetsDir);

    WindowDef def;
    def.width = options.width;
    def.height = options.height;
    def.headless = options.headless;
    // A real clock paces itself; the manual clock of tests must never wait.
    def.vsync = !options.headless;
    _window = std::make_unique<Window>(def);
    if (!options.screenshot.empty()) _window->GetRenderer().SetFrameCapture(true);

    _hooks.push_back(Loop::AddHook(LoopPhase::FrameStart, [this] {
        _input.Update(_window.get());
        if (_input.QuitRequested()) _quit = true;
    }, HookOrder::HostInput));
    _hooks.push_back(Loop::AddHook(LoopPhase::Render, [this] { _window->GetRenderer().Clear(); }, HookOrder::HostClear));
    RenderSystem::Install();
    g_current = this;
}

Host::~Host() {
    for (int token : _hooks) Loop::RemoveHook(token);
    // Objects may hold textures of this window's renderer: free them while it lives.
    World::Get().Reset();
    RenderSystem::ReleaseWindowResources();
    Preferences::SaveIfChanged();
    g_current = nullptr;
}

Host* Host::Current() { return g_current; }

Input& Host::CurrentInput() {
    static Input idle;
    return g_current ? g_current->_input : idle;
}

void Host::StepFrame(double realDelta) {
    Loop::RunFrame(realDelta);
    _window->GetRenderer().Present();
}

void Host::SaveScreenshot(const std::string& file) {
    try {
        _window->GetRenderer().SaveLastFrame(file);
        Log::Info("Screenshot written to " + file);
    } catch (const std::exception& error) {
        Log::Error("Screenshot '" + file + "' could not be written: " + error.what());
    }
}

int Host::Run() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto last = start;
    while (!_quit && !System::QuitRequested()) {
        auto now = Clock::now();
        double delta = std::chrono::duration<double>(now - last).count();
        last = now;
        StepFrame(delta);
        double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (_options.quitAfter >= 0 && elapsed >= _options.quitAfter) break;
        if (_options.headless) {
            // No vsync without a display: pace to about 60 frames a second.
            auto frameEnd = now + std::chrono::microseconds(16667);
            std::this_thread::sleep_until(frameEnd);
        }
    }
    if (!_options.screenshot.empty()) SaveScreenshot(_options.screenshot);
    return 0;
}

}  // namespace engine
