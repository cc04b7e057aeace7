#pragma once
// Widens an orthographic camera on narrow screens so the designed width stays visible.

#include <optional>

#include "engine/core/component.h"

/// Sits on a camera's object. On creation it multiplies the camera's Size by
/// lerp(r / a, 1, m), r the design aspect and a the camera's: m is `_lessStandartMatch`
/// on screens narrower than the design by more than 0.01 and `_overStandartMatch`
/// otherwise (clamped to 0..1). With the defaults only narrower screens grow the view.
class OrthoCameraScaler : public engine::Component {
public:
    /// The design resolution; its aspect is the reference.
    int _standartWidth = 1920;
    int _standartHeight = 1080;
    /// The match on screens narrower than the reference (0: keep the design width).
    float _lessStandartMatch = 0.0f;
    /// The match on other screens (1: keep the size).
    float _overStandartMatch = 1.0f;

    /// The factor for the camera's Size at `aspect`; nullopt changes nothing (a
    /// difference of exactly 0.01, or a degenerate design or aspect).
    std::optional<float> SizeFactorFor(float aspect) const;

protected:
    void OnCreate() override;
};
