#pragma once
// Pixels on the renderer's side: drawn by quads and geometry, or drawn into as a
// render target.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include <glm/vec2.hpp>

#include "engine/render/render_error.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Image;
class Renderer;
struct PixelBuffer;

/// A texture owned by this object. It belongs to the renderer that made it; once
/// that renderer is gone, Native() reads null and drawing it is a no-op.
class Texture {
public:
    /// Uploads an image (RGBA8); throws RenderError if it is empty or the renderer refuses it.
    static Texture FromImage(Renderer& renderer, const Image& image);
    /// A blank (transparent) texture that the renderer can draw into with SetTarget.
    static Texture CreateTarget(Renderer& renderer, int width, int height);
    /// A picture made straight in the texture's memory: `fill` gets `width` x `height`
    /// RGBA8 pixels (rows top to bottom, no padding), all transparent, to draw into.
    /// With the engine's rasterizer they are converted in place, so a large picture
    /// (a full-screen panel) costs one buffer, not an image and a copy of it.
    static Texture Drawn(Renderer& renderer, int width, int height,
                         const std::function<void(std::span<uint8_t> rgba)>& fill);

    Texture() = default;
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    int Width() const { return _width; }
    int Height() const { return _height; }
    glm::ivec2 Size() const { return {_width, _height}; }
    /// True for textures made by CreateTarget.
    bool IsTarget() const { return _isTarget; }
    /// Pixel bytes on the renderer's side (width * height * 4), what caches count.
    size_t ByteSize() const { return size_t(_width) * size_t(_height) * 4; }

    /// Replaces the pixels with an image of the same size; throws RenderError otherwise.
    void Update(const Image& image);

    /// The SDL texture, or null if empty or its renderer has been destroyed. On the
    /// engine's software path the pixels live in main memory and this is a copy made
    /// (and, for targets, refreshed) on each call, for code that needs SDL directly.
    SDL_Texture* Native() const;
    /// True while the renderer that made the texture lives.
    bool Alive() const { return (_texture || _pixels) && !_owner.expired(); }

private:
    friend class Renderer;
    Texture(std::weak_ptr<SDL_Renderer> owner, SDL_Texture* texture, int width, int height, bool isTarget);
    void Release();
    /// The texels on the software path (null on SDL's path or once the renderer is gone).
    const std::shared_ptr<PixelBuffer>& Pixels() const { return _pixels; }

    std::weak_ptr<SDL_Renderer> _owner;
    mutable SDL_Texture* _texture = nullptr;
    std::shared_ptr<PixelBuffer> _pixels;
    mutable bool _nativeStale = false;
    int _width = 0;
    int _height = 0;
    bool _isTarget = false;
};

}  // namespace engine
