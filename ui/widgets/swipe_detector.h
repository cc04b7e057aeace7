#pragma once
// Recognises one quick straight stroke of the pointer inside its rectangle.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/base/event.h"
#include "engine/core/component.h"

/// The direction of a stroke.
enum class SwipeDirection : std::int32_t {
    Left = 0,
    Right = 1,
    Up = 2,
    Down = 3,
};

/// A press and a release both inside its rectangle, at most SwipeTime seconds of real
/// time apart and at least MinOffset pixels apart on one axis, raise Swiped once. The
/// longer axis gives the direction; the vertical one wins ties. Handlers may add or
/// remove handlers while Swiped runs.
class SwipeDetector : public engine::Component {
public:
    /// Raised once per recognised stroke.
    engine::Event<SwipeDirection> Swiped;

protected:
    void OnFrame() override;

private:
    friend void RegisterUiToolkitTypes();

    int _minOffset = 100;
    float _swipeTime = 1.0f;
    glm::vec3 _firstPosition{0.0f};
    glm::vec3 _lastPosition{0.0f};
    double _time = 0.0;
};
