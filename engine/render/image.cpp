/*
 * Moves RGBA8 pictures between main memory, PNG bytes and SDL surfaces, checking sizes before
 * pixel memory is allocated. Loading goes from the file's size limit to DecodePng, which checks
 * the PNG header itself, lets SDL_image decode, and has ImageFromSurface copy the result into
 * unpadded rows. Saving goes the other way: SurfaceViewOf lends the pixels to SDL without a copy,
 * the encoder writes through a small SDL_RWops into a byte vector, and SavePng passes that to
 * Files::WriteAll. Size, decoding and encoding failures are reported as ImageError.
 */
#include "engine/render/image.h"

#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/base/files.h"
#include "engine/render/sdl_surface.h"

namespace engine {

namespace {

constexpr uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// PNG stores integers with the highest byte first; shifting gives the same value on any host and
// needs no alignment. Bytes 0, 0, 1, 0 give 256.
uint32_t ReadBigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

std::string Quoted(std::string_view name) { return "image '" + std::string(name) + "': "; }

void CheckSize(int width, int height, std::string_view name) {
    // Zero passes, since an empty image is valid. At the limit a picture takes 8192 * 8192 * 4
    // bytes, which is 256 MiB.
    if (width < 0 || height < 0 || width > Image::MaxSide || height > Image::MaxSide)
        throw ImageError(Quoted(name) + "size " + std::to_string(width) + "x" + std::to_string(height) +
                         " is beyond the limit of " + std::to_string(Image::MaxSide) + " per side");
}

// Checks the PNG signature and the IHDR chunk, which libpng requires to come first,
// so an oversized image is refused before the decoder allocates its rows.
void CheckPngHeader(std::span<const uint8_t> bytes, std::string_view name) {
    // Signature (8), IHDR length (4), type (4), width (4), height (4).
    if (bytes.size() < 24 || std::memcmp(bytes.data(), PngSignature, 8) != 0)
        throw ImageError(Quoted(name) + "not a PNG file");
    // IHDR's payload is 13 bytes long by the PNG standard, so any other length means a damaged
    // file.
    if (ReadBigEndian32(bytes.data() + 8) != 13 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        throw ImageError(Quoted(name) + "damaged PNG header");
    uint32_t width = ReadBigEndian32(bytes.data() + 16);
    uint32_t height = ReadBigEndian32(bytes.data() + 20);
    if (width == 0 || height == 0)
        throw ImageError(Quoted(name) + "damaged PNG header (zero size)");
    // Compared as unsigned, so a claimed width of 0x80000000 is too big rather than a negative
    // int.
    if (width > uint32_t(Image::MaxSide) || height > uint32_t(Image::MaxSide))
        throw ImageError(Quoted(name) + "size " + std::to_string(width) + "x" + std::to_string(height) +
                         " is beyond the limit of " + std::to_string(Image::MaxSide) + " per side");
}

// An SDL_RWops that appends what is written to a byte vector.
struct VectorSink {
    // Borrowed: EncodePng keeps the vector and the sink alive while SDL writes through them.
    std::vector<uint8_t>* bytes;
    // Where the next write goes. SinkSeek keeps it within 0..bytes->size(), so a write overwrites
    // or extends but leaves no gap.
    size_t position;
};

Sint64 SinkSize(SDL_RWops* rw) {
    return Sint64(static_cast<VectorSink*>(rw->hidden.unknown.data1)->bytes->size());
}

// Any `whence` other than RW_SEEK_SET and RW_SEEK_CUR counts from the end of the bytes.
Sint64 SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* sink = static_cast<VectorSink*>(rw->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(sink->position)
                                                                     : Sint64(sink->bytes->size());
    Sint64 target = base + offset;
    // SDL_SetError returns -1, the failure value of a seek; the position stays as it was.
    if (target < 0 || target > Sint64(sink->bytes->size())) return SDL_SetError("seek out of range");
    sink->position = size_t(target);
    return target;
}

// The stream is for writing only, so a read reports zero objects.
size_t SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* sink = static_cast<VectorSink*>(rw->hidden.unknown.data1);
    size_t n = size * count;
    // Grows only by what passes the end: with 10 bytes held and position 8, writing 4 resizes to
    // 12 and overwrites the last two.
    if (sink->position + n > sink->bytes->size()) sink->bytes->resize(sink->position + n);
    std::memcpy(sink->bytes->data() + sink->position, data, n);
    sink->position += n;
    return count;
}

// Frees the SDL_RWops alone; the byte vector outlives it and becomes EncodePng's result.
int SinkClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

Image::Image(int width, int height, Color32 fill) {
    // Throws before a member is set or pixel memory is asked for.
    CheckSize(width, height, "new");
    _width = width;
    _height = height;
    _pixels.resize(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < _pixels.size(); i += 4) {
        _pixels[i] = fill.r;
        _pixels[i + 1] = fill.g;
        _pixels[i + 2] = fill.b;
        _pixels[i + 3] = fill.a;
    }
}

Color32 Image::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) throw std::out_of_range("Image::GetPixel");
    // Rows have no padding, so pixel (3, 2) of a 10-wide image starts at byte (2 * 10 + 3) * 4 =
    // 92.
    const uint8_t* p = &_pixels[(size_t(y) * size_t(_width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) throw std::out_of_range("Image::SetPixel");
    uint8_t* p = &_pixels[(size_t(y) * size_t(_width) + size_t(x)) * 4];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

std::vector<uint8_t> Image::EncodePng() const {
    if (Empty()) throw ImageError("image: cannot encode an empty image as PNG");
    SurfacePtr surface = SurfaceViewOf(*this);
    std::vector<uint8_t> bytes;
    VectorSink sink{&bytes, 0};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) throw ImageError(std::string("image: out of memory: ") + SDL_GetError());
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = SinkSize;
    rw->seek = SinkSeek;
    rw->read = SinkRead;
    rw->write = SinkWrite;
    rw->close = SinkClose;
    rw->hidden.unknown.data1 = &sink;
    // The 1 hands the stream over to SDL_image, which closes it through SinkClose, so rw is not
    // freed here.
    if (IMG_SavePNG_RW(surface.get(), rw, 1) != 0)
        throw ImageError(std::string("image: PNG encoding failed: ") + IMG_GetError());
    return bytes;
}

void Image::SavePng(const std::filesystem::path& path) const {
    // Encoded in full before the path is touched, so a failed encoding leaves an old file as it
    // was.
    const std::vector<uint8_t> bytes = EncodePng();
    try {
        // A relative path is the caller's (the working folder), not the data folder's.
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(path, error);
        // Thrown inside the try on purpose: the catch below turns it into an ImageError just like
        // a failure from Files::WriteAll.
        if (error) throw FileError("cannot write file '" + path.string() + "': " + error.message());
        Files::WriteAll(absolute, bytes);
    } catch (const FileError& error) {
        throw ImageError(std::string("image: ") + error.what());  // the message names the file
    }
}

Image Image::DecodePng(std::span<const uint8_t> bytes, std::string_view sourceName) {
    if (bytes.size() > MaxFileBytes)
        throw ImageError(Quoted(sourceName) + std::to_string(bytes.size()) + " bytes are beyond the limit of " +
                         std::to_string(MaxFileBytes));
    CheckPngHeader(bytes, sourceName);
    // The cast to int fits because the size was held to 64 MiB above. The stream reads the
    // caller's bytes in place, and IMG_LoadTyped_RW closes it.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) throw ImageError(Quoted(sourceName) + SDL_GetError());
    SurfacePtr surface(IMG_LoadTyped_RW(rw, 1, "PNG"));
    if (!surface) throw ImageError(Quoted(sourceName) + "damaged PNG data: " + IMG_GetError());
    return ImageFromSurface(*surface, sourceName);
}

Image Image::LoadPng(const std::filesystem::path& path) {
    std::string name = path.string();
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) throw ImageError(Quoted(name) + "cannot read: " + error.message());
    if (size > MaxFileBytes)
        throw ImageError(Quoted(name) + "file of " + std::to_string(size) + " bytes is beyond the limit of " +
                         std::to_string(MaxFileBytes));
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A file that could not be opened, or that has shrunk since its size was taken, fails here. An
    // empty file gets through and is refused by DecodePng as not a PNG.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        throw ImageError(Quoted(name) + "cannot read");
    return DecodePng(bytes, name);
}

Image ImageFromSurface(SDL_Surface& surface, std::string_view sourceName) {
    CheckSize(surface.w, surface.h, sourceName);
    SurfacePtr converted;
    SDL_Surface* rgba = &surface;
    // RGBA32 names the format whose bytes lie in memory as r, g, b, a on either byte order, which
    // is Image's layout. Other formats go through a temporary copy that `converted` owns; the
    // surface passed in stays the caller's.
    if (surface.format->format != SDL_PIXELFORMAT_RGBA32) {
        converted.reset(SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_RGBA32, 0));
        if (!converted) throw ImageError(Quoted(sourceName) + "cannot convert pixels: " + SDL_GetError());
        rgba = converted.get();
    }
    Image image(rgba->w, rgba->h);
    if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
    const size_t rowBytes = size_t(rgba->w) * 4;
    auto pixels = image.Pixels();
    // Copied row by row because SDL may pad its rows: a 3-pixel row holds 12 bytes even where the
    // pitch is 16.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels.data() + size_t(y) * rowBytes,
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), rowBytes);
    if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
    return image;
}

// The surface borrows the image's pixels, and freeing it leaves them alone. The image must outlive
// the surface and keep its pixel storage meanwhile.
SurfacePtr SurfaceViewOf(const Image& image) {
    // SDL only reads through this view (blits and encoders); the const_cast never writes.
    void* pixels = const_cast<uint8_t*>(image.Pixels().data());
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(pixels, image.Width(), image.Height(), 32,
                                                          image.Width() * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) throw ImageError(std::string("image: SDL refused the pixels: ") + SDL_GetError());
    return surface;
}

}  // namespace engine
