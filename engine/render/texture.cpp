/*
 * Keeps a texture's texels in one of two places. With the engine's own rasterizer they are
 * 0xAARRGGBB words in a PixelBuffer, and an SDL texture is made from them when Native() is called;
 * otherwise the SDL texture is the sole storage. The factories pick the path by asking the
 * renderer, and later calls tell it apart by whether _pixels is set. A weak reference to the
 * renderer decides whether the SDL handle may still be used or destroyed.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "engine/render/image.h"
#include "engine/render/render_error.h"
#include "engine/render/renderer.h"
#include "engine/render/software_raster.h"

namespace engine {

namespace {

// Sides from 1 to Image::MaxSide pass; zero and negative ones throw before a buffer is allocated
// or SDL is asked.
void CheckSize(int width, int height) {
    if (width <= 0 || height <= 0 || width > Image::MaxSide || height > Image::MaxSide)
        throw RenderError("texture: size " + std::to_string(width) + "x" + std::to_string(height) +
                          " is out of range");
}

// RGBA bytes to 0xAARRGGBB words, with what copies may skip.
void ConvertToArgb(const Image& image, PixelBuffer& buffer) {
    // One word per pixel, so index i is the same pixel in both: word 2 comes from bytes 8 to 11.
    // Bytes 10 20 30 FF (hex) become 0xFF102030.
    buffer.Resize(image.Width(), image.Height());
    auto bytes = image.Pixels();
    for (size_t i = 0; i < buffer.pixels.size(); ++i) {
        const uint8_t* p = bytes.data() + i * 4;
        buffer.pixels[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2]);
    }
    // Has to follow the loop, since it reads the finished words. Row stretches left from earlier
    // contents would make copies skip texels that are now visible.
    buffer.FindVisibleTexels();
}

// Hands back a raw handle that the caller must wrap in a Texture to have it freed. A limit of 0
// counts as no limit, which is also what the zeroed info gives if the query fails.
SDL_Texture* CreateChecked(SDL_Renderer* renderer, int access, int width, int height) {
    CheckSize(width, height);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    if ((info.max_texture_width > 0 && width > info.max_texture_width) ||
        (info.max_texture_height > 0 && height > info.max_texture_height))
        throw RenderError("texture: size " + std::to_string(width) + "x" + std::to_string(height) +
                          " is beyond the renderer's limit of " + std::to_string(info.max_texture_width) + "x" +
                          std::to_string(info.max_texture_height));
    // The software renderer blits ARGB8888 onto its window surface without conversion.
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, width, height);
    if (!texture) throw RenderError(std::string("texture: SDL refused it: ") + SDL_GetError());
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

}  // namespace

// Takes over `texture`, which is null when the texels will live in main memory. The owner is held
// weakly, so a texture does not keep its renderer alive.
Texture::Texture(std::weak_ptr<SDL_Renderer> owner, SDL_Texture* texture, int width, int height, bool isTarget)
    : _owner(std::move(owner)), _texture(texture), _width(width), _height(height), _isTarget(isTarget) {}

Texture Texture::FromImage(Renderer& renderer, const Image& image) {
    if (renderer.UsesOwnRasterizer()) {
        // Checked here because this branch does not go through CreateChecked, which does it for
        // the SDL path.
        CheckSize(image.Width(), image.Height());
        Texture texture(renderer._renderer, nullptr, image.Width(), image.Height(), false);
        texture._pixels = std::make_shared<PixelBuffer>();
        ConvertToArgb(image, *texture._pixels);
        return texture;
    }
    SDL_Texture* native = CreateChecked(renderer.Native(), SDL_TEXTUREACCESS_STATIC, image.Width(), image.Height());
    Texture texture(renderer._renderer, native, image.Width(), image.Height(), false);
    // The handle is already wrapped at this point, so if Update throws, the destructor frees the
    // SDL texture.
    texture.Update(image);
    return texture;
}

Texture Texture::Drawn(Renderer& renderer, int width, int height,
                       const std::function<void(std::span<uint8_t> rgba)>& fill) {
    if (!renderer.UsesOwnRasterizer()) {
        // On SDL's path the picture is drawn into a temporary image and then uploaded.
        Image image(width, height);
        fill(image.Pixels());
        return FromImage(renderer, image);
    }
    CheckSize(width, height);
    Texture texture(renderer._renderer, nullptr, width, height, false);
    texture._pixels = std::make_shared<PixelBuffer>();
    PixelBuffer& buffer = *texture._pixels;
    buffer.Resize(width, height);  // zeroed: transparent
    auto* bytes = reinterpret_cast<uint8_t*>(buffer.pixels.data());
    // The span covers the whole buffer in bytes: a 2x2 picture gives `fill` 4 words, 16 bytes.
    fill(std::span<uint8_t>(bytes, buffer.pixels.size() * 4));
    // RGBA bytes to 0xAARRGGBB words, each word from its own four bytes.
    for (size_t i = 0; i < buffer.pixels.size(); ++i) {
        // p points into the very word being replaced. That works because the right-hand side reads
        // all four bytes before the store, and no later pixel needs them.
        const uint8_t* p = bytes + i * 4;
        buffer.pixels[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2]);
    }
    buffer.FindVisibleTexels();
    return texture;
}

Texture Texture::CreateTarget(Renderer& renderer, int width, int height) {
    if (renderer.UsesOwnRasterizer()) {
        CheckSize(width, height);
        Texture texture(renderer._renderer, nullptr, width, height, true);
        texture._pixels = std::make_shared<PixelBuffer>();
        // The visible stretches are left unknown and `opaque` stays false, because later drawing
        // changes the texels and copies must not skip any on old knowledge.
        texture._pixels->Resize(width, height);
        std::fill(texture._pixels->pixels.begin(), texture._pixels->pixels.end(), 0u);  // transparent
        return texture;
    }
    SDL_Texture* native = CreateChecked(renderer.Native(), SDL_TEXTUREACCESS_TARGET, width, height);
    Texture texture(renderer._renderer, native, width, height, true);
    // Target textures start with undefined contents; make them transparent.
    SDL_Renderer* sdl = renderer.Native();
    // Remembered and put back after the clear, so that making a target in the middle of a frame
    // does not redirect the drawing that follows.
    SDL_Texture* previous = SDL_GetRenderTarget(sdl);
    SDL_SetRenderTarget(sdl, native);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
    SDL_RenderClear(sdl);
    SDL_SetRenderTarget(sdl, previous);
    return texture;
}

// The source is left without handle, pixels or owner, so its destructor frees nothing and Alive()
// reads false on it.
Texture::Texture(Texture&& other) noexcept
    : _owner(std::move(other._owner)),
      _texture(std::exchange(other._texture, nullptr)),
      _pixels(std::move(other._pixels)),
      _nativeStale(std::exchange(other._nativeStale, false)),
      _width(std::exchange(other._width, 0)),
      _height(std::exchange(other._height, 0)),
      _isTarget(std::exchange(other._isTarget, false)) {}

Texture& Texture::operator=(Texture&& other) noexcept {
    // Without this test, assigning a texture to itself would release its own pixels first.
    if (this != &other) {
        // Must come before the members are overwritten, or the old SDL handle would be lost
        // without being destroyed.
        Release();
        _owner = std::move(other._owner);
        _texture = std::exchange(other._texture, nullptr);
        _pixels = std::move(other._pixels);
        _nativeStale = std::exchange(other._nativeStale, false);
        _width = std::exchange(other._width, 0);
        _height = std::exchange(other._height, 0);
        _isTarget = std::exchange(other._isTarget, false);
    }
    return *this;
}

Texture::~Texture() { Release(); }

// Clears what it frees, so a second call does nothing. The size fields keep their values.
void Texture::Release() {
    // A destroyed renderer has already freed its textures.
    if (_texture && !_owner.expired()) SDL_DestroyTexture(_texture);
    _texture = nullptr;
    _pixels.reset();
    _owner.reset();
}

SDL_Texture* Texture::Native() const {
    auto owner = _owner.lock();
    // Null once the renderer is gone, even if the texels in main memory still exist.
    if (!owner) return nullptr;
    if (!_pixels) return _texture;
    // The software path: an SDL copy of the pixels in main memory, made on demand.
    if (!_texture) {
        _texture = SDL_CreateTexture(owner.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, _width, _height);
        if (!_texture) return nullptr;
        SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
        // A new SDL texture holds none of the texels yet, so this forces the upload below.
        _nativeStale = true;
    }
    // A target's pixels change with every draw into it, so it is always copied again.
    if (_nativeStale || _isTarget) {
        // The pitch is in bytes and the rows have no padding: a width of 100 gives 400.
        SDL_UpdateTexture(_texture, nullptr, _pixels->pixels.data(), _width * 4);
        _nativeStale = false;
    }
    return _texture;
}

// Both checks run before anything is written, so a refused update leaves the old pixels in place.
void Texture::Update(const Image& image) {
    if (!Alive()) throw RenderError("texture: updated after its renderer was destroyed");
    if (image.Width() != _width || image.Height() != _height)
        throw RenderError("texture: update of a " + std::to_string(_width) + "x" + std::to_string(_height) +
                          " texture with a " + std::to_string(image.Width()) + "x" +
                          std::to_string(image.Height()) + " image");
    if (_pixels) {
        ConvertToArgb(image, *_pixels);
        // The SDL copy is not touched here; the next Native() call uploads it, so several updates
        // in a row cost one upload.
        _nativeStale = true;
        return;
    }
    SDL_Texture* native = _texture;
    std::vector<uint8_t> argb(image.Pixels().size());
    // RGBA32 names a byte order and ARGB8888 a packed word, so SDL does the reordering for the
    // machine's endianness. If the conversion fails, the upload is not tried.
    if (SDL_ConvertPixels(_width, _height, SDL_PIXELFORMAT_RGBA32, image.Pixels().data(), _width * 4,
                          SDL_PIXELFORMAT_ARGB8888, argb.data(), _width * 4) != 0 ||
        SDL_UpdateTexture(native, nullptr, argb.data(), _width * 4) != 0)
        throw RenderError(std::string("texture: update failed: ") + SDL_GetError());
}

}  // namespace engine
