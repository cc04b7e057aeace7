#pragma once
// Records the run camera's view size.

#include "engine/core/object.h"
#include "replay/base_replay_element.h"

namespace engine {
class Camera;
}

/// One curve "orthographic size" of the object's camera (our cameras are all
/// orthographic). Without a camera it records nothing.
class CameraReplayElement : public BaseReplayElement {
public:
    /// Declares the curves listed above.
    void PrepareToRecord() override;

protected:
    void OnCreate() override;

private:
    engine::Handle<engine::Camera> _camera;
};
