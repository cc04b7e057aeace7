/*
 * Turns one power value into the gauge's fill, scale and colour; the image's fill amount is the
 * only place where the power is stored.
 */
#include "gameplay/run/power_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/ui_image.h"

void PowerBar::OnCreate() {
    if (!_image) _image = Owner().GetComponent<engine::UiImage>();
    SetValue(0);
}

float PowerBar::Value() const { return _image ? _image->FillAmount : 0.0f; }

void PowerBar::SetValue(float value) {
    engine::UiImage* image = _image.Get();
    if (!image) return;
    image->FillAmount = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    const float p = image->FillAmount;
    // With the default `_scale` of 1.25, a power of 0.5 gives a scale of 1.125 on all axes.
    GetTransform().SetLocalScale(glm::vec3(1.0f + (_scale - 1.0f) * p));
    image->Tint = {_minColor.r + (_maxColor.r - _minColor.r) * p, _minColor.g + (_maxColor.g - _minColor.g) * p,
                   _minColor.b + (_maxColor.b - _minColor.b) * p, _minColor.a + (_maxColor.a - _minColor.a) * p};
}
