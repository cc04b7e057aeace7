#pragma once
// Draws a sprite at its object's placement.

#include <memory>

#include "engine/core/color.h"
#include "engine/graphics/drawable.h"
#include "engine/tween/tween_targets.h"
#include "engine/graphics/sprite.h"

namespace engine {

class SpriteRenderer : public Drawable, public Fadeable, public Colorable {
public:
    // Tween targets: fades and colour tweens work on `Tint`.
    float GetAlpha() const override { return Tint.a; }
    void SetAlpha(float alpha) override { Tint.a = alpha; }
    Color GetColor() const override { return Tint; }
    void SetColor(const Color& color) override { Tint = color; }
    VisualKind GetVisualKind() const override { return VisualKind::Sprite; }

    std::shared_ptr<Sprite> SpriteImage;
    /// Multiplies the sprite; alpha fades it.
    Color Tint = Color::White();
    bool FlipX = false;
    bool FlipY = false;

    void Draw(const DrawContext& context) override;
};

}  // namespace engine
