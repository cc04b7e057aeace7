/*
 * Draws a text block by turning its world size into a font pixel size, fetching a texture of the
 * laid-out text from the render system's cache and placing it unrotated at the object's screen
 * position.
 */
#include "engine/graphics/text_renderer.h"

#include <cmath>

#include "engine/graphics/font_library.h"
#include "engine/graphics/render_system.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture.h"

namespace engine {

std::shared_ptr<FontFace> Fonts::Get(const std::string& name) {
    return FontLibrary::Get(name == "Bold" ? "Bold" : "Regular");
}

void Fonts::Clear() { FontLibrary::Clear(); }

void TextRenderer::Draw(const DrawContext& context) {
    if (Text.empty()) return;
    auto face = Fonts::Get(FontName);
    TextCache* cache = RenderSystem::Text();
    if (!face || !cache) return;
    glm::mat4 m = DrawMatrix();
    // Length of the transformed local y axis, so rotation leaves the text size alone; the x scale
    // plays no part.
    float scale = std::sqrt(m[1][0] * m[1][0] + m[1][1] * m[1][1]);
    int pixelSize = static_cast<int>(std::lround(FontSize * scale * context.PixelsPerUnit()));
    // FontSize 0.5 at scale 2 with 100 pixels per unit asks for size 100; below 2 nothing is
    // drawn.
    if (pixelSize < 2) return;
    Font& font = face->AtSize(std::min(pixelSize, Font::MaxSize));
    int wrap = WrapWidth > 0 ? static_cast<int>(WrapWidth * scale * context.PixelsPerUnit()) : 0;
    Color32 color{Color::ToByte(Tint.r), Color::ToByte(Tint.g), Color::ToByte(Tint.b),
                  Color::ToByte(Tint.a)};
    auto texture = cache->Get(font, Text, color, wrap, Align);
    if (!texture) return;
    glm::vec2 at = context.ToScreen(glm::vec3(m[3]));
    float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    float x = Align == TextAlign::Left ? at.x : Align == TextAlign::Right ? at.x - w : at.x - w / 2;
    context.renderer.DrawTexture(*texture, RectF{std::round(x), std::round(at.y - h / 2), w, h});
}

}  // namespace engine
