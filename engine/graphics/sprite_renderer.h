#pragma once
// Draws a sprite at its object's placement.

#include <memory>

#include "engine/core/color.h"
#include "engine/graphics/drawable.h"
#include "engine/graphics/sprite.h"

namespace engine {

class SpriteRenderer : public TintedDrawable {
public:

    std::shared_ptr<Sprite> SpriteImage;
    // Tint (from TintedDrawable) multiplies the sprite; its alpha fades it.
    bool FlipX = false;
    bool FlipY = false;

    void Draw(const DrawContext& context) override;
};

}  // namespace engine
