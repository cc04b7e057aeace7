#pragma once
// Rich text: labels mark parts of their text with colour and size tags, nested:
//   "Earned <color=#CCAA00>250</color> coins", "<color=red>E: 3 <size=20>(old)</size></color>"
// Tags are <color=NAME>, <color=#RRGGBB>, <color=#RRGGBBAA>, <size=N> and their
// closing </color> and </size>. A tag that is not understood, not closed, closed
// out of order or nested too deep is shown as the text it is.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/color32.h"
#include "engine/render/font.h"
#include "engine/render/image.h"

namespace engine {

/// A stretch of text drawn in one colour at one size.
struct TextRun {
    std::string text;  ///< UTF-8
    Color32 color;     ///< of the glyphs
    /// Font size in pixels.
    int size = 0;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// Splits rich text into runs (neighbours of equal style merged, empty ones dropped).
/// Text outside any tag takes `baseColor` and `baseSize`; a size tag's value is
/// multiplied by `sizeScale` (labels write sizes in canvas units) and rounded; sizes
/// are clamped to 1..Font::MaxSize. Input longer than Font::MaxTextBytes is cut first.
std::vector<TextRun> ParseRichText(std::string_view text, Color32 baseColor, int baseSize, float sizeScale = 1.0f);

/// Tags opened inside one another deeper than this are shown as text.
constexpr int MaxRichTextDepth = 16;

/// A colour as the colour tag writes it: a name ("red", "orange", any case) or
/// "#RRGGBB" / "#RRGGBBAA"; nullopt for anything else.
std::optional<Color32> ParseTagColor(std::string_view value);

/// True if the text holds anything that may be a tag (cheap test before parsing).
bool MayHoldRichText(std::string_view text);

/// Draws runs as one text block, breaking lines at '\n' and, when `wrapWidth` > 0,
/// at spaces so that lines fit (a word wider than that is broken between
/// characters). Each line sits on a common baseline and is aligned within the
/// block's width; sizes come from `face`. Capped at Image::MaxSide per side; text
/// with no visible width gives an empty image.
Image RenderRichText(FontFace& face, std::span<const TextRun> runs, int wrapWidth = 0,
                     TextAlign align = TextAlign::Left);
/// Size in pixels of the block RenderRichText draws.
glm::ivec2 MeasureRichText(FontFace& face, std::span<const TextRun> runs, int wrapWidth = 0);

}  // namespace engine
