/*
 * Draws rectangles, lines, polygons and textures by one of two paths: SDL's render calls, or the
 * engine's SoftwareRaster when SDL's renderer is the software one and the caller asked for it.
 * General shapes become triangles in DrawVertices, while rectangles, lines and many textured quads
 * take shorter routes. On the software path a clear or opaque fill of the whole window is first
 * only noted in pendingFill; Raster, ReadPixels and Present carry it out before they use the
 * window's pixels. Changing the target drops the clip, and Present ends the frame, capturing it
 * first if that is on.
 */
#include "engine/render/renderer.h"

#include <cmath>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/base/log.h"
#include "engine/render/render_error.h"
#include "engine/render/software_raster.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

SDL_BlendMode ToSdl(BlendMode blend) {
    switch (blend) {
        case BlendMode::None: return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha: return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Modulate: return SDL_BLENDMODE_MOD;
    }
    return SDL_BLENDMODE_BLEND;
}

// DrawVertices passes Color32 pointers to SDL as SDL_Color; a change of size or of alpha's place
// stops the build here.
static_assert(sizeof(Color32) == sizeof(SDL_Color) && offsetof(Color32, a) == offsetof(SDL_Color, a),
              "Vertex colours are handed to SDL as SDL_Color");

// Corners go top-left, top-right, bottom-right, bottom-left. The texture code relies on this
// order: corner 1 minus 0 runs across, 3 minus 0 runs down, and uv corners pair with positions by
// index.
Quad RectCorners(const RectF& r) {
    return {glm::vec2{r.x, r.y}, glm::vec2{r.x + r.width, r.y}, glm::vec2{r.x + r.width, r.y + r.height},
            glm::vec2{r.x, r.y + r.height}};
}

// Two triangles that share the diagonal from corner 0 to corner 2.
constexpr int QuadIndices[6] = {0, 1, 2, 0, 2, 3};

// SDL's own software renderer reports the name "software"; a failed query counts as some other
// renderer.
bool IsSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::string(info.name) == "software";
}

// Whole pixels whose centres lie in `rect`, as SDL takes a clip.
SDL_Rect CoveredPixels(const RectF& rect) {
    // Pixel i has its centre at i + 0.5, so the first pixel at or past an edge is ceil(edge -
    // 0.5): 2.5 gives 2 and 2.6 gives 3. The clamp keeps huge edges within what an int holds.
    auto cover = [](float edge) { return int(std::ceil(std::clamp(edge - 0.5f, -1.0e9f, 1.0e9f))); };
    const int x0 = cover(rect.x), y0 = cover(rect.y);
    // Both edges round by the same rule, so rectangles sharing an edge neither overlap nor leave a
    // gap: 0..2.5 covers pixels 0 and 1, and its neighbour starts at 2. A negative size becomes
    // zero.
    return {x0, y0, std::max(cover(rect.x + rect.width) - x0, 0), std::max(cover(rect.y + rect.height) - y0, 0)};
}

}  // namespace

// The engine's own pipeline for SDL's software renderer: the window's frame in main
// memory (copied to the window surface at Present) and the target drawn into now.
struct Renderer::Software {
    // Used only when the window's surface cannot be drawn into directly; SoftwareTarget gives it
    // its size.
    PixelBuffer frame;
    // Weak, so a target whose pixels are destroyed while set falls back to the window instead of
    // dangling.
    std::weak_ptr<PixelBuffer> target;
    /// A fill of the whole window not done yet: a clear followed at once by a camera
    /// filling its background costs one pass over the pixels instead of two.
    std::optional<Color32> pendingFill;
};

// Turns the rectangle about its centre and keeps the corner order of RectCorners, so the result
// suits FillQuad and DrawTexture. With size (4, 2) and 90 degrees, the top-left offset (-2, -1)
// becomes (1, -2), now at the top right.
Quad RotatedRect(glm::vec2 center, glm::vec2 size, float degrees) {
    const float radians = degrees * float(M_PI) / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const glm::vec2 half = size * 0.5f;
    const glm::vec2 local[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    Quad corners;
    // With y down, this turns clockwise on screen for positive degrees.
    for (int i = 0; i < 4; ++i)
        corners[i] = center + glm::vec2{local[i].x * c - local[i].y * s, local[i].x * s + local[i].y * c};
    return corners;
}

// Takes ownership of the SDL renderer. A null _software is what selects the SDL path in the
// methods below.
Renderer::Renderer(SDL_Renderer* renderer, bool ownRasterizer) : _renderer(renderer, SDL_DestroyRenderer) {
    if (ownRasterizer && IsSoftwareRenderer(renderer)) _software = std::make_unique<Software>();
}

// Defined here, where Software is a complete type and can be deleted.
Renderer::~Renderer() = default;

// The size of whatever is drawn into now: the target texture if one is set, else the window's
// output.
glm::ivec2 Renderer::OutputSize() const {
    if (_software) {
        if (auto target = _software->target.lock()) return {target->width, target->height};
    }
    int w = 0, h = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(Native()))
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    else
        SDL_GetRendererOutputSize(Native(), &w, &h);
    return {w, h};
}

