#pragma once
// The tween of one value read and written through an accessor (inside the tween
// library; code starts tweens through Tweens).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/tween/tween.h"

namespace engine::detail {

/// Arithmetic of the values tweens animate: float, int, glm vectors and Color.
/// `Change` holds the distance between two values.
template <class T>
struct TweenMath {
    using Change = T;
    static T Sum(const T& a, const T& b) { return a + b; }
    static Change Difference(const T& a, const T& b) { return a - b; }
    static T Along(const T& start, const Change& change, float k) { return start + change * k; }
};

template <>
struct TweenMath<int> {
    /// The distance between two ints can be twice the range of either (a counter read
    /// as -2147483648 counting up to a balance), so it is kept in 64 bits.
    using Change = std::int64_t;
    static int Sum(int a, int b) { return Clamped(static_cast<std::int64_t>(a) + b); }
    static Change Difference(int a, int b) { return static_cast<std::int64_t>(a) - b; }
    /// Whole numbers move in whole steps, rounded to the nearest; loops that add up
    /// (incremental) stop at the ends of the range.
    static int Along(int start, Change change, float k) {
        const double moved = std::round(static_cast<double>(change) * static_cast<double>(k));
        return Clamped(static_cast<double>(start) + moved);
    }

private:
    static int Clamped(double value) {
        if (!(value > static_cast<double>(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
        if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
        return static_cast<int>(value);
    }
    static int Clamped(std::int64_t value) {
        return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    }
};

template <>
struct TweenMath<Color> {
    using Change = Color;
    static Color Sum(const Color& a, const Color& b) { return a + b; }
    static Color Difference(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    static Color Along(const Color& start, const Color& change, float k) { return start + change * k; }
};

/// A tween of a value of type T through accessor A, which offers `T Get() const`,
/// `void Set(const T&)`, `void Release()` and `void AdjustChange(Change& change) const`
/// with Change = TweenMath<T>::Change (rotations take the short way there). An accessor that reaches an object by pointer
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
    typename TweenMath<T>::Change _change{};
    bool _isFrom = false;
};

}  // namespace engine::detail
