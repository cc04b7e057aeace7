/*
 * Declares a single curve that reads the size of the camera on the element's own object.
 */
#include "replay/camera_replay_element.h"

#include <memory>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/graphics/camera.h"
#include "replay/replay_manager.h"

void CameraReplayElement::OnCreate() { _camera = Owner().GetComponent<engine::Camera>(); }

void CameraReplayElement::PrepareToRecord() {
    if (!_camera) _camera = Owner().GetComponent<engine::Camera>();
    if (!_camera) return;
    // The getter captures a copy of the handle and not the element itself, and tests it again at
    // each sample, since the camera may be destroyed during the run.
    engine::Handle<engine::Camera> camera = _camera;
    AddCurve(std::make_shared<ReplayCurve>(ReplayManager::GetGameObjectPath(Owner()), ReplayComponentKind::Camera,
                                           "orthographic size", [camera]() -> float {
                                               if (!camera) throw std::runtime_error("recorded camera is gone");
                                               return camera->Size;
                                           }));
}
