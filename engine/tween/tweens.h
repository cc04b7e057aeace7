#pragma once
// Starting and controlling tweens: moves, turns, scales, shakes, fades, colours,
// sizes, volumes, the game's time scale and any value through a getter and a setter.

#include <functional>
#include <type_traits>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_targets.h"

namespace engine {

/// The tween library. Every tween starts at once (after its delay) on game time with
/// the default ease, one loop and its object as target; the returned handle changes
/// that. A tween reads its start value when it starts, so a delayed tween starts from
/// wherever the value is then. A null target gives no tween.
class Tweens {
public:
    // Transforms. The target is the object.

    /// Moves to `end` in world space.
    static Tween Move(GameObject* object, const glm::vec3& end, float duration);
    /// Moves one axis of the world position; the others stay free for other tweens.
    static Tween MoveX(GameObject* object, float end, float duration);
    static Tween MoveY(GameObject* object, float end, float duration);
    static Tween MoveZ(GameObject* object, float end, float duration);
    /// Moves to `end` in the parent's space.
    static Tween LocalMove(GameObject* object, const glm::vec3& end, float duration);
    /// Moves one axis of the local position.
    static Tween LocalMoveX(GameObject* object, float end, float duration);
    static Tween LocalMoveY(GameObject* object, float end, float duration);
    static Tween LocalMoveZ(GameObject* object, float end, float duration);
    /// Turns to the Euler angles `end` (degrees) in world space.
    static Tween Rotate(GameObject* object, const glm::vec3& end, float duration,
                        RotateMode mode = RotateMode::Shortest);
    /// Turns to the Euler angles `end` (degrees) in the parent's space.
    static Tween LocalRotate(GameObject* object, const glm::vec3& end, float duration,
                             RotateMode mode = RotateMode::Shortest);
    /// Scales to `end` (the scale relative to the parent).
    static Tween Scale(GameObject* object, const glm::vec3& end, float duration);
    /// Scales all three axes to `end`.
    static Tween Scale(GameObject* object, float end, float duration);
    /// Scales one axis.
    static Tween ScaleX(GameObject* object, float end, float duration);
    static Tween ScaleY(GameObject* object, float end, float duration);
    static Tween ScaleZ(GameObject* object, float end, float duration);

    /// Shakes the local position about where it is at the start and ends there:
    /// `vibrato` shakes per second, up to `strength` on each axis, each shake turning
    /// from the last one's opposite direction by up to `randomness` degrees, dying away
    /// towards the end with `fadeOut`. The shake is drawn from the shared random
    /// generator when the tween is made, so every loop repeats it.
    static Tween ShakePosition(GameObject* object, float duration, const glm::vec3& strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    /// The same for the local Euler angles (`strength` in degrees per axis).
    static Tween ShakeRotation(GameObject* object, float duration, const glm::vec3& strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);

    // Components through their tween interfaces. The component must be an
    // engine::Component (it is the tween's target); anything else gives no tween.

    /// Tweens the opacity (a canvas group's, a graphic's or a sprite's).
    static Tween Fade(Fadeable* target, float end, float duration);
    /// Tweens the colour, alpha included.
    static Tween ColorTo(Colorable* target, const Color& end, float duration);
    /// Tweens an interface rectangle's size.
    static Tween Resize(Resizable* target, const glm::vec2& end, float duration);
    /// Tweens a sound's volume.
    static Tween FadeVolume(VolumeControl* target, float end, float duration);

    /// Tweens the game's time scale (engine::Time). It has no target; set one (the
    /// object whose effect it is) so that killing that object's tweens stops it.
    static Tween TimeScaleTo(float end, float duration);

    /// Tweens any value through `getter` and `setter`: T is float, int (whole steps,
    /// rounded), glm::vec2, glm::vec3, glm::vec4 or Color. The tween has no target;
    /// set the object the setter writes to as target so the tween dies with it.
    template <class T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, const T& end, float duration);

    // Control.

    /// Kills every tween of `target` (completing each first with `complete`); returns how many.
    static int Kill(const Object* target, bool complete = false);
    /// Completes every finite tween of `target`, running their actions; returns how many.
    static int Complete(const Object* target);
    /// True while any tween of `target` is alive.
    static bool IsTweening(const Object* target);
    /// Kills every tween (completing each first with `complete`); returns how many.
    static int KillAll(bool complete = false);
    /// Live tweens.
    static int AliveCount();

    /// Multiplies the time of every tween, on every clock (1: normal speed).
    static float TimeScale();
    static void SetTimeScale(float scale);

    /// Drops every tween without running its actions, time scale back to 1 (tests).
    static void Reset();
};

}  // namespace engine
