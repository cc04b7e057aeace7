#pragma once
// The run camera: eases after the doll, widens as the doll gets ahead, shakes.

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"

/// Follows `Target` with critically damped smoothing, widens the view by `_zoom` per
/// world unit of distance to the target, can shake, and scales a full-screen vignette
/// with the view (its width with the screen's aspect against 16:9, and the whole with the
/// size factor of an OrthoCameraScaler on the camera). With following off it keeps place
/// and size, so tweens of either work.
class CameraFollow : public engine::Component {
public:
    /// The camera on this object.
    engine::Camera* GetCamera() const { return _camera.Get(); }
    /// What the camera follows; may be none.
    engine::GameObject* Target() const { return _target.Get(); }
    /// Sets what the camera follows.
    void SetTarget(engine::GameObject* target) { _target = target; }
    /// Whether following is on.
    bool IsFollowTarget() const { return _isFollowTarget; }
    /// Switches following.
    void SetIsFollowTarget(bool follow) { _isFollowTarget = follow; }
    /// The camera's view size (half height); 0 without a camera.
    float OrthoSize() const;
    /// Sets the camera's view size.
    void SetOrthoSize(float size);
    /// The view size at zero distance (the camera's size on creation).
    float OriginOrtho() const { return _originOrtho; }
    /// Puts the camera on the target at once and resets the size.
    void SetPositionToTarget();
    /// A shake fading linearly from `strength` (world units) to 0 over `duration` s of game time.
    void Shake(float duration, float strength);
    /// The size the smoothing aims at this frame.
    float AimedOrtho() const { return _newOrtho; }
    /// The present shake amplitude.
    float ShakeStrength() const { return _shakeStrength; }

    /// Scene data "_target".
    engine::Handle<engine::GameObject> _target;
    /// Scene data "_isFollowTarget".
    bool _isFollowTarget = false;
    /// Scene data "_time": smoothing time of position and size, seconds.
    float _time = 1.0f;
    /// Scene data "_zoom": relative widening per world unit of distance.
    float _zoom = 0.1f;
    /// Scene data "_vignette": the full-screen vignette, a child of the camera.
    engine::Handle<engine::SpriteRenderer> _vignette;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    engine::Routine ShakeRoutine(float duration, float strength);

    engine::Handle<engine::Camera> _camera;
    glm::vec3 _velocity{0.0f};
    glm::vec3 _newPosition{0.0f};
    float _originOrtho = 5.0f;
    float _newOrtho = 0.0f;
    float _orthoVelocity = 0.0f;
    glm::vec3 _vignetteScale{1.0f};
    float _shakeStrength = 0.0f;
    engine::RoutineId _shake;
};
