#pragma once
// Keyframe clips: float curves bound to properties of objects below the animated
// object, and events that call methods by name at given times.

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/animation_curve.h"
#include "engine/core/type_info.h"

namespace engine {

/// An animation file that cannot be used; the text names the file and the entry.
class AnimationDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Which property a curve drives:
///   Path       object names joined by "/" below the animated object ("" is the object itself);
///   Component  "Transform", "SpriteRenderer", "Camera", or the registered name of a component type;
///   Property   for Transform "localPosition.x|y|z", "localRotation.x|y|z|w" (quaternion),
///              "localEulerAngles.x|y|z" (degrees), "localScale.x|y|z"; for SpriteRenderer
///              "m_Color.r|g|b|a" (or "Color.r" ...); for Camera "orthographic size" (or
///              "Size"); for other components the name of a registered float field.
/// A curve of some components of a vector or rotation changes only those components.
struct CurveBinding {
    std::string Path;
    std::string Component;
    std::string Property;

    friend bool operator==(const CurveBinding&, const CurveBinding&) = default;
};

/// A curve and the property it drives.
struct ClipCurve {
    CurveBinding Binding;
    AnimationCurve Curve;
};

/// A call of `Method` (with `Arg`) on the components of the animated object when
/// forward play passes `Time`.
struct AnimationEvent {
    float Time = 0.0f;
    std::string Method;
    MethodArg Arg;
};

/// What a clip does at its end.
enum class WrapMode {
    Once,          ///< stops by itself at its end and returns to time 0
    Loop,          ///< starts over
    ClampForever,  ///< keeps playing its last pose
};

/// A clip: curves and events over time. Its length is the time of its last key.
class AnimationClip {
public:
    /// The name it was authored under (a file's clips are added under it).
    std::string Name;
    WrapMode Wrap = WrapMode::Once;

    /// Adds a curve driving `binding`; the clip grows to the curve's last key.
    void AddCurve(CurveBinding binding, AnimationCurve curve);
    /// Adds an event after any events at the same time.
    void AddEvent(AnimationEvent event);

    const std::vector<ClipCurve>& Curves() const { return _curves; }
    /// Events in time order.
    const std::vector<AnimationEvent>& Events() const { return _events; }
    float Length() const { return _length; }

    /// values[i] = curve i at `time`, for the first values.size() curves.
    void Sample(float time, std::span<float> values) const;

    /// Where a rotation key lies on the far side of the previous one (their dot
    /// product is negative), replaces it by its negation, so that blending between
    /// keys turns the short way. Works on each object's four "localRotation" curves;
    /// when their keys do not share times, the four are resampled at every key time.
    void EnsureQuaternionContinuity();

    /// A clip from its file form; throws AnimationDataError naming `source`:
    ///   { "name": "Walk", "wrap": "once" | "loop" | "clamp",
    ///     "curves": [ { "path": "leg L", "component": "Transform", "property": "localEulerAngles.z",
    ///                   "keys": [ [time, value], [time, value, "linear" | "step" | "smooth"] ] } ],
    ///     "events": [ { "time": 0.5, "method": "Step", "arg": 1 or "text" (optional) } ] }
    static AnimationClip FromJson(const Json& data, const std::string& source);
    /// The clip at resource path `path` ("Animations/Wave" is assets/Animations/Wave.anim.json);
    /// null when there is no such file, AnimationDataError when it is malformed.
    static std::shared_ptr<const AnimationClip> Load(const std::string& path);

private:
    std::vector<ClipCurve> _curves;
    std::vector<AnimationEvent> _events;
    float _length = 0.0f;
};

}  // namespace engine
