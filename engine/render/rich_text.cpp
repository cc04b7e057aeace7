/*
 * Turns text with colour and size tags into styled runs, breaks the runs into lines and paints
 * them into an RGBA image. ParseRichText yields the runs; MeasureRichText and RenderRichText each
 * put them through a new Layouter and sum up its lines with BlockSize, so measuring and drawing
 * agree on every break. A line's pieces refer to runs by index, so drawing needs the same run list
 * the layout was made from. Anything that does not read as a properly paired tag stays in the text
 * as written.
 */
#include "engine/render/rich_text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "engine/render/sdl_surface.h"

namespace engine {
namespace {

// The names the colour tag knows, with their colours.
struct NamedColor {
    // Must be lower case, because ParseTagColor lowers the value before comparing.
    const char* name;
    Color32 color;
};
// The array size has to match the entries: a spare element would hold a null name, which the
// string comparison in ParseTagColor cannot take.
constexpr std::array<NamedColor, 22> ColorNames{{
    {"aqua", {0, 255, 255, 255}},       {"black", {0, 0, 0, 255}},         {"blue", {0, 0, 255, 255}},
    {"brown", {165, 42, 42, 255}},      {"cyan", {0, 255, 255, 255}},      {"darkblue", {0, 0, 160, 255}},
    {"fuchsia", {255, 0, 255, 255}},    {"green", {0, 128, 0, 255}},       {"grey", {128, 128, 128, 255}},
    {"lightblue", {173, 216, 230, 255}}, {"lime", {0, 255, 0, 255}},       {"magenta", {255, 0, 255, 255}},
    {"maroon", {128, 0, 0, 255}},       {"navy", {0, 0, 128, 255}},        {"olive", {128, 128, 0, 255}},
    {"orange", {255, 165, 0, 255}},     {"purple", {128, 0, 128, 255}},    {"red", {255, 0, 0, 255}},
    {"silver", {192, 192, 192, 255}},   {"teal", {0, 128, 128, 255}},      {"white", {255, 255, 255, 255}},
    {"yellow", {255, 255, 0, 255}},
}};

// A tag longer than this is not a tag (keeps the search for '>' short).
constexpr size_t MaxTagBytes = 32;

// Gives -1 for anything but a hex digit, so the result has to be tested before it is combined.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Four digits at most keep the sum within 9999, so it cannot overflow. Zero, signs and blanks are
// refused, while a size that is merely too large is lowered to Font::MaxSize.
std::optional<int> ParseSize(std::string_view value) {
    if (value.empty() || value.size() > 4) return std::nullopt;
    int size = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return std::nullopt;
        size = size * 10 + (c - '0');
    }
    if (size <= 0) return std::nullopt;
    return std::min(size, Font::MaxSize);
}

enum class TagKind { Color, Size };

// One piece of the source: plain text, or a tag with what it sets.
struct Token {
    enum class Type { Text, Open, Close } type = Type::Text;
    TagKind kind = TagKind::Color;
    // Points into the text given to ParseRichText; the characters are copied only when a run is
    // built.
    std::string_view source;  // the characters as written
    Color32 color;
    int size = 0;
    bool matched = false;  // an open or close tag with its partner
};

// Reads the tag starting at text[at] == '<', if it is one.
std::optional<Token> ReadTag(std::string_view text, size_t at) {
    // Only a short stretch is searched, so text full of '<' costs linear time.
    const size_t close = text.substr(at, MaxTagBytes + 1).find('>');
    if (close == std::string_view::npos) return std::nullopt;
    // For "<size=24>" the '>' is at offset 8, so the body is the 7 characters "size=24".
    const size_t end = at + close;
    const std::string_view body = text.substr(at + 1, end - at - 1);
    // A second '<' means the first one was plain text. ParseRichText then moves on and can still
    // find the tag that starts at the second, as in "a <b <size=20>".
    if (body.find('<') != std::string_view::npos) return std::nullopt;
    Token token;
    token.source = text.substr(at, end - at + 1);
    if (body == "/color" || body == "/size") {
        token.type = Token::Type::Close;
        token.kind = body == "/color" ? TagKind::Color : TagKind::Size;
        return token;
    }
    token.type = Token::Type::Open;
    if (body.starts_with("color=")) {
        auto color = ParseTagColor(body.substr(6));
        // A value that cannot be read makes the whole tag plain text, so a mistyped colour stays
        // visible.
        if (!color) return std::nullopt;
        token.kind = TagKind::Color;
        token.color = *color;
        return token;
    }
    if (body.starts_with("size=")) {
        auto size = ParseSize(body.substr(5));
        if (!size) return std::nullopt;
        token.kind = TagKind::Size;
        token.size = *size;
        return token;
    }
    return std::nullopt;
}

// Cuts UTF-8 text to at most `limit` bytes without splitting a character. text[end] is the first
// byte dropped; while it is a continuation byte the cut moves left. With bytes 61 C3 A9 and limit
// 2, A9 moves the cut to 1 and only "a" remains.
std::string_view CutToCharacter(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text;
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
    return text.substr(0, end);
}

// ---------------------------------------------------------------- layout

// A part of a line in one run's style.
struct Piece {
    // Index into the run list; it gives the font size and the colour.
    size_t run = 0;
    std::string text;
    int width = 0;
};

struct Line {
    std::vector<Piece> pieces;
    int width = 0;
    int ascent = 0;
    int descent = 0;
    int skip = 0;  // top of this line to the top of the next
};

// Breaks runs into lines in one pass. Words and spaces are held back until the word is complete,
// because a word may go on across runs ("ab" red, "cd" blue) and must wrap as one. Run() moves the
// result out, so an object serves for one layout; the face and the runs must outlive it.
class Layouter {
public:
    Layouter(FontFace& face, std::span<const TextRun> runs, int wrapWidth)
        : _face(face), _runs(runs), _wrap(wrapWidth) {}

