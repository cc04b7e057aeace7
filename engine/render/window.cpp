/*
 * Starts SDL video, opens the single window and chooses what draws into it: a software renderer in
 * headless mode, otherwise an accelerated one, with software as the fallback. Hints steer SDL's
 * choices, so they are set before the call that reads them. The destructor undoes the steps,
 * renderer first, then window, then video. The remaining methods report or change the live
 * window's state.
 */
#include "engine/render/window.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include <SDL.h>

#include "engine/base/log.h"
#include "engine/render/render_error.h"

namespace engine {

namespace {

// Set as the constructor's last step and cleared by the destructor, so a constructor that throws
// leaves it null and another attempt is possible.
Window* s_current = nullptr;

// Hints forced for headless mode; reset when the window closes so a later
// windowed run is not stuck with them.
constexpr const char* HeadlessHints[] = {SDL_HINT_VIDEODRIVER, SDL_HINT_RENDER_DRIVER, SDL_HINT_RENDER_VSYNC,
                                         SDL_HINT_FRAMEBUFFER_ACCELERATION};

// Tells whether this SDL build contains the driver, not whether it can start here.
bool VideoDriverBuiltIn(const char* name) {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        if (std::strcmp(SDL_GetVideoDriver(i), name) == 0) return true;
    return false;
}

// A null name, which SDL gives when no video runs, counts as not headless.
bool IsHeadlessDriver(const char* name) {
    return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

// Starts video with the offscreen driver, falling back to dummy. Either draws with
// the software renderer into memory and needs no display.
void StartHeadlessVideo() {
    // Override priority wins over environment variables and over hints set at normal priority.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_VSYNC, "0", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    std::string reasons;
    for (const char* driver : {"offscreen", "dummy"}) {
        if (!VideoDriverBuiltIn(driver)) continue;
        // SDL reads this hint while video starts, so it has to be set anew before each attempt.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return;
        // Collects one reason per driver that failed to start. If neither is built in, the list
        // stays empty and the message ends at its colon.
        reasons += std::string(" ") + driver + ": " + SDL_GetError() + ";";
    }
    throw RenderError("window: no headless video driver could start:" + reasons);
}

// Whether `renderer` draws through OpenGL on a driver that rasterises on the CPU
// (Mesa's llvmpipe or softpipe, a virtual machine's or a remote display's GL).
bool DrawsThroughSoftwareGl(SDL_Renderer* renderer) {
    // Needs the GL context that creating the renderer made current. Comparing 6 characters accepts
    // "opengl" as well as "opengles2"; other renderers answer false.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int GlRenderer = 0x1F01;  // GL_RENDERER
    // Looked up at run time, so the engine need not link against a GL library.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(GlRenderer) : nullptr;
    if (!name) return false;
    // Searched for substrings because drivers add details around the name, as in "llvmpipe (LLVM
    // ...)".
    const std::string text(reinterpret_cast<const char*>(name));
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "swrast"})
        if (text.find(software) != std::string::npos) return true;
    return false;
}

void ResetHeadlessHints() {
    for (const char* hint : HeadlessHints) SDL_ResetHint(hint);
}

}  // namespace

Window::Window(const WindowDef& def) : _headless(def.headless) {
    if (s_current) throw RenderError("window: only one Window can exist at a time");
    // If video is already running, starting it again just adds a reference and keeps the present
    // driver, so the headless hints could not change it.
    if (SDL_WasInit(SDL_INIT_VIDEO) && _headless && !IsHeadlessDriver(SDL_GetCurrentVideoDriver()))
        throw RenderError(std::string("window: headless mode asked for, but video already runs on '") +
                          SDL_GetCurrentVideoDriver() + "'");

    if (_headless) {
        StartHeadlessVideo();
    } else {
        SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw RenderError(std::string("window: cannot start video: ") + SDL_GetError());
    }

    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (def.resizable ? SDL_WINDOW_RESIZABLE : 0);
    _window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width,
                               def.height, flags);
    SDL_Renderer* renderer = nullptr;
    if (_window) {
        SDL_SetWindowMinimumSize(_window, MinWidth, MinHeight);
        if (!_headless) {
            // Acceleration is asked for outright, so a machine without it yields null and reaches
            // the software fallback below.
            Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                                   (def.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
            renderer = SDL_CreateRenderer(_window, -1, rendererFlags);
        }
        if (renderer && def.ownSoftwareRasterizer && DrawsThroughSoftwareGl(renderer)) {
            // A GL driver that rasterises on the CPU costs several times the engine's
            // own rasteriser for the same pixels: draw with ours and copy the frame to
            // the window's own framebuffer, not through GL again.
            SDL_DestroyRenderer(renderer);
            // Null sends control to the software fallback below.
            renderer = nullptr;
            SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
            // Tells the destructor to reset the framebuffer hint, which a windowed run does not
            // otherwise touch.
            _softwareGl = true;
            Log::Info("Window: OpenGL draws on the CPU here; the engine's own rasteriser draws instead");
        }
        // The software renderer supports target textures everywhere.
        if (!renderer) renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!_window || !renderer) {
        // Copied before the cleanup, whose SDL calls could replace the error text.
        std::string reason = SDL_GetError();
        if (_window) SDL_DestroyWindow(_window);
        // The destructor does not run when a constructor throws, so the video reference taken
        // above is given back here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (_headless) ResetHeadlessHints();
        throw RenderError(std::string("window: cannot create the ") + (_window ? "renderer" : "window") + ": " +
                          reason);
    }
    _renderer.reset(new Renderer(renderer, def.ownSoftwareRasterizer));
    s_current = this;
}

Window::~Window() {
    _renderer.reset();  // frees every texture before the window goes
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (_headless) ResetHeadlessHints();
    if (_softwareGl) SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    s_current = nullptr;
}

Window* Window::Current() { return s_current; }

std::string Window::VideoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

// The name SDL gives its renderer, or an empty string if the query fails.
std::string Window::RenderDriver() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_renderer->Native(), &info) != 0 || !info.name) return "";
    return info.name;
}

// In window coordinates, which on a high-DPI display can be fewer than the pixels DrawableSize()
// reports.
glm::ivec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {w, h};
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer->Native(), &w, &h);
    return {w, h};
}

// Pixels per window unit on each axis: an 800x600 window with a 1600x1200 drawable gives {2, 2}.
glm::vec2 Window::PixelScale() const {
    glm::ivec2 size = Size();
    glm::ivec2 drawable = DrawableSize();
    // Avoids dividing by zero when the window reports no area.
    if (size.x <= 0 || size.y <= 0) return {1, 1};
    return {float(drawable.x) / float(size.x), float(drawable.y) / float(size.y)};
}

void Window::SetSize(int width, int height) { SDL_SetWindowSize(_window, width, height); }

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(_window, title.c_str()); }

}  // namespace engine
