#pragma once
// A picture on the interface: a sprite, or the interface's own box drawing.

#include <memory>

#include "engine/graphics/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rounded_box.h"

namespace engine {

class Texture;

/// How much of an image shows.
enum class ImageType {
    Simple,  ///< all of it, stretched over the rectangle
    Filled,  ///< FillAmount of it from FillOrigin (bars, timers)
};

/// The direction a Filled image grows in.
enum class FillMethod { Horizontal, Vertical };

/// An image element (the scene's "Image"). With a sprite it shows the sprite times
/// the colour. Without one it draws a box in the colour: flat and square by default,
/// with rounded corners, an outline and a shade towards the bottom when asked,
/// anti-aliased and kept as a texture while its look stays the same.
class UiImage : public Graphic {
public:
    /// The picture; none draws the box look below.
    std::shared_ptr<Sprite> SpriteImage;
    /// All of it or a part (Filled).
    ImageType Type = ImageType::Simple;
    /// The direction a Filled image grows in.
    FillMethod Fill = FillMethod::Horizontal;
    /// 0 fills from the left (bottom), 1 from the right (top).
    int FillOrigin = 0;
    /// 0..1 of the image shown when Filled.
    float FillAmount = 1.0f;
    /// Keeps the sprite's proportions within the rectangle (Simple only).
    bool PreserveAspect = false;

    /// Box look without a sprite, in canvas units.
    float CornerRadius = 0.0f;
    /// How much darker the box gets towards its bottom (0..1).
    float Shade = 0.0f;
    /// Colour of the box's outline.
    Color OutlineColor = Color::FromBytes(40, 40, 48);
    /// Width of the outline; 0 draws none.
    float OutlineWidth = 0.0f;

    void DrawUi(const UiDrawContext& context) override;

private:
    RoundedBoxStyle _boxStyle;
    std::shared_ptr<const Texture> _box;  // the texture of _boxStyle
};

}  // namespace engine
