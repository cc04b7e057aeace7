#include "engine/render/renderer.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/base/log.h"
#include "engine/render/render_error.h"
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

static_assert(sizeof(Color32) == sizeof(SDL_Color) && offsetof(Color32, a) == offsetof(SDL_Color, a),
              "Vertex colours are handed to SDL as SDL_Color");

Quad RectCorners(const RectF& r) {
    return {glm::vec2{r.x, r.y}, glm::vec2{r.x + r.width, r.y}, glm::vec2{r.x + r.width, r.y + r.height},
            glm::vec2{r.x, r.y + r.height}};
}

constexpr int QuadIndices[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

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

Renderer::Renderer(SDL_Renderer* renderer) : _renderer(renderer, SDL_DestroyRenderer) {}

Renderer::~Renderer() = default;

glm::ivec2 Renderer::OutputSize() const {
    int w = 0, h = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(Native()))
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    else
        SDL_GetRendererOutputSize(Native(), &w, &h);
    return {w, h};
}

void Renderer::Clear() { Clear(_clearColor); }

void Renderer::Clear(Color32 color) {
    SDL_SetRenderDrawColor(Native(), color.r, color.g, color.b, color.a);
    SDL_RenderClear(Native());
}

void Renderer::FillRect(const RectF& rect, Color32 color, BlendMode blend) {
    SDL_SetRenderDrawBlendMode(Native(), ToSdl(blend));
    SDL_SetRenderDrawColor(Native(), color.r, color.g, color.b, color.a);
    SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderFillRectF(Native(), &r);
}

void Renderer::DrawRect(const RectF& rect, Color32 color, float thickness, BlendMode blend) {
    const float t = thickness;
    if (t <= 0) return;
    if (2 * t >= rect.width || 2 * t >= rect.height) {
        FillRect(rect, color, blend);
        return;
    }
    FillRect({rect.x, rect.y, rect.width, t}, color, blend);
    FillRect({rect.x, rect.y + rect.height - t, rect.width, t}, color, blend);
    FillRect({rect.x, rect.y + t, t, rect.height - 2 * t}, color, blend);
    FillRect({rect.x + rect.width - t, rect.y + t, t, rect.height - 2 * t}, color, blend);
}

void Renderer::FillQuad(const Quad& corners, Color32 color, BlendMode blend) {
    Vertex vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = {corners[i], color, {0, 0}};
    DrawVertices(nullptr, vertices, QuadIndices, blend);
}

