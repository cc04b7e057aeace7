#pragma once
// The engine's own pixel pipeline for SDL's software renderer: clear, filled
// rectangles, scaled texture copies and triangles with per-vertex colours and
// texture coordinates, written straight into 32-bit pixel memory. SDL's software
// blitters convert, scale and blend through generic per-pixel code; these loops are
// specialised for the one format the engine uses, blend four pixels at a time and
// skip runs of clear texels.
//
// Pixels are 0xAARRGGBB words (SDL_PIXELFORMAT_ARGB8888) with straight (not
// premultiplied) alpha, and blending follows SDL's own formulas, so both paths give
// the same pictures.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/color32.h"
#include "engine/render/rect.h"

namespace engine {

enum class BlendMode;
struct Vertex;

/// Pixel memory to draw into: the window's surface, a target's or a frame's pixels.
struct PixelView {
    uint32_t* pixels = nullptr;  ///< the first row
    int width = 0;               ///< pixels
    int height = 0;              ///< rows
    /// Words from one row to the next (at least width).
    int stride = 0;
};

/// Pixels owned in main memory: a texture's texels, a target's or the window's frame.
struct PixelBuffer {
    int width = 0;   ///< pixels
    int height = 0;  ///< rows
    std::vector<uint32_t> pixels;  ///< width * height words, rows top to bottom
    /// Every texel has alpha 255 (lets copies skip blending). Kept by whoever fills it.
    bool opaque = false;
    /// Per row, the texels [from, to) outside which every texel is clear (lets copies
    /// skip a sprite's empty margins); empty when unknown (targets, drawn into).
    std::vector<int32_t> visibleFrom;
    std::vector<int32_t> visibleTo;

    /// Resizes; the contents are undefined afterwards (and the row stretches unknown).
    void Resize(int newWidth, int newHeight);
    /// Works out `opaque` and the visible stretch of every row from the pixels.
    void FindVisibleTexels();
    /// The pixels to draw into.
    PixelView View() { return {pixels.data(), width, height, width}; }
};

/// Whole pixels [x0, x1) x [y0, y1) that drawing may touch.
struct PixelClip {
    int x0 = 0;  ///< first column
    int y0 = 0;  ///< first row
    int x1 = 0;  ///< past the last column
    int y1 = 0;  ///< past the last row
    /// Nothing may be drawn.
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

/// 0xAARRGGBB from a colour, and back.
constexpr uint32_t PackArgb(Color32 c) {
    return uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
}
constexpr Color32 UnpackArgb(uint32_t p) {
    return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
}

/// Drawing into one PixelView. A pixel is covered when its centre lies inside the
/// shape (left and top edges inclusive), so shapes sharing an edge never blend a
/// pixel twice.
class SoftwareRaster {
public:
    /// Draws into `target` within `clip` (clamped to the target).
    SoftwareRaster(PixelView target, PixelClip clip);

    /// Sets every pixel within the clip to `color`.
    void Clear(Color32 color);
    /// Fills the pixels whose centres lie in `rect`.
    void FillRect(const RectF& rect, Color32 color, BlendMode blend);
    /// The `texels` part of `source` (in texels, may be fractional) stretched over
    /// `dest` with nearest sampling, mirrored when asked, times `tint`.
    void CopyRect(const PixelBuffer& source, const RectF& texels, const RectF& dest, bool mirrorX, bool mirrorY,
                  Color32 tint, BlendMode blend);
    /// Triangles as Renderer::DrawGeometry takes them (indices already checked);
    /// `texture` may be null. Texture coordinates are in 0..1 of the texture.
    void DrawTriangles(const PixelBuffer* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                       BlendMode blend);

    /// An untextured convex polygon of any number of corners in order, as its triangle
    /// fan would be drawn, whatever its corners' colours. Flat ones, and those whose
    /// colours are an affine function of position (a gradient), are filled row by row in
    /// one pass.
    void DrawPolygon(std::span<const Vertex> corners, BlendMode blend);

    /// Four corners in order whose colours and texture coordinates change linearly
    /// across it (a rectangle's texture drawn turned, skewed or mirrored).
    void DrawParallelogram(const PixelBuffer* texture, std::span<const Vertex, 4> corners, BlendMode blend);

private:
    bool Convex(std::span<const Vertex> corners, bool flat, BlendMode blend);
    void Polygon(const PixelBuffer* texture, const Vertex* corners, int count, BlendMode blend);
    uint32_t* Row(int y) const { return _target.pixels + size_t(y) * size_t(_target.stride); }

    PixelView _target;
    PixelClip _clip;
};

}  // namespace engine
