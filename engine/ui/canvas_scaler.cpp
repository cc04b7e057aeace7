/*
 * Turns a canvas's pixel size into its scale factor, falling back to 1 for unusable sizes.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::MatchScale(glm::vec2 screen, glm::vec2 reference, float match) {
    if (!(screen.x > 0) || !(screen.y > 0) || !(reference.x > 0) || !(reference.y > 0)) return 1.0f;
    const float t = std::clamp(match, 0.0f, 1.0f);
    const float byWidth = std::log2(screen.x / reference.x);
    const float byHeight = std::log2(screen.y / reference.y);
    // A 3840 x 1080 screen against 1920 x 1080 gives logs 1 and 0; match 0.5 yields 2^0.5, about
    // 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * t);
}

float CanvasScaler::ScaleFor(glm::vec2 pixels) const {
    if (ScaleMode == CanvasScaleMode::ConstantPixelSize) return ScaleFactor > 0 ? ScaleFactor : 1.0f;
    return MatchScale(pixels, ReferenceResolution, MatchWidthOrHeight);
}

}  // namespace engine