    std::vector<Line> Run() {
        for (size_t r = 0; r < _runs.size(); ++r) {
            std::string_view text = _runs[r].text;
            size_t i = 0;
            while (i < text.size()) {
                const char c = text[i];
                if (c == '\n') {
                    // The word goes out before the line ends, and spaces before a line break are
                    // dropped. Ending the line even when it is empty is what keeps blank lines:
                    // "a\n\nb" gives three.
                    FlushWord();
                    _spaces.clear();
                    EndLine(r, false);
                    ++i;
                } else if (c == ' ' || c == '\t' || c == '\r') {
                    FlushWord();
                    size_t j = i;
                    while (j < text.size() && (text[j] == ' ' || text[j] == '\t' || text[j] == '\r')) ++j;
                    std::string spaces(text.substr(i, j - i));
                    std::replace(spaces.begin(), spaces.end(), '\t', ' ');
                    // Dropping '\r' makes "\r\n" act like "\n". A tab has already become a single
                    // space.
                    std::erase(spaces, '\r');
                    if (!spaces.empty()) _spaces.push_back({r, spaces, FontOf(r).LineWidth(spaces)});
                    i = j;
                } else {
                    size_t j = i;
                    while (j < text.size() && text[j] != '\n' && text[j] != ' ' && text[j] != '\t' && text[j] != '\r')
                        ++j;
                    // Appended rather than flushed, since the next run may continue the word.
                    _word.push_back({r, std::string(text.substr(i, j - i)), 0});
                    _word.back().width = FontOf(r).LineWidth(_word.back().text);
                    i = j;
                }
            }
        }
        FlushWord();
        // Text ending in a line break gets a last empty line, and empty text still gets one line,
        // so the result is never empty. Spaces left over at the end are not added and do not widen
        // the line.
        if (!_line.pieces.empty() || _lines.empty() || !_wrapped)
            EndLine(_runs.empty() ? 0 : _runs.size() - 1, false);
        return std::move(_lines);
    }

private:
    // Without runs there is still one empty line to measure, which takes its height from size 16.
    Font& FontOf(size_t run) { return _face.AtSize(_runs.empty() ? 16 : _runs[run].size); }

    static int Width(const std::vector<Piece>& pieces) {
        int width = 0;
        for (const Piece& piece : pieces) width += piece.width;
        return width;
    }

