/*
 * Finds the camera on its own object and declares four curves whose getters read the live position
 * and size at each sample. The getters hold handles, not this element, and throw once their target
 * is gone, which ends that AddKey call.
 */
#include "replay/camera_replay_element.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "replay/replay_manager.h"

void CameraReplayElement::OnCreate() { _camera = Owner().GetComponent<engine::Camera>(); }

void CameraReplayElement::PrepareToRecord() {
    // Looks again in case the camera was added after OnCreate ran.
    if (!_camera) _camera = Owner().GetComponent<engine::Camera>();
    if (!_camera) return;
    const std::string path = ReplayManager::GetGameObjectPath(Owner());
    // The follow camera eases after the doll; recording where it stood shows the viewer
    // exactly what the player saw, not the viewer camera's own easing.
    const engine::Handle<engine::GameObject> object(&Owner());
    static const char* names[] = {"localPosition.x", "localPosition.y", "localPosition.z"};
    for (int i = 0; i < 3; ++i) {
        // `i` is captured by value, so each getter keeps its own axis after the loop ends.
        AddCurve(std::make_shared<ReplayCurve>(path, ReplayComponentKind::Transform, names[i], [object, i]() -> float {
            if (!object) throw std::runtime_error("recorded camera is gone");
            return object->GetTransform().LocalPosition()[i];
        }));
    }
    engine::Handle<engine::Camera> camera = _camera;
    // Added last, so a failing position getter also leaves the size unsampled for that time.
    AddCurve(std::make_shared<ReplayCurve>(path, ReplayComponentKind::Camera,
                                           "orthographic size", [camera]() -> float {
                                               if (!camera) throw std::runtime_error("recorded camera is gone");
                                               return camera->Size;
                                           }));
}
