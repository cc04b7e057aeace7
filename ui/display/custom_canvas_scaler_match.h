#pragma once
// Picks how a canvas scales on screens wider or narrower than the 1920 x 1080 design.

#include <optional>

#include "engine/core/component.h"

/// Sits beside a Canvas and its CanvasScaler. On creation it compares the aspect of the
/// canvas's camera (switched on or not yet; the main camera for an overlay canvas) with
/// the design's and sets the scaler's
/// width-or-height match: `_overStandartMatch` on wider screens, `_lessStandartMatch`
/// on narrower ones, the scene's own match within 1 % of the design.
class CustomCanvasScalerMatch : public engine::Component {
public:
    /// The design resolution; its aspect is the reference.
    int _standartWidth = 1920;
    int _standartHeight = 1080;
    /// The match on screens narrower than the reference.
    float _lessStandartMatch = 0.0f;
    /// The match on screens wider than the reference.
    float _overStandartMatch = 1.0f;

    /// The match for a camera of `aspect`; nullopt keeps the scene's match (within 1 % of
    /// the reference, or a design with a non-positive side).
    std::optional<float> MatchFor(float aspect) const;

protected:
    void OnCreate() override;
};
