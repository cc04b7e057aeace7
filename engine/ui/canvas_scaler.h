#pragma once
// How big a canvas unit is on the screen at hand.

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

/// How a CanvasScaler picks the canvas's scale factor.
enum class CanvasScaleMode {
    ConstantPixelSize,    ///< a fixed ScaleFactor
    ScaleWithScreenSize,  ///< the design resolution fitted to the screen
};

/// Sets its canvas's scale factor every frame. With ScaleWithScreenSize the design is
/// ReferenceResolution (the game's 1920 x 1080): the factor fits the design's width
/// (MatchWidthOrHeight 0), its height (1) or a blend between the two, taken on a
/// logarithmic scale so that a screen twice as wide and half as high keeps scale 1 at
/// a match of 0.5.
class CanvasScaler : public Component {
public:
    /// Fixed or fitted to the screen.
    CanvasScaleMode ScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    /// The design resolution.
    glm::vec2 ReferenceResolution{1920.0f, 1080.0f};
    /// 0 fits the width, 1 the height (clamped to 0..1).
    float MatchWidthOrHeight = 0.0f;
    /// The factor of ConstantPixelSize.
    float ScaleFactor = 1.0f;

    /// The factor for a canvas of `pixels` (its pixel rect's size).
    float ScaleFor(glm::vec2 pixels) const;
    /// The ScaleWithScreenSize factor for a screen, a design resolution and a match.
    static float MatchScale(glm::vec2 screen, glm::vec2 reference, float match);
};

}  // namespace engine
