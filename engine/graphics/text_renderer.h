#pragma once
// Text standing in the world (labels over objects, signs), drawn with the game font.

#include <string>

#include "engine/core/color.h"
#include "engine/graphics/drawable.h"
#include "engine/render/font.h"

namespace engine {

class FontFace;

/// The game's fonts by name ("Regular", "Bold"), loaded from assets/fonts on first use.
class Fonts {
public:
    /// The face through FontLibrary: any name but "Bold" is the regular face; null
    /// (logged) when neither bundled face can be used.
    static std::shared_ptr<FontFace> Get(const std::string& name = "Regular");
    static void Clear();
};

/// A text block centred on (or aligned at) its object's position.
class TextRenderer : public TintedDrawable {
public:

    std::string Text;
    std::string FontName = "Regular";
    /// Height of a line in world units.
    float FontSize = 0.5f;
    // Tint (from TintedDrawable) is the text colour.
    TextAlign Align = TextAlign::Center;
    /// Width in world units where lines wrap; 0 never wraps.
    float WrapWidth = 0.0f;

    void Draw(const DrawContext& context) override;
};

}  // namespace engine
