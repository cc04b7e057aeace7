#pragma once
// Draws a sprite at its object's placement.

#include <memory>

#include "engine/core/color.h"
#include "engine/graphics/drawable.h"
#include "engine/graphics/sprite.h"

namespace engine {

class SpriteRenderer : public Drawable {
public:
    std::shared_ptr<Sprite> SpriteImage;
    /// Multiplies the sprite; alpha fades it.
    Color Tint = Color::White();
    bool FlipX = false;
    bool FlipY = false;

    void Draw(const DrawContext& context) override;
};

}  // namespace engine
