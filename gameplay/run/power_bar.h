#pragma once
// The launch power gauge beside the play button.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class UiImage;
}

/// A filled image whose fill amount is the launch power (0..1); it grows and turns
/// from the minimum to the maximum colour with the power.
class PowerBar : public engine::Component {
public:
    /// The launch power, 0..1 (the image's fill amount; 0 without an image).
    float Value() const;
    /// Sets the power, limited to 0..1 (NaN counts as 0), and the gauge's scale and colour.
    void SetValue(float value);

    /// Scene data "_image": the gauge (taken from the own object when not set).
    engine::Handle<engine::UiImage> _image;
    /// Scene data "_scale": the gauge's scale at full power.
    float _scale = 1.25f;
    /// Scene data "_minColor": the colour at power 0.
    engine::Color _minColor{0.75f, 0.25f, 0.25f, 1.0f};
    /// Scene data "_maxColor": the colour at power 1.
    engine::Color _maxColor{0.75f, 0.75f, 0.25f, 1.0f};

protected:
    void OnCreate() override;
};
