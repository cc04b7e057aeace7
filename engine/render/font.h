#pragma once
// TrueType fonts (SDL_ttf) at any size, line breaking, measuring, and text drawn
// into images. The game's fonts are DejaVu Sans and Sans Bold in assets/fonts/,
// which cover Latin and Cyrillic.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/color32.h"
#include "engine/render/image.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

/// A font file could not be read or opened; the message names the file.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Where each line of a text block sits within the block's width.
enum class TextAlign { Left, Center, Right };

/// One line of laid-out text and its width in pixels.
struct TextLine {
    std::string text;
    int width = 0;
};

class Font;

/// A font file in memory, opened at as many sizes as are asked for.
class FontFace {
public:
    /// Font files larger than this are refused before reading.
    static constexpr std::uintmax_t MaxFileBytes = 32u * 1024 * 1024;

    /// Reads a .ttf file; throws FontError if it is missing, too big or not a font.
    static std::shared_ptr<FontFace> Load(const std::filesystem::path& path);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    /// The file name the face was loaded from.
    const std::string& Name() const { return _name; }
    /// The face at `pixelSize` (clamped to 1..Font::MaxSize), opened on first use.
    /// The reference stays valid as long as the face lives.
    Font& AtSize(int pixelSize);

private:
    FontFace(std::string name, std::vector<uint8_t> bytes);

    std::string _name;
    std::vector<uint8_t> _bytes;  // SDL_ttf reads glyphs from here while any size is open
    std::map<int, std::unique_ptr<Font>> _sizes;
};

/// One face at one size. Made by FontFace::AtSize.
class Font {
public:
    /// Largest size in pixels a face opens at.
    static constexpr int MaxSize = 512;
    /// Text longer than this (in UTF-8 bytes) is cut at a character boundary
    /// before layout, so no label can ask for an unbounded picture.
    static constexpr size_t MaxTextBytes = 16 * 1024;

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Unique for the process's lifetime, never reused: what text caches key on.
    uint64_t Id() const { return _id; }
    const std::string& FaceName() const { return _faceName; }
    /// The size asked for, in pixels per em.
    int Size() const { return _size; }
    /// Height of one line's glyph box in pixels.
    int Height() const;
    /// Distance in pixels from one line's top to the next one's.
    int LineSkip() const;
    /// Pixels from a line's top to its baseline.
    int Ascent() const;

    /// True if the face has a glyph for this code point (no replacement box).
    bool HasGlyph(char32_t codePoint) const;
    /// Width in pixels of one line of UTF-8 text (line breaks are not special here).
    int LineWidth(std::string_view line) const;
    /// Bytes of the longest start of `line` (whole characters) that fits in `width`
    /// pixels; at least one character when the line is not empty.
    size_t FitBytes(std::string_view line, int width) const;

    /// Breaks UTF-8 text into lines: at each '\n', and, when `wrapWidth` > 0, at the
    /// last space that keeps a line within wrapWidth pixels (a word wider than
    /// that is broken between characters). Spaces at a wrap are dropped.
    std::vector<TextLine> Layout(std::string_view text, int wrapWidth = 0) const;
    /// Size in pixels of the block Render draws: the widest line by the lines' height.
    glm::ivec2 Measure(std::string_view text, int wrapWidth = 0) const;
    /// Draws the text block into an image as large as Measure says (capped at
    /// Image::MaxSide per side), anti-aliased in `color`, lines aligned within the
    /// block. Text with no visible width gives an empty image.
    Image Render(std::string_view text, Color32 color, int wrapWidth = 0, TextAlign align = TextAlign::Left) const;

    TTF_Font* Native() const { return _font; }

private:
    friend class FontFace;
    Font(TTF_Font* font, std::string faceName, int size);

    TTF_Font* _font;
    std::string _faceName;
    int _size;
    uint64_t _id;
};

}  // namespace engine
