#pragma once
// Immediate drawing in pixels on the window or on a target texture: clear,
// rectangles, quads, textured quads and triangle geometry with per-vertex colours,
// pixel read-back and frame capture. Everything here is in output pixels of the
// current target, origin top-left, y down; cameras build on top of it.
//
// With SDL's software renderer (headless runs, machines without a GPU) drawing goes
// through the engine's own rasterizer into pixel memory (software_raster.h), which
// is several times faster than SDL's generic software blitters; the pictures are the
// same. SDL's renderer then only presents the finished frame, so code that draws
// through Native() directly is not seen there.

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include <glm/vec2.hpp>

#include "engine/render/color32.h"
#include "engine/render/image.h"
#include "engine/render/rect.h"
#include "engine/render/render_error.h"

struct SDL_Renderer;

namespace engine {

class Texture;
class SoftwareRaster;
struct PixelBuffer;
struct PixelView;

/// How a draw combines with what is already there.
enum class BlendMode {
    None,      ///< Overwrites colour and alpha.
    Alpha,     ///< Source over, by source alpha.
    Additive,  ///< Adds source colour times source alpha.
    Modulate,  ///< Multiplies the destination colour by the source colour.
};

/// A corner of drawn geometry. `uv` is in texture units (0..1); it is ignored when
/// drawing without a texture. Colour multiplies the texture.
struct Vertex {
    glm::vec2 position;
    Color32 color = Color32::White();
    glm::vec2 uv{0, 0};
};

/// Four corners in drawing order: top-left, top-right, bottom-right, bottom-left
/// of the unrotated quad.
using Quad = std::array<glm::vec2, 4>;

/// The corners of a `size` rectangle centred on `center`, turned `degrees`
/// clockwise on screen (y points down, as with SDL_RenderCopyEx).
Quad RotatedRect(glm::vec2 center, glm::vec2 size, float degrees);

/// The drawing surface of a Window. Made and owned by the Window; only the main
/// thread may use it.
class Renderer {
public:
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    /// Size in pixels of what is drawn into now: the current target texture, else
    /// the window's drawable area.
    glm::ivec2 OutputSize() const;

    /// The colour Clear() fills with.
    void SetClearColor(Color32 color) { _clearColor = color; }
    Color32 ClearColor() const { return _clearColor; }
    /// Fills the whole current target with the clear colour (no blending).
    void Clear();
    /// Fills the whole current target with `color` (no blending).
    void Clear(Color32 color);

    void FillRect(const RectF& rect, Color32 color, BlendMode blend = BlendMode::Alpha);
    /// An outline `thickness` pixels wide, drawn inside `rect`.
    void DrawRect(const RectF& rect, Color32 color, float thickness = 1, BlendMode blend = BlendMode::Alpha);
    void FillQuad(const Quad& corners, Color32 color, BlendMode blend = BlendMode::Alpha);
    /// Segments between consecutive points (and back to the first when `closed`),
    /// each a quad `thickness` pixels wide centred on the segment.
    void DrawLines(std::span<const glm::vec2> points, bool closed, Color32 color, float thickness = 1,
                   BlendMode blend = BlendMode::Alpha);

    /// The texture (or the `uv` part of it) stretched over `dest`, times `tint`.
    void DrawTexture(const Texture& texture, const RectF& dest, Color32 tint = Color32::White(),
                     BlendMode blend = BlendMode::Alpha, const RectF& uv = {0, 0, 1, 1});
    /// The texture (or its `uv` part) mapped onto four corners, e.g. a RotatedRect.
    void DrawTexture(const Texture& texture, const Quad& corners, Color32 tint = Color32::White(),
                     BlendMode blend = BlendMode::Alpha, const RectF& uv = {0, 0, 1, 1});

    /// Triangles: every three indices (into `vertices`) make one. Without
    /// indices, every three vertices make one. `texture` may be null.
    void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices = {},
                      BlendMode blend = BlendMode::Alpha);
    /// Untextured convex polygons in drawing order, `sizes[i]` corners each (at least 3),
    /// taken one after another from `vertices`: a whole batch (the particles of an
    /// effect) in one call. The picture is that of each polygon's triangle fan drawn
    /// with DrawGeometry, so colours must be flat or vary affinely over a polygon (any
    /// triangle does); the own rasterizer fills flat polygons row by row at once.
    void DrawPolygons(std::span<const Vertex> vertices, std::span<const int> sizes, BlendMode blend = BlendMode::Alpha);
    /// A convex polygon (at least 3 vertices, in order) filled as a triangle fan.
    void FillConvexPolygon(std::span<const Vertex> vertices, const Texture* texture = nullptr,
                           BlendMode blend = BlendMode::Alpha);

    /// Draws into `target` (made by Texture::CreateTarget) from now on; null draws
    /// into the window again. Throws RenderError for a texture that is not a target.
    void SetTarget(Texture* target);
    /// True while drawing goes to the window (no target set, or the target texture
    /// has since been destroyed).
    bool DrawsToWindow() const;

    /// Limits drawing (not Clear) to `clip`, in output pixels, until it is reset with
    /// nullopt or the target changes. A pixel is inside when its centre is.
    void SetClipRect(std::optional<RectF> clip);
    std::optional<RectF> ClipRect() const { return _clip; }

    /// True when drawing goes through the engine's own software rasterizer.
    bool UsesOwnRasterizer() const { return _software != nullptr; }

    /// The current target's pixels (RGBA8), read back from the renderer.
    Image ReadPixels() const;

    /// Shows the frame drawn into the window. With frame capture on, a copy of the
    /// frame is kept first (the back buffer is undefined after presenting).
    void Present();
    /// Keeps a copy of each presented frame for LastFrame() (costs a read-back per frame).
    void SetFrameCapture(bool enabled) { _frameCapture = enabled; }
    /// Keeps a copy of the frame drawn so far for LastFrame(), once; call it before
    /// Present.
    void CaptureFrame() { _lastFrame = ReadPixels(); }
    /// The last frame presented with frame capture on; empty before that.
    const Image& LastFrame() const { return _lastFrame; }
    /// Writes LastFrame() as a PNG file; throws ImageError when there is no frame yet.
    void SaveLastFrame(const std::filesystem::path& path) const;

    /// The SDL renderer, for code that needs SDL directly.
    SDL_Renderer* Native() const { return _renderer.get(); }

private:
    friend class Window;
    friend class Texture;
    struct Software;
    /// `ownRasterizer`: draw with the engine's rasterizer if `renderer` is SDL's software one.
    Renderer(SDL_Renderer* renderer, bool ownRasterizer);

    bool CopyAsRectangle(const Texture& texture, const Quad& corners, Color32 tint, BlendMode blend, const RectF& uv);
    void DrawVertices(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                      BlendMode blend);
    // The software path: the buffer drawn into now (the frame, sized to the window, or
    // the target's pixels) and a rasterizer over it.
    PixelView SoftwareTarget() const;
    SoftwareRaster Raster() const;
    void FlushPendingFill() const;
    void SoftwareTexture(const Texture& texture, const Quad& corners, Color32 tint, BlendMode blend, const RectF& uv);
    void PresentSoftwareFrame();

    std::shared_ptr<SDL_Renderer> _renderer;
    std::unique_ptr<Software> _software;
    std::optional<RectF> _clip;
    Color32 _clearColor = Color32::Black();
    bool _frameCapture = false;
    Image _lastFrame;
};

}  // namespace engine
