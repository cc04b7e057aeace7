/*
 * Loads a font file into memory, opens it at the pixel sizes asked for, and turns UTF-8 text into
 * measured lines or a transparent image with the text in its alpha channel. A face keeps the
 * file's bytes and a cache with one font per size; the fonts read glyphs from those bytes, so the
 * bytes must outlast them. Measuring and drawing both start from the same line layout, so they
 * agree on where text breaks. Load and open failures throw FontError, while a line that fails to
 * render is left out of the image.
 */
#include "engine/render/font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>

#include "engine/render/sdl_surface.h"

namespace engine {

namespace {

// Atomic, so fonts made on different threads still get distinct ids; counting starts at 1, so the
// first font does not get 0.
std::atomic<uint64_t> s_nextFontId{1};

// Length in bytes of the UTF-8 sequence starting with `lead`; stray bytes count
// as one character so that every step makes progress.
size_t Utf8Length(unsigned char lead) {
    // Bytes that cannot start a sequence fall through to 1: 0xff passes the 0xe0 test but exceeds
    // 0xef, and 0x80 to 0xc1 fail every test. A lead byte of 0xc3 gives 2.
    if (lead >= 0xf0 && lead <= 0xf4) return 4;
    if (lead >= 0xe0) return lead <= 0xef ? 3 : 1;
    if (lead >= 0xc2) return 2;
    return 1;
}

// Advances `count` characters from `start` within `text`, never past its end.
size_t AdvanceCharacters(std::string_view text, size_t start, int count) {
    size_t position = start;
    for (int i = 0; i < count && position < text.size(); ++i)
        position = std::min(text.size(), position + Utf8Length(static_cast<unsigned char>(text[position])));
    return position;
}

// Cuts text to at most `limit` bytes without splitting a character.
std::string_view CutToLimit(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text;
    // `text[end]` is the first byte dropped. While it is a continuation byte the cut lies inside a
    // character, so it moves back to the lead byte: "aé" (3 bytes) with limit 2 becomes "a".
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
    return text.substr(0, end);
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// ---------------------------------------------------------------- FontFace

FontFace::FontFace(std::string name, std::vector<uint8_t> bytes) : _name(std::move(name)), _bytes(std::move(bytes)) {
    // SDL_ttf counts its initialisations; every face holds one.
    if (TTF_Init() != 0) throw FontError("font '" + _name + "': SDL_ttf cannot start: " + TTF_GetError());
}

FontFace::~FontFace() {
    // Order matters: the fonts must close while SDL_ttf is still running and while the bytes they
    // read from exist.
    _sizes.clear();
    TTF_Quit();
}

std::shared_ptr<FontFace> FontFace::Load(const std::filesystem::path& path) {
    std::string name = path.filename().string();
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) throw FontError("font '" + path.string() + "': cannot read: " + error.message());
    if (size > MaxFileBytes || size < 12)
        throw FontError("font '" + path.string() + "': file of " + std::to_string(size) + " bytes is not a font");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        throw FontError("font '" + path.string() + "': cannot read");
    std::shared_ptr<FontFace> face(new FontFace(name, std::move(bytes)));
    face->AtSize(16);  // proves the bytes are a font now rather than at first use
    return face;
}

Font& FontFace::AtSize(int pixelSize) {
    // Sizes outside the range share the font of the nearest allowed size, so 0 gives the same font
    // as 1.
    pixelSize = std::clamp(pixelSize, 1, Font::MaxSize);
    auto found = _sizes.find(pixelSize);
    if (found != _sizes.end()) return *found->second;
    SDL_RWops* rw = SDL_RWFromConstMem(_bytes.data(), int(_bytes.size()));
    // The argument 1 hands the stream to SDL_ttf, which frees it even when opening fails. The
    // stream points into `_bytes` without copying, so that vector must not change while a font is
    // open.
    TTF_Font* native = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!native) throw FontError("font '" + _name + "': cannot open: " + TTF_GetError());
    // The slot is added only after the open succeeded; otherwise a later lookup would find an
    // empty entry and dereference it.
    auto& font = _sizes[pixelSize];
    font.reset(new Font(native, _name, pixelSize));
    return *font;
}

// ---------------------------------------------------------------- Font

Font::Font(TTF_Font* font, std::string faceName, int size)
    : _font(font), _faceName(std::move(faceName)), _size(size), _id(s_nextFontId++) {}

Font::~Font() { TTF_CloseFont(_font); }

int Font::Height() const { return TTF_FontHeight(_font); }
int Font::LineSkip() const { return TTF_FontLineSkip(_font); }
int Font::Ascent() const { return TTF_FontAscent(_font); }

bool Font::HasGlyph(char32_t codePoint) const { return TTF_GlyphIsProvided32(_font, Uint32(codePoint)) != 0; }

int Font::LineWidth(std::string_view line) const {
    if (line.empty()) return 0;
    // SDL_ttf needs a terminated string, which a view into a longer text does not provide.
    std::string text(line);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(_font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

size_t Font::FitBytes(std::string_view line, int width) const {
    if (line.empty()) return 0;
    std::string text(CutToLimit(line, MaxTextBytes));
    int extent = 0, count = 0;
    TTF_MeasureUTF8(_font, text.c_str(), std::max(width, 0), &extent, &count);
    // SDL_ttf counts characters but callers get bytes: 2 characters of "héllo" are 3 bytes. At
    // least one character is reported, even at width 0, so a caller stepping through text moves
    // on.
    return AdvanceCharacters(text, 0, std::max(count, 1));
}

std::vector<TextLine> Font::Layout(std::string_view text, int wrapWidth) const {
    text = CutToLimit(text, MaxTextBytes);
    // Every paragraph adds at least one line, even an empty one: "" gives one line and "a\n\nb"
    // three. Measure and Render rely on this when they compute `lines.size() - 1`.
    std::vector<TextLine> lines;
    size_t paragraphStart = 0;
    while (true) {
        size_t newline = text.find('\n', paragraphStart);
        std::string_view paragraph = text.substr(paragraphStart, newline == std::string_view::npos
                                                                      ? std::string_view::npos
                                                                      : newline - paragraphStart);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);

        if (wrapWidth <= 0 || LineWidth(paragraph) <= wrapWidth) {
            lines.push_back({std::string(paragraph), LineWidth(paragraph)});
        } else {
            size_t start = 0;
            while (start < paragraph.size()) {
                // Longest run of whole words from `start` that fits.
                size_t fitEnd = std::string_view::npos;
                size_t wordEnd = start;
                while (wordEnd < paragraph.size()) {
                    size_t next = wordEnd;
                    while (next < paragraph.size() && IsSpace(paragraph[next])) ++next;
                    while (next < paragraph.size() && !IsSpace(paragraph[next])) ++next;
                    // Measured from the line's start, so the spaces between words count. At 10
                    // pixels per character and a wrap width of 55, "aa bb cc" fits up to "aa bb"
                    // (50) and breaks before "cc" (80).
                    if (LineWidth(paragraph.substr(start, next - start)) > wrapWidth) break;
                    fitEnd = wordEnd = next;
                }
                size_t end = fitEnd;
                if (end == std::string_view::npos) {
                    // The first word alone is too wide: break it between characters.
                    std::string rest(paragraph.substr(start));
                    int extent = 0, count = 0;
                    TTF_MeasureUTF8(_font, rest.c_str(), wrapWidth, &extent, &count);
                    // Taking at least one character keeps the loop moving when the wrap width is
                    // narrower than a single glyph.
                    end = AdvanceCharacters(paragraph, start, std::max(count, 1));
                }
                std::string_view line = paragraph.substr(start, end - start);
                while (!line.empty() && IsSpace(line.back())) line.remove_suffix(1);
                lines.push_back({std::string(line), LineWidth(line)});
                // Spaces at the break belong to neither line; only a paragraph's first line can
                // keep leading spaces.
                start = end;
                while (start < paragraph.size() && IsSpace(paragraph[start])) ++start;
            }
        }
        if (newline == std::string_view::npos) break;
        paragraphStart = newline + 1;
    }
    return lines;
}

glm::ivec2 Font::Measure(std::string_view text, int wrapWidth) const {
    std::vector<TextLine> lines = Layout(text, wrapWidth);
    int width = 0;
    for (const TextLine& line : lines) width = std::max(width, line.width);
    // The last line takes a full height and the ones before it a line skip: 3 lines with skip 20
    // and height 18 make 58.
    return {width, int(lines.size() - 1) * LineSkip() + Height()};
}

Image Font::Render(std::string_view text, Color32 color, int wrapWidth, TextAlign align) const {
    std::vector<TextLine> lines = Layout(text, wrapWidth);
    int blockWidth = 0;
    for (const TextLine& line : lines) blockWidth = std::max(blockWidth, line.width);
    int blockHeight = int(lines.size() - 1) * LineSkip() + Height();
    if (blockWidth <= 0 || blockHeight <= 0) return Image();
    // Pixels start with the text's colour at zero alpha, so the loop below writes alpha alone.
    // Text beyond the largest image side is clipped by the bounds checks.
    Image image(std::min(blockWidth, Image::MaxSide), std::min(blockHeight, Image::MaxSide),
                Color32{color.r, color.g, color.b, 0});
    auto pixels = image.Pixels();

    for (size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        const int top = int(i) * LineSkip();
        if (top >= image.Height()) break;
        if (line.text.empty()) continue;
        // Rendered white, so its alpha is the glyph coverage alone.
        SurfacePtr surface(TTF_RenderUTF8_Blended(_font, line.text.c_str(), SDL_Color{255, 255, 255, 255}));
        if (!surface) continue;
        SurfacePtr argb;
        SDL_Surface* source = surface.get();
        // The coverage is read as the top byte of a 32-bit pixel, which holds only for this
        // format.
        if (source->format->format != SDL_PIXELFORMAT_ARGB8888) {
            argb.reset(SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0));
            if (!argb) continue;
            source = argb.get();
        }
        const int left = align == TextAlign::Left     ? 0
                         : align == TextAlign::Center ? (blockWidth - source->w) / 2
                                                      : blockWidth - source->w;
        if (SDL_MUSTLOCK(source)) SDL_LockSurface(source);
        for (int y = 0; y < source->h; ++y) {
            const int dy = top + y;
            if (dy < 0 || dy >= image.Height()) continue;
            // Rows are stepped by pitch in bytes, since a surface may pad its rows.
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(source->pixels) +
                                                                size_t(y) * size_t(source->pitch));
            for (int x = 0; x < source->w; ++x) {
                const int dx = left + x;
                if (dx < 0 || dx >= image.Width()) continue;
                const uint32_t coverage = row[x] >> 24;
                // Adding 127 rounds to the nearest value: coverage 100 with alpha 130 gives 13127
                // / 255 = 51, where plain division gives 50. Full coverage yields exactly the
                // colour's alpha.
                const uint8_t alpha = uint8_t((coverage * color.a + 127) / 255);
                uint8_t& destination = pixels[(size_t(dy) * size_t(image.Width()) + size_t(dx)) * 4 + 3];
                // Lines may overlap by a pixel row; keep the stronger coverage.
                destination = std::max(destination, alpha);
            }
        }
        if (SDL_MUSTLOCK(source)) SDL_UnlockSurface(source);
    }
    return image;
}

}  // namespace engine
