/*
 * Draws a picture as one textured quad: the corners are laid out around the pivot in local units,
 * then placed by the object's matrix and projected to the screen.
 */
#include "engine/graphics/sprite_renderer.h"

#include "engine/render/texture.h"

namespace engine {

void SpriteRenderer::Draw(const DrawContext& context) {
    if (!SpriteImage) return;
    const Texture* texture = SpriteImage->GetTexture(context.renderer);
    if (!texture) return;
    glm::vec2 size = SpriteImage->WorldSize();
    glm::vec2 pivot = SpriteImage->Pivot();
    // With a width of 2 and a pivot of 0.25, x runs from -0.5 to 1.5.
    float x0 = -pivot.x * size.x, x1 = (1 - pivot.x) * size.x;
    float y0 = -pivot.y * size.y, y1 = (1 - pivot.y) * size.y;
    glm::mat4 m = DrawMatrix();
    auto corner = [&](float x, float y) { return context.ToScreen(glm::vec3(m * glm::vec4(x, y, 0, 1))); };
    Quad quad{corner(x0, y1), corner(x1, y1), corner(x1, y0), corner(x0, y0)};
    // A flip starts at the far edge with a negative extent, so only the picture turns over, not
    // the quad.
    RectF uv{FlipX ? 1.0f : 0.0f, FlipY ? 1.0f : 0.0f, FlipX ? -1.0f : 1.0f, FlipY ? -1.0f : 1.0f};
    Color32 tint{Color::ToByte(Tint.r), Color::ToByte(Tint.g), Color::ToByte(Tint.b), Color::ToByte(Tint.a)};
    context.renderer.DrawTexture(*texture, quad, tint, BlendMode::Alpha, uv);
}

}  // namespace engine
