#pragma once
// The recorder of a run: samples the replay elements below it and collects events.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "replay/replay.h"
#include "replay/replay_event.h"

class BaseReplayElement;
struct CustomLevel;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

/// Sits on the top object of the run's hierarchy (the doll, level, props, spawned
/// objects and vehicle are its descendants). Every path it records is relative to
/// that top object, so the replay viewer can rebuild the hierarchy under its own.
///
/// Event recorders call AddEvent only while IsRecording() and Game::Instanse() exist.
class ReplayManager : public engine::Component {
public:
    /// Starts a recording: a new Replay for `customLevel` (null for a built-in level),
    /// every BaseReplayElement below this object (inactive ones too) prepares its
    /// curves, and they are sampled at once and then every 1/`framerate` s of game
    /// time, `startTime` being the time of the first keys. A second call while
    /// recording logs "Record is already started" and changes nothing.
    void StartRecord(const std::shared_ptr<const CustomLevel>& customLevel, int framerate, float startTime);
    /// Stops sampling and returns the recording; null when none runs.
    std::shared_ptr<Replay> StopRecord();
    /// From StartRecord to StopRecord.
    bool IsRecording() const { return _isRecording; }
    /// Game time now minus the recording's origin.
    float RecordTime() const;
    /// While recording, appends an event at RecordTime(); otherwise logs a warning.
    void AddEvent(const std::string& relativePath, const std::string& methodName,
                  ReplayEventParameter parameter = {});
    /// Adds the element of an object made during the run (a spawned one): it prepares
    /// its curves, which join the last recording and are sampled from the next step.
    /// Ignored (with a warning) before any recording, as there is no replay to join.
    void AddElement(BaseReplayElement* element);
    /// The recording, also after it stopped; null before the first StartRecord.
    const std::shared_ptr<Replay>& RecordingReplay() const { return _recordingReplay; }
    /// The elements being sampled, in sampling order.
    const std::vector<engine::Handle<BaseReplayElement>>& ReplayElements() const { return _replayElements; }

    /// The names of `object` and its ancestors joined by "/" from the top down, without
    /// the top object's name; a top object gives its own name.
    static std::string GetGameObjectPath(const engine::GameObject& object);
    /// The same for a transform's object.
    static std::string GetGameObjectPath(const engine::Transform& transform);

protected:
    void OnDestroy() override;

private:
    engine::Routine Sample(int framerate);
    void SampleOnce();

    std::vector<engine::Handle<BaseReplayElement>> _replayElements;
    double _startTime = 0;
    std::shared_ptr<Replay> _recordingReplay;
    bool _isRecording = false;
    engine::RoutineId _sampling;
};
