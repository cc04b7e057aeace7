#pragma once
// Decorations of the background that drift with the camera at their own depth.

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"

/// After every frame moves and scales its object with the main camera's shift and zoom
/// in proportion to `Strength`: 0 stays put in the world, 1 keeps its place on the
/// screen, negative strengths move against the camera. The references (its own and the
/// camera's placement) are fixed before its first frame.
class Parallax : public engine::Component {
public:
    /// Clamped to -1..1.
    float Strength() const { return _strength; }
    /// Stores `strength` clamped to -1..1.
    void SetStrength(float strength);
    /// Depth pushed back per unit of strength.
    float ZCoeff() const { return _zCoeff; }
    void SetZCoeff(float zCoeff) { _zCoeff = zCoeff; }

    /// Scene data "_strength" (code writes it through SetStrength).
    float _strength = 0.0f;
    /// Scene data "_zCoeff".
    float _zCoeff = 0.0f;

protected:
    void OnStart() override;
    void OnAfterFrame() override;

private:
    glm::vec3 _originPosition{0.0f};
    glm::vec3 _originScale{1.0f};
    engine::Handle<engine::Camera> _camera;
    float _cameraOriginOrtho = 1.0f;
    glm::vec3 _cameraOriginPosition{0.0f};
    bool _started = false;
};
