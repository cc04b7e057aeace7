/*
 * Checks once, on creation, that the object has a camera and logs a warning if not.
 */
#include "ui/display/camera_orthographic_sort_mode.h"

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/graphics/camera.h"

void CameraOrthographicSortMode::OnCreate() {
    if (!Owner().GetComponent<engine::Camera>())
        engine::Log::Warning("CameraOrthographicSortMode: no camera on this object", this);
}
