#pragma once
// Glue between SDL surfaces and Image, shared by the image codec, textures and text.

#include <memory>

#include <SDL.h>

#include "engine/render/image.h"

namespace engine {

/// Frees an SDL surface when it goes out of scope.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
/// The one owner of an SDL surface.
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

/// Copies any SDL surface into an RGBA8 Image (converting its format); throws
/// ImageError naming `sourceName` when it is too big or SDL cannot convert it.
Image ImageFromSurface(SDL_Surface& surface, std::string_view sourceName);

/// An SDL surface that borrows the image's pixels (RGBA32): valid while the image
/// lives and is not resized. Throws ImageError if SDL refuses.
SurfacePtr SurfaceViewOf(const Image& image);

}  // namespace engine
