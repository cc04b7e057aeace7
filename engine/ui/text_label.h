#pragma once
// Text on the interface, in English or Russian, with rich-text colour and size tags.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/color32.h"
#include "engine/render/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_target.h"

namespace engine {

class FontFace;
class Texture;

/// Where text sits within its rectangle (and how its lines align).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// A text element (the scene's "Text"). The text is laid out at the canvas's pixel
/// size, so it is sharp on every screen, and drawn from a texture that is made again
/// only when the text, font, size, colour or width changes (a fade only changes how
/// it is drawn). Rich text (rich_text.h) is read when RichText is on; a tag it cannot
/// read shows as written. Lines wrap at the rectangle's width when Wrap is on.
///
/// It is the text target (TextTarget) of localised text components
/// on its object write to it and switch its font by resource path.
class TextLabel : public Graphic, public TextTarget {
public:
    /// What it shows.
    std::string Text;
    /// Resource path of the font ("fonts/DejaVuSans", "fonts/DejaVuSans-Bold").
    std::string FontPath = "fonts/DejaVuSans";
    /// Font size in canvas units.
    int FontSize = 32;
    /// Where the text sits in the rectangle.
    TextAnchor Alignment = TextAnchor::MiddleCenter;
    /// Reads colour and size tags.
    bool RichText = true;
    /// Breaks lines at the rectangle's width.
    bool Wrap = true;

    // TextTarget.
    void SetText(std::string_view text) override { Text = std::string(text); }
    void SetFont(const std::string& fontPath) override { FontPath = fontPath; }

    void DrawUi(const UiDrawContext& context) override;

    /// A caret before byte `index` of the text, read as one plain line: its x and the
    /// line's bottom in local space, and the line's height (canvas units). Nullopt
    /// without a font or a canvas.
    struct Caret {
        glm::vec2 bottom;  ///< the caret's x, the line's bottom
        float height = 0;  ///< the line's height
    };
    std::optional<Caret> CaretAt(size_t index) const;

    /// The horizontal alignment of the lines.
    TextAlign LineAlign() const;

private:
    std::shared_ptr<FontFace> Face() const;

    // The last drawn text and what it was drawn with, so unchanged text costs nothing.
    struct Drawn {
        std::string text;
        const FontFace* face = nullptr;
        int pixelSize = 0;
        Color32 color;
        int wrap = 0;
        TextAlign align = TextAlign::Left;
        bool rich = false;
        float scale = 1.0f;
        bool operator==(const Drawn&) const = default;
    };
    Drawn _drawn;
    std::shared_ptr<const Texture> _texture;
    mutable std::string _facePath;
    mutable std::shared_ptr<FontFace> _face;
};

}  // namespace engine