    void Add(const Piece& piece) {
        if (piece.text.empty()) return;
        // Neighbours of the same run become one piece, later rendered in one call. The joined text
        // is measured again because kerning can make it differ from the sum of its parts.
        if (!_line.pieces.empty() && _line.pieces.back().run == piece.run) {
            _line.pieces.back().text += piece.text;
            _line.pieces.back().width = FontOf(piece.run).LineWidth(_line.pieces.back().text);
        } else {
            _line.pieces.push_back(piece);
        }
        _line.width = Width(_line.pieces);
    }

    // Puts the word gathered so far on the line, starting a new line first when it
    // would not fit, and breaking it between characters when no line can hold it.
    void FlushWord() {
        // Waiting spaces are kept here, so spaces from several runs in a row add up before the
        // next word.
        if (_word.empty()) return;
        const int spaceWidth = Width(_spaces), wordWidth = Width(_word);
        // With a wrap of 100, a line of 70, spaces of 5 and a word of 30, the 105 pixels start a
        // new line. An empty line is not ended here, as that would leave a blank one. A wrap of
        // zero or less turns wrapping off.
        if (_wrap > 0 && !_line.pieces.empty() && _line.width + spaceWidth + wordWidth > _wrap) {
            EndLine(_word.front().run, true);
            _spaces.clear();
        }
        // Spaces at a wrap are dropped; at the start of a paragraph they indent.
        if (!_line.pieces.empty() || !_wrapped)
            for (const Piece& space : _spaces) Add(space);
        _spaces.clear();
        for (Piece& part : _word) {
            if (_wrap <= 0 || _line.width + part.width <= _wrap) {
                Add(part);
                continue;
            }
            std::string_view rest = part.text;
            Font& font = FontOf(part.run);
            while (!rest.empty()) {
                // Negative when indenting spaces alone are wider than the wrap, hence the lower
                // bound of 0 below.
                const int room = _wrap - _line.width;
                // The loop advances by this count, so it relies on FitBytes returning at least one
                // byte for non-empty text, even when that is wider than the room.
                size_t bytes = font.FitBytes(rest, std::max(room, 0));
                if (font.LineWidth(rest.substr(0, bytes)) > room && !_line.pieces.empty()) {
                    EndLine(part.run, true);  // not even one character fits after what is there
                    continue;
                }
                // On an empty line a character wider than the wrap is placed anyway, otherwise the
                // loop would never move on.
                Add({part.run, std::string(rest.substr(0, bytes)), font.LineWidth(rest.substr(0, bytes))});
                rest.remove_prefix(bytes);
                // Only a remainder starts another line; after the last part the line stays open
                // for the text that follows.
                if (!rest.empty()) EndLine(part.run, true);
            }
        }
        _word.clear();
    }

    // Closes the line; `wrapped` when the next one continues the same paragraph.
    void EndLine(size_t run, bool wrapped) {
        _wrapped = wrapped;
        // A line's height comes from the sizes on it; an empty one from where it ended.
        Line& line = _line;
        line.ascent = line.descent = line.skip = 0;
        if (line.pieces.empty()) {
            Font& font = FontOf(run);
            line.ascent = font.Ascent();
            line.descent = font.Height() - font.Ascent();
            line.skip = font.LineSkip();
        }
        for (const Piece& piece : line.pieces) {
            Font& font = FontOf(piece.run);
            // Ascent and descent are raised separately because all sizes share a baseline: fonts
            // of 20 over 5 and 12 over 8 make a line of 20 over 8.
            line.ascent = std::max(line.ascent, font.Ascent());
            line.descent = std::max(line.descent, font.Height() - font.Ascent());
            line.skip = std::max(line.skip, font.LineSkip());
        }
        line.width = Width(line.pieces);
        _lines.push_back(std::move(line));
        _line = Line{};
    }

    FontFace& _face;
    std::span<const TextRun> _runs;
    int _wrap;
    std::vector<Line> _lines;
    Line _line;
    std::vector<Piece> _word;    // consecutive non-space characters, possibly of several runs
    std::vector<Piece> _spaces;  // spaces waiting for the next word on the same line
    bool _wrapped = false;       // the line being filled continues a wrapped paragraph
};

// Each line but the last counts its full skip, the last only its glyph height, so no gap is left
// below. Two lines with skip 24, ascent 18 and descent 5 make 24 + 23 = 47.
glm::ivec2 BlockSize(const std::vector<Line>& lines) {
    int width = 0, height = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        width = std::max(width, lines[i].width);
        height += i + 1 < lines.size() ? lines[i].skip : lines[i].ascent + lines[i].descent;
    }
    return {width, height};
}

}  // namespace

