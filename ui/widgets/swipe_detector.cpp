/*
 * Checks the pointer each frame and raises Swiped on a release that ends a quick, long enough
 * stroke. A press stores the start point and its real time, and the release is measured against
 * both.
 */
#include "ui/widgets/swipe_detector.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/host/host.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"

void SwipeDetector::OnFrame() {
    auto* rect = Owner().GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Input& input = engine::Host::CurrentInput();
    const glm::vec2 pointer = input.PointerPosition();
    if (!rect->ContainsScreenPoint(pointer)) return;
    if (input.PointerPressed()) {
        _firstPosition = glm::vec3(pointer, 0.0f);
        _time = engine::Time::RealTime();
    }
    if (!input.PointerReleased()) return;
    if (engine::Time::RealTime() - _time > _swipeTime + 1e-6) return;
    _lastPosition = glm::vec3(pointer, 0.0f);
    const float dx = std::abs(_lastPosition.x - _firstPosition.x);
    const float dy = std::abs(_lastPosition.y - _firstPosition.y);
    // With the default offset of 100, a move of 120 by 40 passes as horizontal, 80 by 90 is
    // dropped, and 120 by 120 passes and counts as vertical.
    if (dx < _minOffset && dy < _minOffset) return;
    if (dx > dy) {
        Swiped.Invoke(_lastPosition.x > _firstPosition.x ? SwipeDirection::Right : SwipeDirection::Left);
    } else {
        // Window pixels run downwards, so higher on the screen is a smaller y.
        Swiped.Invoke(_lastPosition.y < _firstPosition.y ? SwipeDirection::Up : SwipeDirection::Down);
    }
}
