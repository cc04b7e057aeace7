/*
 * Copies a dot template once, then each frame moves a phase around a closed cycle and blends every
 * living dot's scale and tint by its distance from that phase. OnCreate fills _dots and _stepT,
 * which OnFrame reads, and OnEnable restarts the phase at zero. Without copies or a positive cycle
 * time, OnFrame changes nothing.
 */
#include "app/animated_loading.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace {

// Gives 0 at the wave and 1 from `width` dot steps away on. A zero span is answered apart, since
// it cannot be divided by.
float Factor(float distance, float width, float step) {
    const float span = width * step;
    if (span <= 0.0f) return distance > 0.0f ? 1.0f : 0.0f;
    return std::clamp(distance / span, 0.0f, 1.0f);
}

}  // namespace

void AnimatedLoading::OnCreate() {
    engine::UiImage* dot = _dotElement.Get();
    if (!dot || _dotsCount == 0) return;
    constexpr float Pi = 3.14159265358979f;
    const float count = static_cast<float>(_dotsCount);
    for (std::uint32_t i = 0; i < _dotsCount; ++i) {
        engine::GameObject* copy = engine::Instantiate(dot->Owner(), &Owner());
        engine::Transform& t = copy->GetTransform();
        const float f = static_cast<float>(i);
        if (_type == Type::Linear) {
            // The half step centres the row: with 9 dots and size 250, dot 0 sits at -111.1, dot 4
            // at 0 and dot 8 at 111.1.
            t.SetLocalPosition({(f + 0.5f) * _size / count - _size * 0.5f, 0.0f, 0.0f});
        } else {
            const float angle = 2.0f * Pi * f / count;
            t.SetLocalPosition({std::sin(angle) * _size * 0.5f, std::cos(angle) * _size * 0.5f, 0.0f});
            t.SetLocalEulerAngles({0.0f, 0.0f, -360.0f * f / count});
        }
        copy->SetActive(true);
        _dots.emplace_back(copy->GetComponent<engine::UiImage>());
    }
    dot->Owner().SetActive(false);
    _stepT = 1.0f / count;
}

void AnimatedLoading::OnEnable() { _cycleT = 0.0f; }

void AnimatedLoading::OnFrame() {
    if (_dots.empty() || _animationTime <= 0.0f) return;
    const float delta = _unscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    _cycleT += delta / _animationTime;
    // Keeps only the fraction, so even a frame longer than a whole cycle leaves the phase below 1.
    _cycleT -= std::floor(_cycleT);
    const float count = static_cast<float>(_dots.size());
    for (std::size_t i = 0; i < _dots.size(); ++i) {
        engine::UiImage* dot = _dots[i].Get();
        if (!dot) continue;
        float distance = std::abs(_cycleT - static_cast<float>(i) / count);
        // The shorter way round counts: from phase 0.95 to dot 0 it is 0.05, which with 9 dots and
        // width 1 gives a factor of 0.45.
        if (distance > 0.5f) distance = 1.0f - distance;
        if (_useScale) {
            const float k = Factor(distance, _scaleEffectWidth, _stepT);
            dot->Owner().GetTransform().SetLocalScale(_toScale + (_fromScale - _toScale) * k);
        }
        if (_useColor) {
            const float k = Factor(distance, _colorEffectWidth, _stepT);
            dot->Tint = engine::Color{_toColor.r + (_fromColor.r - _toColor.r) * k,
                                      _toColor.g + (_fromColor.g - _toColor.g) * k,
                                      _toColor.b + (_fromColor.b - _toColor.b) * k,
                                      _toColor.a + (_fromColor.a - _toColor.a) * k};
        }
    }
}
