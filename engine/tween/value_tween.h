#pragma once
// The tween of one value read and written through an accessor (inside the tween
// library; code starts tweens through Tweens).

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/tween/tween.h"

namespace engine::detail {

/// Arithmetic of the values tweens animate: float, int, glm vectors and Color.
template <class T>
struct TweenMath {
    static T Sum(const T& a, const T& b) { return a + b; }
    static T Difference(const T& a, const T& b) { return a - b; }
    static T Along(const T& start, const T& change, float k) { return start + change * k; }
};

template <>
struct TweenMath<int> {
    static int Sum(int a, int b) { return a + b; }
    static int Difference(int a, int b) { return a - b; }
    /// Whole numbers move in whole steps, rounded to the nearest.
    static int Along(int start, int change, float k) {
        return start + static_cast<int>(std::lround(static_cast<double>(change) * k));
    }
};

template <>
struct TweenMath<Color> {
    static Color Sum(const Color& a, const Color& b) { return a + b; }
    static Color Difference(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    static Color Along(const Color& start, const Color& change, float k) { return start + change * k; }
};

/// A tween of a value of type T through accessor A, which offers `T Get() const`,
/// `void Set(const T&)`, `void Release()` and `void AdjustChange(T& change) const`
/// (rotations take the short way there). An accessor that reaches an object by pointer
/// has its anchor set as the tween's accessAnchor, so it is never called once that
/// object is gone.
template <class T, class A>
class ValueTween final : public TweenCore {
public:
    ValueTween(A access, const T& end, float seconds) : _access(std::move(access)), _end(end) {
        duration = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    }

    void ApplyFrom(bool isRelative) override {
        T present = _access.Get();
        _start = isRelative ? TweenMath<T>::Sum(present, _end) : _end;
        _change = TweenMath<T>::Difference(present, _start);
        _access.AdjustChange(_change);
        _isFrom = true;
        _access.Set(_start);
    }

protected:
    void Begin() override {
        if (_isFrom) return;  // both ends were fixed when it was turned round
        _start = _access.Get();
        T end = relative ? TweenMath<T>::Sum(_start, _end) : _end;
        _change = TweenMath<T>::Difference(end, _start);
        _access.AdjustChange(_change);
    }

    void Apply(float share, int cycles) override {
        _access.Set(TweenMath<T>::Along(_start, _change, static_cast<float>(cycles) + share));
    }

    void ReleaseAccess() override { _access.Release(); }

private:
    A _access;
    T _end;
    T _start{};
    T _change{};
    bool _isFrom = false;
};

}  // namespace engine::detail
