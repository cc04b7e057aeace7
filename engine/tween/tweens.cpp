/*
 * Builds the tweens for transforms, interface components, volumes, the time scale and plain getter
 * and setter functions. Each kind supplies a small accessor that reads and writes one value; a
 * value tween wraps it, and Launch ties the tween to its objects and hands it to the manager,
 * which runs it. Accessors hold plain pointers, so a tween on an object also carries that object's
 * anchor, and it stops counting as live once the object is gone. Shakes use a tween class of their
 * own that follows a path of random points. A missing object or function gives the empty handle,
 * on which setters do nothing.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/value_tween.h"

namespace engine {
namespace {

/// Which placement of a transform a tween drives.
enum class Placement { Position, LocalPosition, LocalScale, EulerAngles, LocalEulerAngles };

// Pairs with Write below: a new placement needs a case in both, or it reads as zero and writes
// nothing.
glm::vec3 Read(const Transform& t, Placement p) {
    switch (p) {
        case Placement::Position: return t.Position();
        case Placement::LocalPosition: return t.LocalPosition();
        case Placement::LocalScale: return t.LocalScale();
        case Placement::EulerAngles: return t.EulerAngles();
        case Placement::LocalEulerAngles: return t.LocalEulerAngles();
    }
    return {};
}

void Write(Transform& t, Placement p, const glm::vec3& v) {
    switch (p) {
        case Placement::Position: t.SetPosition(v); break;
        case Placement::LocalPosition: t.SetLocalPosition(v); break;
        case Placement::LocalScale: t.SetLocalScale(v); break;
        case Placement::EulerAngles: t.SetEulerAngles(v); break;
        case Placement::LocalEulerAngles: t.SetLocalEulerAngles(v); break;
    }
}

/// The short way from one angle to another: a difference in [-180, 180].
float ShortAngle(float degrees) { return std::remainder(degrees, 360.0f); }

// Drives all three components of one placement. The pointer is not checked here; StartPlacement
// also passes the object as the accessed one, and its anchor tells whether the pointer still
// holds.
struct PlacementAccess {
    GameObject* object;
    Placement placement;
    // Stays false for positions and scales, where wrapping would be wrong: a move by 200 units
    // would turn into one by -160.
    bool shortestTurn = false;

    glm::vec3 Get() const { return Read(object->GetTransform(), placement); }
    void Set(const glm::vec3& v) { Write(object->GetTransform(), placement, v); }
    void Release() {}
    void AdjustChange(glm::vec3& change) const {
        // Shortens the change and leaves the start alone. From 350 to 10 degrees the change is
        // -340, which becomes 20, so the turn runs up to 370, the same direction as 10.
        if (shortestTurn)
            for (int i = 0; i < 3; ++i) change[i] = ShortAngle(change[i]);
    }
};

// Drives one component of a placement and leaves the other two to whoever else sets them.
struct AxisAccess {
    GameObject* object;
    Placement placement;
    int axis;

    float Get() const { return Read(object->GetTransform(), placement)[axis]; }
    void Set(const float& v) {
        Transform& t = object->GetTransform();
        // Read afresh on every write, so that MoveX and MoveY can run on one object together
        // without undoing each other.
        glm::vec3 whole = Read(t, placement);
        whole[axis] = v;
        Write(t, placement, whole);
    }
    void Release() {}
    void AdjustChange(float&) const {}
};

// Holds the interface pointer, which has no anchor of its own; StartInterface passes the component
// behind it for that.
struct FadeAccess {
    Fadeable* target;
    float Get() const { return target->GetAlpha(); }
    void Set(const float& v) { target->SetAlpha(v); }
    void Release() {}
    void AdjustChange(float&) const {}
};
struct ColorAccess {
    Colorable* target;
    Color Get() const { return target->GetColor(); }
    void Set(const Color& v) { target->SetColor(v); }
    void Release() {}
    void AdjustChange(Color&) const {}
};
struct SizeAccess {
    Resizable* target;
    glm::vec2 Get() const { return target->GetSize(); }
    void Set(const glm::vec2& v) { target->SetSize(v); }
    void Release() {}
    void AdjustChange(glm::vec2&) const {}
};
struct VolumeAccess {
    VolumeControl* target;
    float Get() const { return target->GetVolume(); }
    void Set(const float& v) { target->SetVolume(v); }
    void Release() {}
    void AdjustChange(float&) const {}
};

// Has no object behind it, so no destroyed object can end such a tween.
struct TimeScaleAccess {
    float Get() const { return Time::TimeScale(); }
    void Set(const float& v) { Time::SetTimeScale(v); }
    void Release() {}
    void AdjustChange(float&) const {}
};

template <class T>
struct FunctionAccess {
    // Must not be empty, since Get and Set call them unchecked; Tweens::To refuses empty ones
    // before building this.
    std::function<T()> getter;
    std::function<void(T)> setter;
    T Get() const { return getter(); }
    void Set(const T& v) { setter(v); }
    void Release() {
        // A Tween handle may keep the core long after the tween has ended; clearing the functions
        // frees whatever they captured.
        getter = nullptr;
        setter = nullptr;
    }
    void AdjustChange(typename detail::TweenMath<T>::Change&) const {}
};

/// Lists a new tween; `accessed` is the object its accessor reaches by pointer.
Tween Launch(std::shared_ptr<detail::TweenCore> core, Object* target, Object* accessed) {
    // The target decides which tweens Kill and IsTweening find, and callers may change it through
    // the handle. The accessed object is tracked apart, so changing the target does not lose the
    // check on the accessor's pointer.
    core->SetTarget(target);
    // A null `accessed` leaves the anchor as it is, because a ShakeTween has already set its own.
    if (accessed) core->accessAnchor = accessed->Anchor();
    // Passes a copy of the shared pointer, so the manager and the returned handle share the core;
    // the move has to wait until after this.
    TweenManager::Get().Add(core);
    return Tween(std::move(core));
}

template <class T, class A>
Tween StartValue(A access, const T& end, float duration, Object* target, Object* accessed) {
    // The value type T is named by the caller, and the accessor type follows from the argument.
    return Launch(std::make_shared<detail::ValueTween<T, A>>(std::move(access), end, duration), target, accessed);
}

Tween StartPlacement(GameObject* object, Placement placement, const glm::vec3& end, float duration,
                     bool shortestTurn = false) {
    if (!object) return {};
    return StartValue<glm::vec3>(PlacementAccess{object, placement, shortestTurn}, end, duration, object, object);
}

// `axis` is 0, 1 or 2 for x, y or z and is used as an index without a check.
Tween StartAxis(GameObject* object, Placement placement, int axis, float end, float duration) {
    if (!object) return {};
    return StartValue<float>(AxisAccess{object, placement, axis}, end, duration, object, object);
}

template <class Access, class I>
Tween StartInterface(I* target, const auto& end, float duration, const char* what) {
    if (!target) return {};
    // The interfaces stand beside Component instead of deriving from it, so this casts across the
    // object. The component supplies the anchor and is what Kill looks for; without one the tween
    // could not notice that its target is gone.
    auto* component = dynamic_cast<Component*>(target);
    if (!component) {
        Log::Error(std::string("Tweens: the target of a ") + what + " tween must be a component");
        return {};
    }
    // Stripping const and the reference from `end` gives the value type, so a `const Color&`
    // starts a Color tween.
    return StartValue<std::decay_t<decltype(end)>>(Access{target}, end, duration, component, component);
}

/// Shakes a local placement through a path of points drawn when it is made.
class ShakeTween final : public detail::TweenCore {
public:
    // Needs a live object and at least two points, because Apply subtracts 2 from the size;
    // ShakePath returns three or more.
    ShakeTween(GameObject* object, bool rotation, std::vector<glm::vec3> points, float seconds)
        : _object(object), _rotation(rotation), _points(std::move(points)) {
        accessAnchor = object->Anchor();
        // A negative, infinite or NaN length becomes 0.
        duration = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    }

    /// A shake has no from mode: it always ends where it started.
    void ApplyFrom(bool) override {}

protected:
    void Begin() override { _start = Read(_object->GetTransform(), Shaken()); }
    // Ignores the cycle count, so an Incremental shake does not drift away. The share is clamped
    // because Back and Elastic eases leave [0, 1], which would index outside the path.
    void Apply(float share, int) override {
        // With 11 points a share of 0.25 gives 2.5, halfway between points 2 and 3.
        float along = std::clamp(share, 0.0f, 1.0f) * static_cast<float>(_points.size() - 1);
        // At share 1 `along` is the last index; the limit keeps `i + 1` inside the path, and the
        // mix then lands on the last point.
        size_t i = std::min(static_cast<size_t>(along), _points.size() - 2);
        glm::vec3 offset = glm::mix(_points[i], _points[i + 1], along - static_cast<float>(i));
        // Added to the stored start, not to the present value, so offsets do not pile up from
        // frame to frame.
        Write(_object->GetTransform(), Shaken(), _start + offset);
    }
    void ReleaseAccess() override {}

private:
    Placement Shaken() const { return _rotation ? Placement::LocalEulerAngles : Placement::LocalPosition; }

    GameObject* _object;  // alive while accessAnchor says so
    bool _rotation;
    std::vector<glm::vec3> _points;
    glm::vec3 _start{0.0f};
};

// Draws the offsets of a shake. The first and last points are zero, so the object sets off from
// its start value and comes back to it.
std::vector<glm::vec3> ShakePath(float duration, const glm::vec3& strength, int vibrato, float randomness,
                                 bool fadeOut) {
    // `vibrato` counts swings per second: 10 over half a second makes 5 segments and 6 points. At
    // least 2 segments leave one point between the two resting ends.
    int shakes = std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * std::max(0.0f, duration))));
    // Limits the memory and drawing time of a long or very fast shake.
    shakes = std::min(shakes, 10000);
    float spread = std::clamp(std::isfinite(randomness) ? randomness : 0.0f, 0.0f, 180.0f);
    std::vector<glm::vec3> points(static_cast<size_t>(shakes) + 1, glm::vec3(0.0f));
    float angle = Random::Range(0.0f, 360.0f);
    for (int k = 1; k < shakes; ++k) {
        // Each swing goes roughly opposite to the last, off by up to `spread` degrees. A spread of
        // 0 keeps to one line, and 180 allows every direction.
        if (k > 1) angle += 180.0f + Random::Range(-spread, spread);
        // With 5 segments the strengths fall from 0.8 at k = 1 to 0.2 at k = 4.
        float strengthLeft = fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(shakes) : 1.0f;
        float radians = glm::radians(angle);
        // x and y swing through the plane; z, alone on its axis, swings to and fro.
        float depth = (k % 2 == 1 ? 1.0f : -1.0f) * (1.0f - Random::Value() * spread / 360.0f);
        // Multiplied component by component, so a strength of 0 on an axis keeps that axis still.
        points[k] = strength * strengthLeft * glm::vec3(std::cos(radians), std::sin(radians), depth);
    }
    return points;
}

Tween StartShake(GameObject* object, bool rotation, float duration, const glm::vec3& strength, int vibrato,
                 float randomness, bool fadeOut) {
    // Checked before the tween is made, as its constructor already asks the object for its anchor.
    if (!object) return {};
    // The path is drawn once, at this call, so every loop of the tween repeats the same shake.
    return Launch(std::make_shared<ShakeTween>(object, rotation,
                                               ShakePath(duration, strength, vibrato, randomness, fadeOut), duration),
                  object, nullptr);
}

}  // namespace

Tween Tweens::Move(GameObject* o, const glm::vec3& end, float d) { return StartPlacement(o, Placement::Position, end, d); }
Tween Tweens::MoveX(GameObject* o, float end, float d) { return StartAxis(o, Placement::Position, 0, end, d); }
Tween Tweens::MoveY(GameObject* o, float end, float d) { return StartAxis(o, Placement::Position, 1, end, d); }
Tween Tweens::MoveZ(GameObject* o, float end, float d) { return StartAxis(o, Placement::Position, 2, end, d); }
Tween Tweens::LocalMove(GameObject* o, const glm::vec3& end, float d) {
    return StartPlacement(o, Placement::LocalPosition, end, d);
}
Tween Tweens::LocalMoveX(GameObject* o, float end, float d) { return StartAxis(o, Placement::LocalPosition, 0, end, d); }
Tween Tweens::LocalMoveY(GameObject* o, float end, float d) { return StartAxis(o, Placement::LocalPosition, 1, end, d); }
Tween Tweens::LocalMoveZ(GameObject* o, float end, float d) { return StartAxis(o, Placement::LocalPosition, 2, end, d); }

// From 0 to 720 degrees, Shortest turns not at all, since the change wraps to 0, while Beyond360
// makes two full turns.
Tween Tweens::Rotate(GameObject* o, const glm::vec3& end, float d, RotateMode mode) {
    return StartPlacement(o, Placement::EulerAngles, end, d, mode == RotateMode::Shortest);
}
Tween Tweens::LocalRotate(GameObject* o, const glm::vec3& end, float d, RotateMode mode) {
    return StartPlacement(o, Placement::LocalEulerAngles, end, d, mode == RotateMode::Shortest);
}

Tween Tweens::Scale(GameObject* o, const glm::vec3& end, float d) { return StartPlacement(o, Placement::LocalScale, end, d); }
// Sets the same end value on all three axes.
Tween Tweens::Scale(GameObject* o, float end, float d) { return StartPlacement(o, Placement::LocalScale, glm::vec3(end), d); }
Tween Tweens::ScaleX(GameObject* o, float end, float d) { return StartAxis(o, Placement::LocalScale, 0, end, d); }
Tween Tweens::ScaleY(GameObject* o, float end, float d) { return StartAxis(o, Placement::LocalScale, 1, end, d); }
Tween Tweens::ScaleZ(GameObject* o, float end, float d) { return StartAxis(o, Placement::LocalScale, 2, end, d); }

Tween Tweens::ShakePosition(GameObject* o, float d, const glm::vec3& strength, int vibrato, float randomness,
                            bool fadeOut) {
    return StartShake(o, false, d, strength, vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeRotation(GameObject* o, float d, const glm::vec3& strength, int vibrato, float randomness,
                            bool fadeOut) {
    return StartShake(o, true, d, strength, vibrato, randomness, fadeOut);
}

// The last argument serves the error message for a target that is no component.
Tween Tweens::Fade(Fadeable* target, float end, float d) { return StartInterface<FadeAccess>(target, end, d, "fade"); }
Tween Tweens::ColorTo(Colorable* target, const Color& end, float d) {
    return StartInterface<ColorAccess>(target, end, d, "colour");
}
Tween Tweens::Resize(Resizable* target, const glm::vec2& end, float d) {
    return StartInterface<SizeAccess>(target, end, d, "size");
}
Tween Tweens::FadeVolume(VolumeControl* target, float end, float d) {
    return StartInterface<VolumeAccess>(target, end, d, "volume");
}

// On its default clock this tween runs on the time it is changing and freezes at scale 0. Raising
// the scale from 0 needs TweenUpdate::RealTime.
Tween Tweens::TimeScaleTo(float end, float d) { return StartValue<float>(TimeScaleAccess{}, end, d, nullptr, nullptr); }

// The identity wrappers keep the functions out of type deduction, so lambdas can be passed and T
// comes from `end` alone: an end of 1.0f makes a float tween.
template <class T>
Tween Tweens::To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
                 const T& end, float duration) {
    if (!getter || !setter) return {};
    // Without a target Kill cannot find this tween by object, and nothing watches what the
    // functions capture. SetTarget on the handle ties it to an object's life.
    return StartValue<T>(FunctionAccess<T>{std::move(getter), std::move(setter)}, end, duration, nullptr, nullptr);
}

// The template's body lives in this source file, so the types listed here are the ones other files
// can link against; a new one needs its own line.
template Tween Tweens::To<float>(std::function<float()>, std::function<void(float)>, const float&, float);
template Tween Tweens::To<int>(std::function<int()>, std::function<void(int)>, const int&, float);
template Tween Tweens::To<glm::vec2>(std::function<glm::vec2()>, std::function<void(glm::vec2)>, const glm::vec2&, float);
template Tween Tweens::To<glm::vec3>(std::function<glm::vec3()>, std::function<void(glm::vec3)>, const glm::vec3&, float);
template Tween Tweens::To<glm::vec4>(std::function<glm::vec4()>, std::function<void(glm::vec4)>, const glm::vec4&, float);
template Tween Tweens::To<Color>(std::function<Color()>, std::function<void(Color)>, const Color&, float);

int Tweens::Kill(const Object* target, bool complete) { return TweenManager::Get().Kill(target, complete); }
int Tweens::Complete(const Object* target) { return TweenManager::Get().Complete(target); }
bool Tweens::IsTweening(const Object* target) { return TweenManager::Get().IsTweening(target); }
int Tweens::KillAll(bool complete) { return TweenManager::Get().KillAll(complete); }
int Tweens::AliveCount() { return TweenManager::Get().AliveCount(); }
// This speed belongs to the tweens and is separate from the game's time scale that TimeScaleTo
// changes.
float Tweens::TimeScale() { return TweenManager::Get().TimeScale(); }
void Tweens::SetTimeScale(float scale) { TweenManager::Get().SetTimeScale(scale); }
void Tweens::Reset() { TweenManager::Get().Reset(); }

}  // namespace engine
