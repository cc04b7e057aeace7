#pragma once
// The game's one window and its renderer, or a headless stand-in that draws the
// same pixels with no display.

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/render/renderer.h"

struct SDL_Window;

namespace engine {

/// How to open the window.
struct WindowDef {
    std::string title = "Game";
    /// Size in window units; the game is landscape, so width should exceed height.
    int width = 1280;
    int height = 720;
    bool resizable = true;
    /// Waits for the display's refresh on Present (ignored when headless).
    bool vsync = true;
    /// No display: SDL's offscreen video driver (or dummy where that is missing)
    /// and the software renderer. Pixels, targets and read-back work as usual.
    bool headless = false;
    /// With SDL's software renderer, draw with the engine's own rasterizer (see
    /// renderer.h); false keeps SDL's blitters, for comparing the two. Also where the
    /// GL driver itself rasterises on the CPU: the window then uses the software
    /// renderer and this rasterizer instead of GL.
    bool ownSoftwareRasterizer = true;
};

/// The SDL window with its renderer. Only one exists at a time; it starts SDL's
/// video subsystem itself (so the headless driver hints can be set first) and
/// stops it when destroyed. Main thread only.
class Window {
public:
    /// Opens the window; throws RenderError if a Window already exists or SDL fails.
    explicit Window(const WindowDef& def = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// The live window, or null.
    static Window* Current();

    Renderer& GetRenderer() { return *_renderer; }
    bool Headless() const { return _headless; }
    /// The SDL video driver in use ("x11", "wayland", "offscreen", "dummy", ...).
    std::string VideoDriver() const;
    /// The SDL render driver in use ("opengl", "software", ...).
    std::string RenderDriver() const;

    /// Size in window units, as the desktop measures it.
    glm::ivec2 Size() const;
    /// Size in pixels of what is drawn; larger than Size() on high-density displays.
    /// Always current, also right after a resize.
    glm::ivec2 DrawableSize() const;
    /// Drawable pixels per window unit (1 on ordinary displays).
    glm::vec2 PixelScale() const;
    /// Resizes the window (the user may also drag it, down to MinWidth x MinHeight).
    void SetSize(int width, int height);
    void SetTitle(const std::string& title);

    /// The smallest size the user can drag the window to.
    static constexpr int MinWidth = 320;
    static constexpr int MinHeight = 180;

    SDL_Window* Native() const { return _window; }

private:
    SDL_Window* _window = nullptr;
    std::unique_ptr<Renderer> _renderer;
    bool _headless = false;
    bool _softwareGl = false;  // GL rasterised on the CPU: the engine's own rasteriser draws instead
};

}  // namespace engine