void Renderer::Clear() { Clear(_clearColor); }

// Needs _software. The view only borrows its pixels, and SDL may replace a window's surface when
// the window is resized, so callers fetch a view for each operation and do not store it.
PixelView Renderer::SoftwareTarget() const {
    if (auto target = _software->target.lock()) return target->View();
    // The window: straight into its surface when that has the engine's pixel layout,
    // else into a frame of the window's size that Present converts.
    SDL_Window* window = SDL_RenderGetWindow(Native());
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    // A surface that needs locking is passed over, since drawing here does not lock. The stride
    // counts 32-bit pixels, so the pitch must divide by 4: 2560 bytes make a stride of 640. Both
    // accepted formats hold red, green and blue in the same bits.
    if (surface && !SDL_MUSTLOCK(surface) && surface->pitch % 4 == 0 &&
        (surface->format->format == SDL_PIXELFORMAT_ARGB8888 || surface->format->format == SDL_PIXELFORMAT_RGB888))
        return {static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(Native(), &w, &h);
    PixelBuffer& frame = _software->frame;
    // While the size holds, the frame keeps its pixels, so successive draws build on each other.
    if (frame.width != w || frame.height != h) {
        frame.Resize(w, h);
        std::fill(frame.pixels.begin(), frame.pixels.end(), 0xFF000000u);  // black after a resize
    }
    return frame.View();
}

void Renderer::FlushPendingFill() const {
    // A fill belongs to the window, so it keeps waiting while a target texture is set.
    if (!_software->pendingFill || !DrawsToWindow()) return;
    const Color32 color = *_software->pendingFill;
    _software->pendingFill.reset();
    const PixelView target = SoftwareTarget();
    // Built directly, not through Raster, which would apply the clip and call back into this
    // method. A waiting fill always covers the whole window.
    SoftwareRaster(target, PixelClip{0, 0, target.width, target.height}).Clear(color);
}

// A raster over the current target within the clip, for the software path.
SoftwareRaster Renderer::Raster() const {
    // Comes before the new drawing, which must land on top of the waiting fill.
    FlushPendingFill();
    const PixelView target = SoftwareTarget();
    PixelClip clip{0, 0, target.width, target.height};
    if (_clip) {
        const SDL_Rect c = CoveredPixels(*_clip);
        // An SDL_Rect holds a size and a PixelClip holds far edges: {2, 3, 4, 5} becomes {2, 3, 6,
        // 8}.
        clip = {c.x, c.y, c.x + c.w, c.y + c.h};
    }
    return SoftwareRaster(target, clip);
}

// Ignores the clip on both paths: SDL_RenderClear does so by definition, and the software path
// clears with the full target as its clip.
void Renderer::Clear(Color32 color) {
    if (_software) {
        if (DrawsToWindow()) {
            // A second clear simply replaces a waiting one, whose colour then never reaches the
            // pixels.
            _software->pendingFill = color;
            return;
        }
        const PixelView target = SoftwareTarget();
        SoftwareRaster(target, PixelClip{0, 0, target.width, target.height}).Clear(color);
        return;
    }
    SDL_SetRenderDrawColor(Native(), color.r, color.g, color.b, color.a);
    SDL_RenderClear(Native());
}

void Renderer::FillRect(const RectF& rect, Color32 color, BlendMode blend) {
    if (_software) {
        // An opaque fill of the whole window replaces whatever was there: it waits too.
        const bool replaces = blend == BlendMode::None || (blend == BlendMode::Alpha && color.a == 255);
        if (replaces && DrawsToWindow()) {
            const glm::ivec2 size = OutputSize();
            const SDL_Rect covered = CoveredPixels(rect);
            const SDL_Rect clip = _clip ? CoveredPixels(*_clip) : SDL_Rect{0, 0, size.x, size.y};
            auto coversAll = [&](const SDL_Rect& r) { return r.x <= 0 && r.y <= 0 && r.x + r.w >= size.x && r.y + r.h >= size.y; };
            // Both the rectangle and the clip must reach every pixel, or old pixels that should
            // stay would be lost. In an 800-wide window a right edge at 799.6 still covers all
            // columns, as it rounds to 800, but 799.4 rounds to 799 and is drawn at once.
            if (coversAll(covered) && coversAll(clip)) {
                _software->pendingFill = color;
                return;
            }
        }
        Raster().FillRect(rect, color, blend);
        return;
    }
    // Blend mode and colour are state kept in the SDL renderer, so both are set for each fill.
    SDL_SetRenderDrawBlendMode(Native(), ToSdl(blend));
    SDL_SetRenderDrawColor(Native(), color.r, color.g, color.b, color.a);
    SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderFillRectF(Native(), &r);
}

void Renderer::DrawRect(const RectF& rect, Color32 color, float thickness, BlendMode blend) {
    const float t = thickness;
    if (t <= 0) return;
    // The border lies inside the rectangle. Once opposite strips would meet or overlap, the whole
    // area is border and one fill does it.
    if (2 * t >= rect.width || 2 * t >= rect.height) {
        FillRect(rect, color, blend);
        return;
    }
    FillRect({rect.x, rect.y, rect.width, t}, color, blend);
    FillRect({rect.x, rect.y + rect.height - t, rect.width, t}, color, blend);
    // The side strips run between the top and bottom ones, so a translucent colour is not blended
    // twice at the corners. A 10 x 8 rectangle with thickness 2 gets two 10 x 2 strips and two 2 x
    // 4 ones.
    FillRect({rect.x, rect.y + t, t, rect.height - 2 * t}, color, blend);
    FillRect({rect.x + rect.width - t, rect.y + t, t, rect.height - 2 * t}, color, blend);
}

// The corners must go round the outline in order, because QuadIndices splits the shape between
// corners 0 and 2.
void Renderer::FillQuad(const Quad& corners, Color32 color, BlendMode blend) {
    Vertex vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = {corners[i], color, {0, 0}};
    DrawVertices(nullptr, vertices, QuadIndices, blend);
}

void Renderer::DrawLines(std::span<const glm::vec2> points, bool closed, Color32 color, float thickness,
                         BlendMode blend) {
    if (points.size() < 2 || thickness <= 0) return;
    // Three points give three segments when closed and two when open; the modulo below leads the
    // last one back to the first point.
    const size_t segments = closed ? points.size() : points.size() - 1;
    if (_software) {
        // Each segment is a rectangle: one parallelogram of the raster, not two
        // triangles gathered into lists first (outlines of many short sides add up).
        SoftwareRaster raster = Raster();
        // One raster serves all segments, so the waiting fill, target and clip are dealt with
        // once.
        for (size_t i = 0; i < segments; ++i) {
            const glm::vec2 a = points[i];
            const glm::vec2 b = points[(i + 1) % points.size()];
            const glm::vec2 d = b - a;
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            // Coinciding points give no direction, and the division below would be by zero.
            if (length <= 0) continue;
            // Perpendicular to the segment and half the thickness long: d = (3, 4) with thickness
            // 2 gives (-4, 3) * 0.2 = (-0.8, 0.6), of length 1. Segments end square at their
            // points, with no join added between them.
            const glm::vec2 n = glm::vec2{-d.y, d.x} * (thickness * 0.5f / length);
            const Vertex corners[4] = {{a + n, color, {0, 0}}, {b + n, color, {0, 0}}, {b - n, color, {0, 0}},
                                       {a - n, color, {0, 0}}};
            raster.DrawParallelogram(nullptr, std::span<const Vertex, 4>(corners), blend);
        }
        return;
    }
    // All segments are gathered so that SDL gets them in a single call.
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(segments * 4);
    indices.reserve(segments * 6);
    for (size_t i = 0; i < segments; ++i) {
        glm::vec2 a = points[i];
        glm::vec2 b = points[(i + 1) % points.size()];
        glm::vec2 d = b - a;
        float length = std::sqrt(d.x * d.x + d.y * d.y);
        if (length <= 0) continue;
        glm::vec2 n = glm::vec2{-d.y, d.x} * (thickness * 0.5f / length);
        // Indices count from the segment's own first vertex: the second segment drawn uses 4, 5, 6
        // and 4, 6, 7.
        int base = int(vertices.size());
        for (glm::vec2 p : {a + n, b + n, b - n, a - n}) vertices.push_back({p, color, {0, 0}});
        for (int k : QuadIndices) indices.push_back(base + k);
    }
    if (!vertices.empty()) DrawVertices(nullptr, vertices, indices, blend);
}

void Renderer::DrawTexture(const Texture& texture, const RectF& dest, Color32 tint, BlendMode blend,
                           const RectF& uv) {
    DrawTexture(texture, RectCorners(dest), tint, blend, uv);
}

void Renderer::DrawTexture(const Texture& texture, const Quad& corners, Color32 tint, BlendMode blend,
                           const RectF& uv) {
    if (_software) {
        SoftwareTexture(texture, corners, tint, blend, uv);
        return;
    }
    // True means the quad is dealt with, which includes having nothing to draw; false leaves it to
    // the triangles.
    if (CopyAsRectangle(texture, corners, tint, blend, uv)) return;
    const Quad uvs = RectCorners(uv);
    Vertex vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = {corners[i], tint, uvs[i]};
    DrawVertices(&texture, vertices, QuadIndices, blend);
}

// A quad that is a (turned, possibly mirrored) rectangle showing whole texels is
// drawn as a texture copy: the software renderer copies several times faster
// than it fills textured triangles.
bool Renderer::CopyAsRectangle(const Texture& texture, const Quad& corners, Color32 tint, BlendMode blend,
                               const RectF& uv) {
    SDL_Texture* native = texture.Native();
    if (!native) return true;  // its renderer is gone: nothing to draw
    const glm::vec2 across = corners[1] - corners[0];
    const glm::vec2 down = corners[3] - corners[0];
    const float width = std::sqrt(across.x * across.x + across.y * across.y);
    const float height = std::sqrt(down.x * down.x + down.y * down.y);
    if (width <= 0 || height <= 0) return true;  // no area
    constexpr float tolerance = 1e-3f;
    // How far corner 2 lies from where a parallelogram would have it; more than a hundredth of a
    // pixel rules out a copy.
    const glm::vec2 fourth = corners[0] + across + down - corners[2];
    if (std::abs(fourth.x) > 0.01f || std::abs(fourth.y) > 0.01f) return false;
    // The dot product is the cosine of the corner's angle times both lengths, so scaling the
    // tolerance by them makes the test independent of the quad's size.
    if (std::abs(across.x * down.x + across.y * down.y) > tolerance * width * height) return false;

    const float srcX = uv.x * float(texture.Width()), srcY = uv.y * float(texture.Height());
    const float srcW = uv.width * float(texture.Width()), srcH = uv.height * float(texture.Height());
    auto whole = [](float v) { return std::abs(v - std::round(v)) < tolerance; };
    // A copy takes whole texels only. On a 64-wide texture, uv.x = 0.25 is texel 16 and passes,
    // while 0.26 is 16.64 and goes to the triangles. Negative uv sizes are turned away here too.
    if (!whole(srcX) || !whole(srcY) || !whole(srcW) || !whole(srcH) || srcW < 1 || srcH < 1) return false;
    const SDL_Rect source{int(std::round(srcX)), int(std::round(srcY)), int(std::round(srcW)), int(std::round(srcH))};
    // SDL cuts a source rectangle to the texture and would stretch what remains over the whole
    // destination, so a source reaching outside is not copied.
    if (source.x < 0 || source.y < 0 || source.x + source.w > texture.Width() || source.y + source.h > texture.Height())
        return false;

    SDL_SetTextureBlendMode(native, ToSdl(blend));
    SDL_SetTextureColorMod(native, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(native, tint.a);
    const glm::vec2 center = (corners[0] + corners[2]) * 0.5f;
    // The unturned rectangle about the same centre; SDL turns it about that centre when given no
    // other pivot.
    const SDL_FRect dest{center.x - width * 0.5f, center.y - height * 0.5f, width, height};
    // With y down, an unmirrored quad has a positive cross product. One mirrored left to right has
    // across pointing left, so it comes out as a vertical flip plus a turn of 180 degrees, which
    // is the same picture.
    const bool mirrored = across.x * down.y - across.y * down.x < 0;
    const double degrees = std::atan2(double(across.y), double(across.x)) * 180.0 / M_PI;
    if (!mirrored && std::abs(degrees) < 1e-4)
        SDL_RenderCopyF(Native(), native, &source, &dest);
    else
        SDL_RenderCopyExF(Native(), native, &source, &dest, degrees, nullptr,
                          mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    // Modulation is stored in the SDL texture, so it goes back to neutral for the next use.
    SDL_SetTextureColorMod(native, 255, 255, 255);
    SDL_SetTextureAlphaMod(native, 255);
    return true;
}

// An upright rectangle (mirrored or turned by 180 degrees at most) is a scaled copy;
// anything else is two textured triangles.
void Renderer::SoftwareTexture(const Texture& texture, const Quad& corners, Color32 tint, BlendMode blend,
                               const RectF& uv) {
    if (!texture.Alive()) return;  // its renderer is gone: nothing to draw
    const PixelBuffer& texels = *texture.Pixels();
    const glm::vec2 across = corners[1] - corners[0];
    const glm::vec2 down = corners[3] - corners[0];
    const glm::vec2 fourth = corners[0] + across + down - corners[2];
    constexpr float tolerance = 1e-3f;
    // The top edge must be level, the left edge plumb and corner 2 in its place, each within a
    // thousandth of a pixel.
    const bool upright = std::abs(across.y) < tolerance && std::abs(down.x) < tolerance &&
                         std::abs(fourth.x) < tolerance && std::abs(fourth.y) < tolerance;
    if (upright) {
        if (std::abs(across.x) < tolerance || std::abs(down.y) < tolerance) return;  // no area
        // A mirrored quad has its corners swapped, so the smaller coordinates give the top-left
        // and the sizes stay positive.
        const RectF dest{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[3].y),
                         std::abs(across.x), std::abs(down.y)};
        const RectF source{uv.x * float(texels.width), uv.y * float(texels.height), uv.width * float(texels.width),
                           uv.height * float(texels.height)};
        // A negative uv size reads the texture backwards: the same as a mirror.
        const bool mirrorX = (across.x < 0) != (source.width < 0);
        // Two reversals cancel out: an upside-down quad with a negative uv height shows its texels
        // the right way up.
        const bool mirrorY = (down.y < 0) != (source.height < 0);
        // The same area with positive sizes: on a 64-wide texture, uv.x = 1 with width -1 is x 64
        // and width -64, which becomes x 0 and width 64.
        const RectF forward{source.width < 0 ? source.x + source.width : source.x,
                            source.height < 0 ? source.y + source.height : source.y, std::abs(source.width),
                            std::abs(source.height)};
        Raster().CopyRect(texels, forward, dest, mirrorX, mirrorY, tint, blend);
        return;
    }
    const Quad uvs = RectCorners(uv);
    Vertex vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = {corners[i], tint, uvs[i]};
    // Turned and skewed rectangles pass this and are drawn as one shape; other quads are split
    // into two triangles.
    const bool parallelogram = std::abs(fourth.x) < 0.01f && std::abs(fourth.y) < 0.01f;
    if (parallelogram)
        Raster().DrawParallelogram(&texels, std::span<const Vertex, 4>(vertices), blend);
    else
        Raster().DrawTriangles(&texels, vertices, QuadIndices, blend);
}

void Renderer::DrawGeometry(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                            BlendMode blend) {
    // Without indices the vertices themselves are taken three at a time.
    const size_t count = indices.empty() ? vertices.size() : indices.size();
    if (count % 3 != 0) throw std::invalid_argument("Renderer::DrawGeometry: corner count is not a multiple of 3");
    // DrawVertices does no range check, so indices from callers are checked here, before anything
    // is drawn. With 4 vertices, 0 to 3 are accepted.
    for (int index : indices)
        if (index < 0 || size_t(index) >= vertices.size())
            throw std::invalid_argument("Renderer::DrawGeometry: index " + std::to_string(index) + " out of range");
    DrawVertices(texture, vertices, indices, blend);
}

void Renderer::FillConvexPolygon(std::span<const Vertex> vertices, const Texture* texture, BlendMode blend) {
    if (vertices.size() < 3) throw std::invalid_argument("Renderer::FillConvexPolygon: fewer than 3 vertices");
    if (_software && !texture) {
        // The raster fills a convex polygon in one pass where its colours allow.
        Raster().DrawPolygon(vertices, blend);
        return;
    }
    std::vector<int> indices;
    indices.reserve((vertices.size() - 2) * 3);
    // A fan from vertex 0: five vertices give (0, 1, 2), (0, 2, 3) and (0, 3, 4). This fits the
    // outline only because the polygon is convex.
    for (int i = 1; i + 1 < int(vertices.size()); ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    DrawVertices(texture, vertices, indices, blend);
}

// The polygons lie one after another in `vertices`: sizes {3, 4} use vertices 0..2 and then 3..6.
// Each must be convex, as it is drawn as a fan. All sizes are checked before the first polygon is
// drawn.
void Renderer::DrawPolygons(std::span<const Vertex> vertices, std::span<const int> sizes, BlendMode blend) {
    size_t total = 0;
    for (int size : sizes) {
        if (size < 3) throw std::invalid_argument("Renderer::DrawPolygons: a polygon of fewer than 3 corners");
        total += size_t(size);
    }
    // Vertices left over after the last polygon are allowed and belong to none.
    if (total > vertices.size()) throw std::invalid_argument("Renderer::DrawPolygons: more corners than vertices");
    if (total == 0) return;
    if (_software) {
        SoftwareRaster raster = Raster();
        size_t at = 0;
        for (int size : sizes) {
            raster.DrawPolygon(vertices.subspan(at, size_t(size)), blend);
            at += size_t(size);
        }
        return;
    }
    std::vector<int> indices;
    // A polygon of s corners makes s - 2 triangles: sizes {3, 4} give 7 - 4 = 3 triangles and 9
    // indices.
    indices.reserve((total - 2 * sizes.size()) * 3);
    int at = 0;
    for (int size : sizes) {
        // Each fan starts at its polygon's own first corner, so the second of sizes {3, 4} gives
        // (3, 4, 5) and (3, 5, 6).
        for (int i = 1; i + 1 < size; ++i) indices.insert(indices.end(), {at, at + i, at + i + 1});
        at += size;
    }
    DrawVertices(nullptr, vertices, indices, blend);
}

void Renderer::DrawVertices(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                            BlendMode blend) {
    if (vertices.empty()) return;
    if (_software) {
        if (texture && !texture->Alive()) return;  // its renderer is gone
        Raster().DrawTriangles(texture ? texture->Pixels().get() : nullptr, vertices, indices, blend);
        return;
    }
    SDL_Texture* native = nullptr;
    if (texture) {
        native = texture->Native();
        if (!native) return;  // its renderer is gone
        // SDL takes the blend mode from the texture for textured triangles and from the renderer
        // for plain ones.
        SDL_SetTextureBlendMode(native, ToSdl(blend));
    } else {
        SDL_SetRenderDrawBlendMode(Native(), ToSdl(blend));
    }
    // The pointers into the first vertex, with a stride of one Vertex, let SDL read positions,
    // colours and uvs straight from the array without separate copies.
    const Vertex& first = vertices[0];
    SDL_RenderGeometryRaw(Native(), native, &first.position.x, sizeof(Vertex),
                          reinterpret_cast<const SDL_Color*>(&first.color), sizeof(Vertex), &first.uv.x,
                          sizeof(Vertex), int(vertices.size()), indices.empty() ? nullptr : indices.data(),
                          int(indices.size()), sizeof(int));
}

void Renderer::SetTarget(Texture* target) {
    // The clip was given in the old target's pixels, so it goes, even if a check below throws.
    // Callers set a new one after switching.
    _clip.reset();
    if (_software) {
        if (!target) {
            _software->target.reset();
            return;
        }
        if (!target->IsTarget()) throw RenderError("renderer: SetTarget with a texture not made by CreateTarget");
        if (!target->Alive() || !target->Pixels())
            throw RenderError("renderer: SetTarget with a texture whose renderer is gone");
        // Only a weak reference is kept: the texture stays the caller's and must live for as long
        // as it is drawn into.
        _software->target = target->Pixels();
        return;
    }
    // Done before the switch, so it clears SDL's clip on the target being left.
    SDL_RenderSetClipRect(Native(), nullptr);
    SDL_Texture* native = nullptr;
    if (target) {
        if (!target->IsTarget()) throw RenderError("renderer: SetTarget with a texture not made by CreateTarget");
        native = target->Native();
        if (!native) throw RenderError("renderer: SetTarget with a texture whose renderer is gone");
    }
    if (SDL_SetRenderTarget(Native(), native) != 0)
        throw RenderError(std::string("renderer: cannot set the target: ") + SDL_GetError());
}

bool Renderer::DrawsToWindow() const {
    // Also true once the pixels of a target that was set have been destroyed.
    if (_software) return _software->target.expired();
    return SDL_GetRenderTarget(Native()) == nullptr;
}

void Renderer::SetClipRect(std::optional<RectF> clip) {
    _clip = clip;
    // Nothing to pass on here, since Raster reads _clip anew each time it is called.
    if (_software) return;
    if (clip) {
        // Rounded as on the software path, so both paths clip to the same pixels.
        const SDL_Rect pixels = CoveredPixels(*clip);
        // SDL reads an empty clip as none; a clip outside the output hides everything.
        const SDL_Rect nothing{-2, -2, 1, 1};
        SDL_RenderSetClipRect(Native(), pixels.w > 0 && pixels.h > 0 ? &pixels : &nothing);
    } else {
        SDL_RenderSetClipRect(Native(), nullptr);
    }
}

Image Renderer::ReadPixels() const {
    if (_software) {
        // Without this the picture would lack a clear that has been noted but not yet drawn.
        FlushPendingFill();
        const bool window = DrawsToWindow();
        const PixelView source = SoftwareTarget();
        Image image(source.width, source.height);
        uint8_t* out = image.Pixels().data();
        for (int y = 0; y < source.height; ++y) {
            // Rows are found by the stride, which can be larger than the width when the pixels are
            // a window surface.
            const uint32_t* row = source.pixels + size_t(y) * size_t(source.stride);
            for (int x = 0; x < source.width; ++x, out += 4) {
                // Alpha is in the top byte, then red, green and blue: 0xFF336699 is read as 0x33,
                // 0x66, 0x99 with alpha 0xFF.
                const uint32_t p = row[x];
                out[0] = uint8_t(p >> 16);
                out[1] = uint8_t(p >> 8);
                out[2] = uint8_t(p);
                out[3] = window ? 255 : uint8_t(p >> 24);  // the window has no alpha
            }
        }
        return image;
    }
    glm::ivec2 size = OutputSize();
    Image image(size.x, size.y);
    if (image.Empty()) return image;
    // Read-back is clipped to the viewport; widen it to the whole target meanwhile.
    SDL_Rect viewport;
    SDL_RenderGetViewport(Native(), &viewport);
    SDL_RenderSetViewport(Native(), nullptr);
    SDL_Rect all{0, 0, size.x, size.y};
    int result = SDL_RenderReadPixels(Native(), &all, SDL_PIXELFORMAT_RGBA32, image.Pixels().data(), size.x * 4);
    // Put back before the result is checked, so a throw does not leave the viewport widened.
    SDL_RenderSetViewport(Native(), &viewport);
    if (result != 0) throw RenderError(std::string("renderer: read-back failed: ") + SDL_GetError());
    return image;
}

void Renderer::Present() {
    if (!DrawsToWindow()) {
        Log::Warning("Renderer::Present with a target texture still set; drawing to the window again");
        SetTarget(nullptr);
    }
    // Captured before SDL_RenderPresent, after which SDL no longer promises what the back buffer
    // holds.
    if (_frameCapture) _lastFrame = ReadPixels();
    if (_software) PresentSoftwareFrame();
    SDL_RenderPresent(Native());
}

// Converts the frame into the window's surface when drawing could not go there directly.
void Renderer::PresentSoftwareFrame() {
    // A frame that was only cleared has had no draw to carry out the fill, so it happens here.
    FlushPendingFill();
    const PixelView frame = SoftwareTarget();
    if (frame.pixels != _software->frame.pixels.data()) return;  // drawn in the surface itself
    SDL_Window* window = SDL_RenderGetWindow(Native());
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || !frame.pixels) return;
    // The surface and the frame can differ in size, so only the part common to both is converted.
    const int w = std::min(surface->w, frame.width), h = std::min(surface->h, frame.height);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    // SDL wants pitches in bytes, hence the stride times 4.
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, frame.pixels, frame.stride * 4, surface->format->format,
                      surface->pixels, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void Renderer::SaveLastFrame(const std::filesystem::path& path) const {
    // _lastFrame is filled by Present while frame capture is on, so this saves the last frame
    // captured there, not anything drawn since.
    if (_lastFrame.Empty())
        throw ImageError("image '" + path.string() + "': no frame captured yet (frame capture is off)");
    _lastFrame.SavePng(path);
}

}  // namespace engine
