#pragma once
// Text standing in the world (labels over objects, signs), drawn with the game font.

#include <string>

#include "engine/core/color.h"
#include "engine/graphics/drawable.h"
#include "engine/tween/tween_targets.h"
#include "engine/render/font.h"

namespace engine {

class FontFace;

/// The game's fonts by name ("Regular", "Bold"), loaded from assets/fonts on first use.
class Fonts {
public:
    /// Null (with an error in the log) when the font file is missing.
    static std::shared_ptr<FontFace> Get(const std::string& name = "Regular");
    static void Clear();
};

/// A text block centred on (or aligned at) its object's position.
class TextRenderer : public Drawable, public Fadeable, public Colorable {
public:
    // Tween targets: fades and colour tweens work on `TextColor`.
    float GetAlpha() const override { return TextColor.a; }
    void SetAlpha(float alpha) override { TextColor.a = alpha; }
    Color GetColor() const override { return TextColor; }
    void SetColor(const Color& color) override { TextColor = color; }
    VisualKind GetVisualKind() const override { return VisualKind::Sprite; }

    std::string Text;
    std::string FontName = "Regular";
    /// Height of a line in world units.
    float FontSize = 0.5f;
    Color TextColor = Color::White();
    TextAlign Align = TextAlign::Center;
    /// Width in world units where lines wrap; 0 never wraps.
    float WrapWidth = 0.0f;

    void Draw(const DrawContext& context) override;
};

}  // namespace engine
