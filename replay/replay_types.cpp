/*
 * Enters the replay component types into the engine's type registry under string names, together
 * with the fields and the method reachable by name; a static flag makes every call after the first
 * return at once.
 */
#include "replay/replay_types.h"

#include "engine/core/reflection.h"
#include "engine/ui/text_label.h"
#include "replay/camera_replay_element.h"
#include "replay/replay_element.h"
#include "replay/replay_manager.h"

void RegisterReplayTypes() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so even a nested call would return early.
    done = true;
    using engine::Types;
    Types::Register<ReplayManager>("ReplayManager").Method("PlayEvent", &ReplayManager::PlayEvent);
    Types::Register<ReplayElement>("ReplayElement")
        .Field("_recordPosition", &ReplayElement::_recordPosition)
        .Field("_recordRotation", &ReplayElement::_recordRotation)
        .Field("_recordScale", &ReplayElement::_recordScale)
        .Field("_recordSpriteColor", &ReplayElement::_recordSpriteColor);
    Types::Register<ReplayElement2D>("ReplayElement2D").Base<ReplayElement>();
    Types::Register<CameraReplayElement>("CameraReplayElement");
}