void Renderer::DrawLines(std::span<const glm::vec2> points, bool closed, Color32 color, float thickness,
                         BlendMode blend) {
    if (points.size() < 2 || thickness <= 0) return;
    const size_t segments = closed ? points.size() : points.size() - 1;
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
    const glm::vec2 fourth = corners[0] + across + down - corners[2];
    if (std::abs(fourth.x) > 0.01f || std::abs(fourth.y) > 0.01f) return false;
    if (std::abs(across.x * down.x + across.y * down.y) > tolerance * width * height) return false;

    const float srcX = uv.x * float(texture.Width()), srcY = uv.y * float(texture.Height());
    const float srcW = uv.width * float(texture.Width()), srcH = uv.height * float(texture.Height());
    auto whole = [](float v) { return std::abs(v - std::round(v)) < tolerance; };
    if (!whole(srcX) || !whole(srcY) || !whole(srcW) || !whole(srcH) || srcW < 1 || srcH < 1) return false;
    const SDL_Rect source{int(std::round(srcX)), int(std::round(srcY)), int(std::round(srcW)), int(std::round(srcH))};
    if (source.x < 0 || source.y < 0 || source.x + source.w > texture.Width() || source.y + source.h > texture.Height())
        return false;

    SDL_SetTextureBlendMode(native, ToSdl(blend));
    SDL_SetTextureColorMod(native, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(native, tint.a);
    const glm::vec2 center = (corners[0] + corners[2]) * 0.5f;
    const SDL_FRect dest{center.x - width * 0.5f, center.y - height * 0.5f, width, height};
    const bool mirrored = across.x * down.y - across.y * down.x < 0;
    const double degrees = std::atan2(double(across.y), double(across.x)) * 180.0 / M_PI;
    if (!mirrored && std::abs(degrees) < 1e-4)
        SDL_RenderCopyF(Native(), native, &source, &dest);
    else
        SDL_RenderCopyExF(Native(), native, &source, &dest, degrees, nullptr,
                          mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    SDL_SetTextureColorMod(native, 255, 255, 255);
    SDL_SetTextureAlphaMod(native, 255);
    return true;
}

void Renderer::DrawGeometry(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                            BlendMode blend) {
    const size_t count = indices.empty() ? vertices.size() : indices.size();
    if (count % 3 != 0) throw std::invalid_argument("Renderer::DrawGeometry: corner count is not a multiple of 3");
    for (int index : indices)
        if (index < 0 || size_t(index) >= vertices.size())
            throw std::invalid_argument("Renderer::DrawGeometry: index " + std::to_string(index) + " out of range");
    DrawVertices(texture, vertices, indices, blend);
}

void Renderer::FillConvexPolygon(std::span<const Vertex> vertices, const Texture* texture, BlendMode blend) {
    if (vertices.size() < 3) throw std::invalid_argument("Renderer::FillConvexPolygon: fewer than 3 vertices");
    std::vector<int> indices;
    indices.reserve((vertices.size() - 2) * 3);
    for (int i = 1; i + 1 < int(vertices.size()); ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    DrawVertices(texture, vertices, indices, blend);
}

void Renderer::DrawVertices(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                            BlendMode blend) {
    if (vertices.empty()) return;
    SDL_Texture* native = nullptr;
    if (texture) {
        native = texture->Native();
        if (!native) return;  // its renderer is gone
        SDL_SetTextureBlendMode(native, ToSdl(blend));
    } else {
        SDL_SetRenderDrawBlendMode(Native(), ToSdl(blend));
    }
    const Vertex& first = vertices[0];
    SDL_RenderGeometryRaw(Native(), native, &first.position.x, sizeof(Vertex),
                          reinterpret_cast<const SDL_Color*>(&first.color), sizeof(Vertex), &first.uv.x,
                          sizeof(Vertex), int(vertices.size()), indices.empty() ? nullptr : indices.data(),
                          int(indices.size()), sizeof(int));
}

void Renderer::SetTarget(Texture* target) {
    SDL_Texture* native = nullptr;
    if (target) {
        if (!target->IsTarget()) throw RenderError("renderer: SetTarget with a texture not made by CreateTarget");
        native = target->Native();
        if (!native) throw RenderError("renderer: SetTarget with a texture whose renderer is gone");
    }
    if (SDL_SetRenderTarget(Native(), native) != 0)
        throw RenderError(std::string("renderer: cannot set the target: ") + SDL_GetError());
}

bool Renderer::DrawsToWindow() const { return SDL_GetRenderTarget(Native()) == nullptr; }

Image Renderer::ReadPixels() const {
    glm::ivec2 size = OutputSize();
    Image image(size.x, size.y);
    if (image.Empty()) return image;
    // Read-back is clipped to the viewport; widen it to the whole target meanwhile.
    SDL_Rect viewport;
    SDL_RenderGetViewport(Native(), &viewport);
    SDL_RenderSetViewport(Native(), nullptr);
    SDL_Rect all{0, 0, size.x, size.y};
    int result = SDL_RenderReadPixels(Native(), &all, SDL_PIXELFORMAT_RGBA32, image.Pixels().data(), size.x * 4);
    SDL_RenderSetViewport(Native(), &viewport);
    if (result != 0) throw RenderError(std::string("renderer: read-back failed: ") + SDL_GetError());
    return image;
}

void Renderer::Present() {
    if (!DrawsToWindow()) {
        Log::Warning("Renderer::Present with a target texture still set; drawing to the window again");
        SDL_SetRenderTarget(Native(), nullptr);
    }
    if (_frameCapture) _lastFrame = ReadPixels();
    SDL_RenderPresent(Native());
}

void Renderer::SaveLastFrame(const std::filesystem::path& path) const {
    if (_lastFrame.Empty())
        throw ImageError("image '" + path.string() + "': no frame captured yet (frame capture is off)");
    _lastFrame.SavePng(path);
}

}  // namespace engine
