#pragma once
// Records where the run camera stands and how much it shows.

#include "engine/core/object.h"
#include "replay/base_replay_element.h"

namespace engine {
class Camera;
}

/// The camera object's "localPosition.x", "localPosition.y", "localPosition.z", then
/// "orthographic size" of its camera (our cameras are all orthographic). Without a
/// camera it records nothing.
class CameraReplayElement : public BaseReplayElement {
public:
    /// Declares the curves listed above.
    void PrepareToRecord() override;

protected:
    void OnCreate() override;

private:
    engine::Handle<engine::Camera> _camera;
};