std::optional<Color32> ParseTagColor(std::string_view value) {
    if (!value.empty() && value[0] == '#') {
        if (value.size() != 7 && value.size() != 9) return std::nullopt;
        uint8_t channels[4] = {0, 0, 0, 255};
        // Each step reads the two digits after position i: "#ff8000" gives 255, 128, 0 and leaves
        // alpha at 255. Nine characters add a fourth step, which sets alpha.
        for (size_t i = 0; i + 1 < value.size(); i += 2) {
            const int high = HexDigit(value[i + 1]), low = HexDigit(value[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            channels[i / 2] = uint8_t(high * 16 + low);
        }
        return Color32{channels[0], channels[1], channels[2], channels[3]};
    }
    if (value.empty() || value.size() > 16) return std::nullopt;
    std::string lower(value);
    // The cast matters: std::tolower is undefined for negative values, which bytes above 127 can
    // be as plain char.
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const NamedColor& named : ColorNames)
        if (lower == named.name) return named.color;
    return std::nullopt;
}

// A quick test before parsing. False means there can be no tag; true only means there may be one.
bool MayHoldRichText(std::string_view text) { return text.find('<') != std::string_view::npos; }

// Works in three passes: split into tokens, pair the tags, build the runs. `sizeScale` applies to
// sizes given in tags, not to `baseSize`.
std::vector<TextRun> ParseRichText(std::string_view text, Color32 baseColor, int baseSize, float sizeScale) {
    // Written as a negation so that NaN is caught too.
    if (!(sizeScale > 0) || !std::isfinite(sizeScale)) sizeScale = 1.0f;
    text = CutToCharacter(text, Font::MaxTextBytes);
    baseSize = std::clamp(baseSize, 1, Font::MaxSize);

    // Tokens: plain text and tags that read well.
    std::vector<Token> tokens;
    size_t textStart = 0, at = 0;
    auto flushText = [&](size_t end) {
        if (end <= textStart) return;
        Token plain;
        plain.source = text.substr(textStart, end - textStart);
        tokens.push_back(plain);
    };
    while ((at = text.find('<', at)) != std::string_view::npos) {
        if (auto tag = ReadTag(text, at)) {
            flushText(at);
            tokens.push_back(*tag);
            at += tag->source.size();
            textStart = at;
        } else {
            // textStart stays where it is, so this '<' becomes part of the surrounding plain text.
            ++at;
        }
    }
    flushText(text.size());

    // Pairs: a closing tag matches the innermost open tag if it is of its kind.
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& token = tokens[i];
        if (token.type == Token::Type::Open) {
            // Tags nested deeper than the limit are not recorded, stay unmatched and so appear as
            // text.
            if (open.size() < size_t(MaxRichTextDepth)) open.push_back(i);
        } else if (token.type == Token::Type::Close) {
            // In "<color=red><size=20>a</color></size>" the innermost open tag at "</color>" is
            // the size, so both colour tags stay text and "a</color>" is drawn at size 20.
            if (!open.empty() && tokens[open.back()].kind == token.kind) {
                token.matched = tokens[open.back()].matched = true;
                open.pop_back();
            }
        }
    }

    // Runs: matched tags change the style, everything else is text.
    struct Style {
        Color32 color;
        int size;
    };
    // The base style at the bottom is never popped, because only matched tags push and pop, and
    // those are properly nested.
    std::vector<Style> styles{{baseColor, baseSize}};
    std::vector<TextRun> runs;
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        const Style& style = styles.back();
        if (!runs.empty() && runs.back().color == style.color && runs.back().size == style.size)
            runs.back().text += piece;
        else
            runs.push_back({std::string(piece), style.color, style.size});
    };
    for (const Token& token : tokens) {
        if (token.type == Token::Type::Text || !token.matched) {
            append(token.source);
        } else if (token.type == Token::Type::Open) {
            // Starts from the enclosing style, so a size tag inside a colour tag keeps the colour.
            Style style = styles.back();
            if (token.kind == TagKind::Color) style.color = token.color;
            else style.size = std::clamp(int(std::lround(float(token.size) * sizeScale)), 1, Font::MaxSize);
            styles.push_back(style);
        } else {
            styles.pop_back();
        }
    }
    return runs;
}

