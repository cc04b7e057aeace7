/*
 * Works out a background object's placement from references taken once at start, not from the last
 * frame, so rounding errors don't build up and moves made by other code are overwritten.
 */
#include "gameplay/effects/parallax.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

void Parallax::SetStrength(float strength) { _strength = std::clamp(strength, -1.0f, 1.0f); }

void Parallax::OnStart() {
    engine::Transform& transform = GetTransform();
    _originPosition = transform.Position();
    _originScale = transform.LocalScale();
    _camera = engine::Camera::Main();
    if (engine::Camera* camera = _camera.Get()) {
        _cameraOriginOrtho = camera->Size;
        _cameraOriginPosition = camera->GetTransform().Position();
    }
    _started = true;
}

void Parallax::OnAfterFrame() {
    engine::Camera* camera = _camera.Get();
    if (!_started || !camera) return;
    const float ortho = camera->Size;
    if (std::isnan(ortho) || !(_cameraOriginOrtho != 0)) return;
    const float k = ortho / _cameraOriginOrtho;
    const glm::vec3 c = camera->GetTransform().Position();
    const glm::vec3 delta = c - _cameraOriginPosition;
    const glm::vec3& o = _originPosition;
    const float s = _strength;
    // With the zoom unchanged (k = 1), strength 0.5 and a camera shift of 4, the object moves 2.
    // At strength 1 its offset from the camera becomes k times the starting offset, matching the
    // zoom.
    const glm::vec3 p = o + s * (delta + (k - 1.0f) * (o + s * delta - c));
    GetTransform().SetPosition({p.x, p.y, o.z + s * _zCoeff});
    GetTransform().SetLocalScale(_originScale * ((k - 1.0f) * s + 1.0f));
}
