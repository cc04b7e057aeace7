/*
 * Scales the camera's Size once, on creation, from its aspect at that moment.
 */
#include "ui/display/ortho_camera_scaler.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/graphics/camera.h"

std::optional<float> OrthoCameraScaler::SizeFactorFor(float aspect) const {
    // Written as a negated comparison so that a NaN aspect is rejected too.
    if (_standartWidth <= 0 || _standartHeight <= 0 || !(aspect > 0.0f)) return std::nullopt;
    const float r = float(_standartWidth) / float(_standartHeight);
    const float d = r - aspect;
    float m;
    if (d > 0.01f) {
        m = _lessStandartMatch;
    } else if (d < 0.01f) {
        m = _overStandartMatch;
    } else {
        return std::nullopt;
    }
    m = std::clamp(m, 0.0f, 1.0f);
    // For a 16:9 design on a 4:3 screen `full` is 1.333: match 0 turns Size 5 into 6.67, match 1
    // keeps 5.
    const float full = r / aspect;
    return full + (1.0f - full) * m;
}

void OrthoCameraScaler::OnCreate() {
    auto* camera = Owner().GetComponent<engine::Camera>();
    if (!camera) return;
    if (auto factor = SizeFactorFor(camera->Aspect())) camera->Size *= *factor;
}