// Not limited to Image::MaxSide, so for very large text it can exceed the size of the rendered
// image.
glm::ivec2 MeasureRichText(FontFace& face, std::span<const TextRun> runs, int wrapWidth) {
    return BlockSize(Layouter(face, runs, wrapWidth).Run());
}

Image RenderRichText(FontFace& face, std::span<const TextRun> runs, int wrapWidth, TextAlign align) {
    const std::vector<Line> lines = Layouter(face, runs, wrapWidth).Run();
    const glm::ivec2 block = BlockSize(lines);
    // Text of nothing but spaces and line breaks has no width and gives an empty image.
    if (block.x <= 0 || block.y <= 0) return Image();
    Image image(std::min(block.x, Image::MaxSide), std::min(block.y, Image::MaxSide), Color32::Transparent());
    auto pixels = image.Pixels();

    int top = 0;
    for (const Line& line : lines) {
        if (top >= image.Height()) break;
        // Aligned within the widest line: in a block of 100, a line of 60 starts at 0, 20 or 40.
        int x = align == TextAlign::Left ? 0 : align == TextAlign::Center ? (block.x - line.width) / 2 : block.x - line.width;
        const int baseline = top + line.ascent;
        for (const Piece& piece : line.pieces) {
            const TextRun& run = runs[piece.run];
            Font& font = face.AtSize(run.size);
            // Rendered in white because only the glyph's alpha is used; the run's colour is put in
            // below. If rendering fails, the piece is left out but its width still counts.
            SurfacePtr surface(piece.text.empty() ? nullptr
                                                  : TTF_RenderUTF8_Blended(font.Native(), piece.text.c_str(),
                                                                           SDL_Color{255, 255, 255, 255}));
            if (surface) {
                SurfacePtr argb;
                SDL_Surface* source = surface.get();
                // The loop reads the coverage from the top byte of 32-bit pixels, which holds only
                // for this format.
                if (source->format->format != SDL_PIXELFORMAT_ARGB8888) {
                    argb.reset(SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0));
                    source = argb.get();
                }
                if (source) {
                    if (SDL_MUSTLOCK(source)) SDL_LockSurface(source);
                    // Smaller text starts lower to sit on the shared baseline: ascent 12 on a line
                    // of ascent 20 begins 8 pixels down.
                    const int pieceTop = baseline - font.Ascent();
                    for (int y = 0; y < source->h; ++y) {
                        const int dy = pieceTop + y;
                        if (dy < 0 || dy >= image.Height()) continue;
                        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(source->pixels) +
                                                                            size_t(y) * size_t(source->pitch));
                        for (int sx = 0; sx < source->w; ++sx) {
                            const int dx = x + sx;
                            if (dx < 0 || dx >= image.Width()) continue;
                            const uint32_t coverage = row[sx] >> 24;
                            // Scales the coverage by the run's alpha, rounding to nearest: 255 at
                            // alpha 128 gives 32767 / 255 = 128.
                            const uint8_t alpha = uint8_t((coverage * run.color.a + 127) / 255);
                            uint8_t* out = pixels.data() + (size_t(dy) * size_t(image.Width()) + size_t(dx)) * 4;
                            // Neighbouring glyph boxes overlap by a pixel: keep the stronger one.
                            if (alpha > out[3]) {
                                // The colour is stored in full, not multiplied by alpha.
                                out[0] = run.color.r;
                                out[1] = run.color.g;
                                out[2] = run.color.b;
                                out[3] = alpha;
                            }
                        }
                    }
                    if (SDL_MUSTLOCK(source)) SDL_UnlockSurface(source);
                }
            }
            // Advances by the width from the layout, not by that of the surface, so pieces land
            // where they were measured.
            x += piece.width;
        }
        top += line.skip;
    }
    return image;
}

}  // namespace engine
