#pragma once
// The one door from the pieces of a run (doll, vehicle, hazards, sounds, panels) to the
// run around them. The run installs itself; pieces ask through the static calls, which
// are all safe outside a run (the editor, the replay viewer, the galleries): then
// nothing is recorded or counted, and the pieces stay inert where the rules say so.

#include <cstdint>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/base/event.h"
#include "foundation/goals/goal_type.h"
#include "gameplay/run/score_type.h"
#include "replay/replay_event.h"

class CameraFollow;
class Goal;
class ReplayManager;
struct RunTally;
class Vehicle;
namespace engine {
class GameObject;
}

/// The run as its pieces see it. The run controller implements it and installs itself
/// while its scene stands.
class RunContext {
public:
    virtual ~RunContext();

    // --- what the installed run answers ---------------------------------------------
    /// Counts `amount` points of `type` into the run's tally, shows them on the score
    /// panel and raises a points goal.
    virtual void AddPoints(ScoreType type, std::int32_t amount) = 0;
    /// The run's figures.
    virtual RunTally& Tally() = 0;
    /// The goal of this run; null on custom levels and once every goal is done.
    virtual const Goal* CurrentGoal() const = 0;
    /// Progress of the goal, raised during the run and saved with its results.
    virtual float GoalProgress() const = 0;
    /// Replaces the goal progress.
    virtual void SetGoalProgress(float value) = 0;
    /// The recorder of the run; null when the scene has none.
    virtual ReplayManager* Recorder() const = 0;
    /// The point of the run's doll that the camera follows; none without a doll.
    virtual std::optional<glm::vec2> FollowPoint() const = 0;
    /// The vehicle of the run; null on foot.
    virtual Vehicle* RunVehicle() const = 0;
    /// The follow camera of the run; null when the scene has none.
    virtual CameraFollow* Camera() const = 0;
    /// The run plays a custom level (no goal, no record, no top speed).
    virtual bool IsCustomLevel() const = 0;
    /// Raised when the run is launched; bombs and turrets start their timers on it.
    virtual engine::Event<>& Launched() = 0;

    // --- the door ---------------------------------------------------------------------
    /// The installed run, or null outside a run.
    static RunContext* Current();
    /// Makes `run` the current run (its scene's creation).
    static void Install(RunContext* run);
    /// Forgets `run` when it is the current one (its scene's end).
    static void Uninstall(RunContext* run);

    /// A run exists and its recorder is recording.
    static bool IsRecording();
    /// Seconds since the recording began (0 when nothing records).
    static float RecordTime();
    /// Records a replay event for `object` (its path taken now) while the run records.
    static void AddEvent(const engine::GameObject& object, const std::string& method, ReplayEventParameter parameter = {});
    /// Records a replay event under a path taken earlier while the run records.
    static void AddEvent(const std::string& path, const std::string& method, ReplayEventParameter parameter = {});
    /// The replay path of `object`.
    static std::string PathOf(const engine::GameObject& object);

    /// Counts points into the run (nothing outside a run).
    static void AddScore(ScoreType type, std::int32_t amount);
    /// Whether the run's goal is of `type`.
    static bool GoalIs(GoalType type);
    /// Raises the goal progress by `amount` when the run's goal is of `type`.
    static void CountGoal(GoalType type, float amount = 1.0f);
    /// Raises a points goal by `points` (Score; ScoreWithoutVehicle on foot only).
    static void CountPointsGoal(std::int32_t points);
    /// The point of the doll the camera follows, when a run with a doll exists.
    static std::optional<glm::vec2> DollPoint();

    /// Whether a replay is being played back (the replay viewer says so); moving
    /// hazards then leave their motion to the recording.
    static bool IsPlayback();
    /// The replay viewer's switch for IsPlayback.
    static void SetPlayback(bool playback);
    /// The device's Sound setting (on when no settings exist).
    static bool SoundOn();
    /// The device's SlowMo setting (on when no settings exist).
    static bool SlowMoOn();
};
