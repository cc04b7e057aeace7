#pragma once
// Pixels in main memory: what read-back returns, what textures are made from,
// and what PNG files decode into.

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/render/color32.h"

namespace engine {

/// A PNG could not be decoded or encoded, or an image is out of bounds; the
/// message names the source ("image 'icon.png': ...").
class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An RGBA8 picture, rows top to bottom, 4 bytes per pixel (r, g, b, a), no row padding.
class Image {
public:
    /// Neither side may exceed this: bigger images are refused before any pixel
    /// memory is allocated, whatever a file's header claims.
    static constexpr int MaxSide = 8192;
    /// PNG files larger than this are refused before reading.
    static constexpr std::uintmax_t MaxFileBytes = 64u * 1024 * 1024;

    /// An empty image (0 x 0).
    Image() = default;
    /// A width x height image filled with `fill`; throws ImageError if a side is
    /// negative or above MaxSide.
    Image(int width, int height, Color32 fill = Color32::Transparent());

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Empty() const { return _width == 0 || _height == 0; }

    /// The raw RGBA bytes, Width() * Height() * 4 of them.
    std::span<uint8_t> Pixels() { return _pixels; }
    std::span<const uint8_t> Pixels() const { return _pixels; }

    /// One pixel; (0, 0) is the top-left. Out-of-range coordinates are a programming
    /// error and throw std::out_of_range.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);

    /// The image as PNG file bytes (RGBA, 8 bits per channel).
    std::vector<uint8_t> EncodePng() const;
    /// Writes the PNG to `path` (a relative one from the working folder), replacing
    /// any old file atomically through Files::WriteAll, which refuses to replace what
    /// is not a regular file (a device such as /dev/full, a FIFO).
    void SavePng(const std::filesystem::path& path) const;

    /// Decodes PNG bytes. Checks the signature and the header's size against MaxSide
    /// before decoding; damaged or non-PNG bytes throw ImageError naming `sourceName`.
    static Image DecodePng(std::span<const uint8_t> bytes, std::string_view sourceName = "image");
    /// Reads and decodes a PNG file (at most MaxFileBytes).
    static Image LoadPng(const std::filesystem::path& path);

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
};

}  // namespace engine
