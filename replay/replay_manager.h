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
class Animation;
class AnimationState;
class GameObject;
class Transform;
}  // namespace engine

/// Sits on the top object of the run's hierarchy (the doll, level, props, spawned
/// objects and vehicle are its descendants). Every path it records is relative to
/// that top object, so the replay viewer can rebuild the hierarchy under its own.
///
/// Event recorders call AddEvent only while IsRecording() and Game::Instanse() exist.
///
/// Playback turns an installed replay into one clip "Replay" of the Animation on this
/// object: each curve drives the same path, component and property below this object,
/// each event calls PlayEvent, which sends the recorded method to the recorded object.
/// Playing, stopping and setting the time or speed are refused with a warning while
/// recording or without a replay.
class ReplayManager : public engine::Component {
public:
    /// The name of the clip a replay becomes.
    static constexpr const char* ClipName = "Replay";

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

    /// Installs `replay` (null: none) in place of the one installed: checks it
    /// (CheckReplay), builds its clip and stands at time 0, not playing. A replay that
    /// fails the check is refused with an error naming the fault, and none is installed.
    /// Curves of objects or properties missing below this object stay unbound.
    void SetReplay(std::shared_ptr<Replay> replay);
    /// The installed replay; null at first.
    const std::shared_ptr<Replay>& GetReplay() const { return _replay; }
    /// Logs "PLAY REPLAY" and plays the clip: from 0 when `fromStart` or when it stands
    /// at its end, else from where it stands.
    void Play(bool fromStart);
    /// Logs "STOP REPLAY" and stops the clip, which rewinds it to 0.
    void Stop();
    /// The clip's time; 0 without a replay.
    float ReplayTime() const;
    /// Jumps to `time` clamped to [0, ReplayLength()], firing no event.
    void SetReplayTime(float time);
    /// The clip's length (the last sample's time); 0 without a replay.
    float ReplayLength() const;
    /// The clip's speed factor; 0 without a replay.
    float ReplaySpeed() const;
    /// Sets the clip's speed factor.
    void SetReplaySpeed(float speed);
    /// Whether the clip is playing.
    bool IsPlaying() const;
    /// Whether PlayEvent calls anything (true from creation on).
    bool IsEventsEnabled() const { return _isEventsEnabled; }
    /// Switches event calls on or off; events passed while off are not made up for.
    void SetIsEventsEnabled(bool enabled) { _isEventsEnabled = enabled; }
    /// The clip's events call this with the event's index: sends the event's method
    /// with its parameter to the object at its path below this object. A missing object,
    /// a method nobody there has or a receiver that fails on the parameter is a warning,
    /// and playback goes on.
    void PlayEvent(float index);

protected:
    void OnFrame() override;
    void OnDestroy() override;

private:
    engine::Routine Sample(int framerate);
    void SampleOnce();
    bool CheckForReplayReady() const;
    engine::Animation& GetAnimation();
    engine::AnimationState* State() const;

    std::vector<engine::Handle<BaseReplayElement>> _replayElements;
    double _startTime = 0;
    std::shared_ptr<Replay> _recordingReplay;
    bool _isRecording = false;
    engine::RoutineId _sampling;

    engine::Handle<engine::Animation> _animation;
    std::shared_ptr<Replay> _replay;
    bool _wasPlaying = false;
    bool _isEventsEnabled = true;
};
