#pragma once
// A float that changes over time: (time, value) keys and how to blend between them.

#include <span>
#include <vector>

namespace engine {

/// How a curve gets from one key to the next.
enum class KeyInterpolation {
    Linear,  ///< a straight line to the next key
    Step,    ///< holds this key's value until the next key
    Smooth,  ///< a cubic through the keys, its slope at each key set by its neighbours
};

/// One key of a curve; its interpolation shapes the span that starts at it.
struct Keyframe {
    float Time = 0.0f;
    float Value = 0.0f;
    KeyInterpolation Interpolation = KeyInterpolation::Linear;
};

/// Keys in increasing time. Before the first key the curve holds the first value, after
/// the last it holds the last; a curve without keys reads 0.
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Takes the keys, sorting them by time (keys at equal times keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// Adds a key, after any keys at the same time.
    void AddKey(float time, float value, KeyInterpolation interpolation = KeyInterpolation::Linear);
    /// Replaces key `index`'s value (its time stays).
    void SetValue(size_t index, float value) { _keys[index].Value = value; }

    std::span<const Keyframe> Keys() const { return _keys; }
    bool Empty() const { return _keys.empty(); }
    /// Time of the last key (0 without keys).
    float EndTime() const { return _keys.empty() ? 0.0f : _keys.back().Time; }

    /// The value at `time`.
    float Evaluate(float time) const;

private:
    float Slope(size_t index) const;

    std::vector<Keyframe> _keys;
};

}  // namespace engine
