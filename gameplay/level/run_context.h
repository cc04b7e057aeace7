#pragma once
// What level pieces ask of the run around them. Every call is safe outside a run (the
// editor, the replay viewer): then there is no controller, nothing is recorded or
// counted, and the pieces stay inert where the rules say so.

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "foundation/goals/goal_type.h"
#include "replay/replay_event.h"

class DollPart;
class Game;
namespace engine {
class GameObject;
}

/// The run as level pieces see it.
namespace RunContext {

/// The live run controller, or null outside a run.
Game* Current();
/// A run exists and its recorder is recording.
bool IsRecording();
/// Seconds since the recording began (0 when nothing records).
float RecordTime();
/// Records a replay event for `object` (its path taken now) while the run records.
void AddEvent(const engine::GameObject& object, const std::string& method, ReplayEventParameter parameter = {});
/// Records a replay event under a path taken earlier while the run records.
void AddEvent(const std::string& path, const std::string& method, ReplayEventParameter parameter = {});
/// The replay path of `object`.
std::string PathOf(const engine::GameObject& object);
/// Raises the goal progress by one when the run's goal is of `type`.
void CountGoal(GoalType type);
/// The point of the doll the camera follows, when a run with a doll exists.
std::optional<glm::vec2> DollPoint();

}  // namespace RunContext
