#pragma once
// Rebuilds a recorded run below the viewer's top object, the way the run scene built it.

#include <stdexcept>

#include "engine/core/object.h"

class Doll;
class FlingoutData;
class Replay;
namespace engine {
class GameObject;
}

/// A replay that cannot be shown at all (no run record, a level the game does not
/// have); the text says why, for the player's message box.
class RecordedRunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The viewer's run builder (ReplayScene::RunBuilder): the doll, the level (built-in or
/// the replay's custom level), the props on their placeholders (kinematic), the
/// spawners' objects from the record's spawn ids, the vehicle, and the doll in its
/// recorded start pose, all below `top` under the names the run scene gives them.
///
/// Every name of the record is looked up in the game's catalogues before it reaches a
/// resource path. A doll the game lacks is replaced by the first doll, a vehicle or prop
/// it lacks is left out and a pose index out of range takes the first pose, each with a
/// log line (their curves then stay unbound). No record, or a level that cannot be
/// built, throws RecordedRunError.
engine::Handle<Doll> BuildRecordedRun(engine::GameObject& top, const Replay& replay, const FlingoutData* data,
                                      engine::GameObject* floor);
