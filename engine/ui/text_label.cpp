/*
 * Draws text from a cached texture and finds caret positions in it. DrawUi works out the pixel
 * size, wrap width and style for the current canvas scale, asks the text cache for a texture only
 * when one of these or the text differs from the last draw, then places the block in the rectangle
 * by Alignment. CaretAt repeats the same size and placement steps, so a change to one must be made
 * in the other for the caret to stay on the glyphs.
 */
#include "engine/ui/text_label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/graphics/font_library.h"
#include "engine/graphics/render_system.h"
#include "engine/render/rich_text.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Both rely on TextAnchor being listed row by row, three to a row: MiddleRight is 5, so its column
// is 5 % 3 = 2 and its row 5 / 3 = 1.
int Column(TextAnchor anchor) { return int(anchor) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor anchor) { return int(anchor) / 3; }     // 0 upper, 1 middle, 2 lower

// Where a block of `size` sits in `rect` (both y up).
RectF PlaceBlock(const RectF& rect, glm::vec2 size, TextAnchor anchor) {
    // A block larger than the rectangle is not cut here: centred, 140 units in a width of 100
    // start 20 to the left of it.
    const float x = Column(anchor) == 0   ? rect.x
                    : Column(anchor) == 1 ? rect.x + (rect.width - size.x) * 0.5f
                                          : rect.x + rect.width - size.x;
    const float y = Row(anchor) == 0   ? rect.y + rect.height - size.y
                    : Row(anchor) == 1 ? rect.y + (rect.height - size.y) * 0.5f
                                       : rect.y;
    return {x, y, size.x, size.y};
}

}  // namespace

TextAlign TextLabel::LineAlign() const {
    const int column = Column(Alignment);
    return column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
}

std::shared_ptr<FontFace> TextLabel::Face() const {
    // Looked up again when FontPath changes, and on each call while no face has been found.
    if (!_face || _facePath != FontPath) {
        _facePath = FontPath;
        _face = FontLibrary::Get(FontPath);
    }
    return _face;
}

void TextLabel::DrawUi(const UiDrawContext& context) {
    const RectTransform* rectTransform = GetRectTransform();
    if (Text.empty() || !rectTransform) return;
    const Color color = DrawColor();
    if (color.a * context.alpha <= 0) return;
    const std::shared_ptr<FontFace> face = Face();
    TextCache* cache = RenderSystem::Text();
    if (!face || !cache) return;

    const RectF rect = rectTransform->Rect();
    Drawn wanted;
    wanted.face = face.get();
    // FontSize 32 at scale 1.5 is laid out at 48 pixels. The clamp keeps very small or large
    // scales within the sizes from 1 to Font::MaxSize.
    wanted.pixelSize = std::clamp(int(std::lround(float(FontSize) * context.scale)), 1, Font::MaxSize);
    // Alpha stays at 255 here and is applied when drawing, so a fade does not make a new texture.
    wanted.color = {Color::ToByte(color.r), Color::ToByte(color.g), Color::ToByte(color.b), 255};
    // The 0.01 keeps a width such as 299.999 from being floored to 299. Zero stands for no
    // wrapping, so a very narrow rectangle gets 1 instead.
    wanted.wrap = Wrap ? std::max(1, int(std::floor(rect.width * context.scale + 0.01f))) : 0;
    wanted.align = LineAlign();
    wanted.rich = RichText && MayHoldRichText(Text);
    // Compared field by field first, so the text is copied only when it changed.
    wanted.scale = context.scale;
    // A texture that is no longer alive must be requested again even if nothing else changed.
    // After a failed request _texture is null, so the next draw tries again.
    const bool same = _texture && _texture->Alive() && _drawn.face == wanted.face && _drawn.scale == wanted.scale &&
                      _drawn.pixelSize == wanted.pixelSize && _drawn.color == wanted.color &&
                      _drawn.wrap == wanted.wrap && _drawn.align == wanted.align && _drawn.rich == wanted.rich &&
                      _drawn.text == Text;
    if (!same) {
        wanted.text = Text;
        _texture = wanted.rich ? cache->GetRich(*face, wanted.pixelSize, Text, wanted.color, wanted.wrap, wanted.align,
                                                context.scale)
                               : cache->Get(face->AtSize(wanted.pixelSize), Text, wanted.color, wanted.wrap,
                                            wanted.align);
        _drawn = std::move(wanted);
    }
    if (!_texture) return;

    // The texture is measured in pixels and the rectangle in canvas units, so the size is divided
    // by the scale before placing.
    const glm::vec2 blockSize = glm::vec2(_texture->Width(), _texture->Height()) / context.scale;
    const RectF block = PlaceBlock(rect, blockSize, Alignment);
    const Quad quad = context.ScreenQuad(GetTransform(), block);
    const Color32 fade{255, 255, 255, Color::ToByte(color.a * context.alpha)};
    if (auto upright = UiDrawContext::UprightRect(quad);
        upright && std::abs(upright->width - float(_texture->Width())) < 0.5f &&
        std::abs(upright->height - float(_texture->Height())) < 0.5f) {
        // At its own size: whole pixels keep the glyphs crisp.
        const RectF snapped{std::round(upright->x), std::round(upright->y), float(_texture->Width()),
                            float(_texture->Height())};
        context.renderer.DrawTexture(*_texture, snapped, fade);
    } else {
        context.renderer.DrawTexture(*_texture, quad, fade);
    }
}

std::optional<TextLabel::Caret> TextLabel::CaretAt(size_t index) const {
    const RectTransform* rectTransform = GetRectTransform();
    const Canvas* canvas = rectTransform ? rectTransform->GetCanvas() : nullptr;
    const std::shared_ptr<FontFace> face = Face();
    if (!canvas || !face) return std::nullopt;
    const float scale = canvas->ScaleFactor > 0 ? canvas->ScaleFactor : 1.0f;
    Font& font = face->AtSize(std::clamp(int(std::lround(float(FontSize) * scale)), 1, Font::MaxSize));
    // An index past the end puts the caret after the last character.
    index = std::min(index, Text.size());
    // Measured at the drawn pixel size, then scaled back: 120 pixels at scale 2 are 60 units.
    const float before = float(font.LineWidth(std::string_view(Text).substr(0, index))) / scale;
    const float whole = float(font.LineWidth(Text)) / scale;
    const float height = float(font.Height()) / scale;
    const RectF block = PlaceBlock(rectTransform->Rect(), {whole, height}, Alignment);
    return Caret{{block.x + before, block.y}, height};
}

}  // namespace engine
