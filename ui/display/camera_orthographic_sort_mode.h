#pragma once
// Transparent objects ordered as an orthographic camera should see them.

#include "engine/core/component.h"

/// Sits on a camera's object so that transparent objects are ordered by their distance
/// along the view direction only. Every camera of this engine is orthographic and draws
/// in sorting layer and order, which never depends on the distance from the camera, so
/// there is nothing left to switch: the component keeps scenes that carry it loading and
/// warns when it is placed on an object without a camera.
class CameraOrthographicSortMode : public engine::Component {
protected:
    void OnCreate() override;
};
