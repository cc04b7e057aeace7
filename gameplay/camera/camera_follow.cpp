/*
 * Moves a camera smoothly after a target, zooms out as the target gets ahead, and scales a
 * vignette with the view. The size found at creation is the base for both the zoom and the
 * vignette. A shake routine only changes a strength value, which the frame step turns into random
 * offsets.
 */
#include "gameplay/camera/camera_follow.h"

#include <cmath>

#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/core/smooth_damp.h"
#include "engine/core/time.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"
#include "ui/display/ortho_camera_scaler.h"

void CameraFollow::OnCreate() {
    _camera = Owner().GetComponent<engine::Camera>();
    if (_camera) _originOrtho = _camera->Size;
}

void CameraFollow::OnStart() {
    if (!_vignette || !_camera) return;
    glm::vec3 scale = _vignette->GetTransform().LocalScale();
    // The vignette's width fits a 16:9 view; on a 4:3 screen the factor is 1.333 / 1.778 = 0.75.
    scale.x *= _camera->Aspect() / 1.7777778f;
    // A scaler that widened the view for this screen (a 4:3 one shows more height) has
    // already set the size taken as _originOrtho; the vignette, drawn for the design's
    // view, grows with it so that it still lies along the screen's edges.
    if (const auto* scaler = Owner().GetComponent<OrthoCameraScaler>())
        if (const auto factor = scaler->SizeFactorFor(_camera->Aspect())) {
            scale.x *= *factor;
            scale.y *= *factor;
        }
    _vignetteScale = scale;
    _vignette->GetTransform().SetLocalScale(scale);
}

float CameraFollow::OrthoSize() const { return _camera ? _camera->Size : 0.0f; }

void CameraFollow::SetOrthoSize(float size) {
    if (_camera) _camera->Size = size;
}

void CameraFollow::OnFrame() {
    engine::GameObject* target = _target.Get();
    if (!target) return;
    engine::Transform& self = GetTransform();
    const float delta = engine::Time::DeltaTime();
    if (_isFollowTarget) {
        const glm::vec3 targetPosition = target->GetTransform().Position();
        _newPosition = engine::SmoothDamp(self.Position(), targetPosition, _velocity, _time, delta);
        // Smoothing would also pull z towards the target, so the camera's own depth is put back.
        _newPosition.z = self.Position().z;
        // At time scale 0 the offsets stop, so a paused picture holds still.
        if (_shakeStrength > 0 && engine::Time::TimeScale() > 0) {
            const float s = _shakeStrength;
            _newPosition += glm::vec3(engine::Random::Range(-s, s), engine::Random::Range(-s, s), 0.0f);
        }
        self.SetPosition(_newPosition);
        const float d = glm::length(glm::vec2(targetPosition) - glm::vec2(_newPosition));
        // With base size 5, distance 10 and _zoom 0.05, the wanted size is 5 x 1.5 = 7.5.
        _newOrtho = _originOrtho * (d * _zoom + 1.0f);
        if (_camera) _camera->Size = engine::SmoothDamp(_camera->Size, _newOrtho, _orthoVelocity, _time, delta);
    }
    const float size = OrthoSize();
    // Scaling starts from the stored _vignetteScale, not the current scale, so it does not build
    // up over frames. The checks keep NaN and a division by zero out of the transform.
    if (_vignette && !std::isnan(size) && _originOrtho != 0.0f)
        _vignette->GetTransform().SetLocalScale(_vignetteScale * (size / _originOrtho));
}

void CameraFollow::SetPositionToTarget() {
    engine::GameObject* target = _target.Get();
    if (!target) return;
    engine::Transform& self = GetTransform();
    const glm::vec3 p = target->GetTransform().Position();
    self.SetPosition({p.x, p.y, self.Position().z});
    SetOrthoSize(_originOrtho);
}

void CameraFollow::Shake(float duration, float strength) {
    // Two routines would both write _shakeStrength, so a new shake replaces the running one.
    if (_shake) StopRoutine(_shake);
    _shake = StartRoutine(ShakeRoutine(duration, strength));
}

engine::Routine CameraFollow::ShakeRoutine(float duration, float strength) {
    float t = 0;
    _shakeStrength = strength;
    while (t < duration) {
        co_await engine::WaitNextFrame();
        // The strength falls linearly: halfway through the duration it is half. A duration of 0
        // skips the loop, so the division never sees it.
        _shakeStrength = strength * (1.0f - t / duration);
        t += engine::Time::DeltaTime();
    }
    _shakeStrength = 0;
}
