/*
 * Keeps keys sorted by time and blends between the two around a given time. Both the constructor
 * and AddKey preserve that order, which the binary search in Evaluate depends on.
 */
#include "engine/animation/animation_curve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.Time < b.Time; });
}

void AnimationCurve::AddKey(float time, float value, KeyInterpolation interpolation) {
    Keyframe key{time, value, interpolation};
    // Appending in time order avoids the search; the equal case belongs here too, as a new key
    // goes behind its equals.
    if (_keys.empty() || _keys.back().Time <= time) {
        _keys.push_back(key);
        return;
    }
    auto at = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.Time; });
    _keys.insert(at, key);
}

// Catmull-Rom slope: the line through the neighbours; one-sided at the ends.
float AnimationCurve::Slope(size_t index) const {
    // Needs at least one key, or the subtraction wraps. For keys (0, 0), (1, 2), (3, 3) the middle
    // slope is (3 - 0) / (3 - 0) = 1; neighbours at the same time give 0.
    const size_t last = _keys.size() - 1;
    const Keyframe& a = _keys[index == 0 ? 0 : index - 1];
    const Keyframe& b = _keys[index == last ? last : index + 1];
    const float span = b.Time - a.Time;
    return span > 0 ? (b.Value - a.Value) / span : 0.0f;
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    if (!(time > _keys.front().Time)) return _keys.front().Value;  // NaN reads the first key too
    // Past these checks a key exists on either side and their times differ, so the division by
    // span is defined.
    if (time >= _keys.back().Time) return _keys.back().Value;
    // The last key at or before `time`; the one after it is later than `time`.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.Time; });
    const size_t i = size_t(next - _keys.begin()) - 1;
    const Keyframe& a = _keys[i];
    const Keyframe& b = *next;
    const float span = b.Time - a.Time;
    const float s = (time - a.Time) / span;
    switch (a.Interpolation) {
        case KeyInterpolation::Step: return a.Value;
        case KeyInterpolation::Linear: return a.Value + (b.Value - a.Value) * s;
        // A cubic Hermite blend. Slopes are per unit of time, so they are multiplied by the span
        // to fit s, which runs from 0 to 1.
        case KeyInterpolation::Smooth: {
            const float s2 = s * s, s3 = s2 * s;
            const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
            const float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
            return h00 * a.Value + h10 * span * Slope(i) + h01 * b.Value + h11 * span * Slope(i + 1);
        }
    }
    return a.Value;
}

}  // namespace engine
