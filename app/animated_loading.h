#pragma once
// A loading indicator: a row or a ring of dots with a wave of size and colour running
// through them.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_image.h"

/// Copies the dot template `_dotsCount` times on creation and moves a wave through the
/// copies: the dot at the wave is drawn at `_toScale` (and `_toColor`), a dot one dot
/// step or more away at `_fromScale`. Without a dot template it stays still.
class AnimatedLoading : public engine::Component {
public:
    /// How the dots are laid out.
    enum class Type : std::int32_t {
        Linear = 0,  ///< a row of length `_size`, the wave running left to right
        Radial = 1,  ///< a ring of diameter `_size`, clockwise from the top
    };

    Type _type = Type::Linear;
    /// The template of one dot.
    engine::Handle<engine::UiImage> _dotElement;
    bool _useScale = true;
    glm::vec3 _fromScale{1.0f};
    glm::vec3 _toScale{1.5f};
    /// Width of the scale wave in dot steps (not negative).
    float _scaleEffectWidth = 1.0f;
    bool _useColor = false;
    engine::Color _fromColor = engine::Color::White();
    engine::Color _toColor = engine::Color::White();
    /// Width of the colour wave in dot steps (not negative).
    float _colorEffectWidth = 1.0f;
    /// Length of the row or diameter of the ring, in local units.
    std::int32_t _size = 250;
    std::uint32_t _dotsCount = 9;
    /// Seconds of one wave cycle.
    float _animationTime = 2.0f;
    /// Runs on real time, so a paused game still shows it moving.
    bool _unscaledTime = true;

    /// The dots made on creation.
    const std::vector<engine::Handle<engine::UiImage>>& Dots() const { return _dots; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    std::vector<engine::Handle<engine::UiImage>> _dots;
    float _cycleT = 0.0f;
    float _stepT = 0.0f;
};
