#pragma once
// The recorder of a run: samples the replay elements below it and collects events.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "replay/replay.h"
#include "replay/replay_event.h"
#include "replay/replay_files.h"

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

    // Saved replays. Every file operation takes a name as the player typed it and
    // reduces it with CorrectName itself, so a name never carries a folder, a dot or
    // anything else into a path. A pair is saved run record first, replay second, each
    // file replaced atomically, and deleted replay first: a pair is listed only when
    // both files are there, so a kill at any moment leaves either the whole pair or
    // nothing the list shows.

    /// Replay files larger than this are neither written nor read: a 60 s crash takes
    /// about 9 MB (15 samples a second of some 550 curves), about four minutes fit, and
    /// reading one takes about six times its size in memory.
    static constexpr std::size_t MaxReplayBytes = std::size_t{32} << 20;
    /// Run records are a few hundred bytes.
    static constexpr std::size_t MaxRecordBytes = std::size_t{1} << 20;

    /// The letters and decimal digits of any script and the blanks of `text`, in their
    /// order; everything else (punctuation, symbols, tabs, other white space) dropped.
    static std::string CorrectName(std::string_view text);

    /// Whether "<CorrectName(name)>.rpl" exists.
    static bool CheckReplayExist(std::string_view name);
    /// Whether "<CorrectName(name)>.add" exists.
    static bool CheckReplayAdditionalDataExist(std::string_view name);

    /// Encodes the run record (when given) and the replay, hands their files under
    /// CorrectName(name) to the writer thread (SaveWorker: the record first, then the
    /// replay, each atomically, the replay skipped when the record fails) and logs
    /// "SAVE REPLAY <name>"; the caller does not wait for the disk, and the other file
    /// members see the queued files. False (logged at the exception level) when the
    /// replay cannot be encoded; a failed write is logged at that level when it happens.
    /// Saving over a pair of the same name (the viewer asks CheckReplayExist first) can
    /// leave the new record beside the old replay when killed between the two writes.
    static bool SaveReplay(std::string_view name, const Replay& replay, const FlingoutData* additionalData);
    /// The replay saved under `name`; null, silently, when there is no such file.
    /// Logs "LOAD REPLAY <name>". Throws ReplayFileError for a file that cannot be read,
    /// is damaged or holds curves or events out of bounds (see CheckReplay).
    static std::shared_ptr<Replay> LoadReplay(std::string_view name);
    /// The run record saved under `name`; none, silently, without the file. Logs
    /// "LOAD REPLAY ADDITIONAL DATA <name>". Throws ReplayFileError for a damaged file.
    static std::optional<FlingoutData> LoadReplayAdditionalData(std::string_view name);
    /// The names of the saved replays: every ".rpl" of the data folder with its ".add"
    /// beside it, by name. A lone file, or one whose name is not its own CorrectName
    /// (copied in by hand), is left out. A data folder that cannot be listed throws
    /// engine::FileError.
    static std::vector<std::string> LoadReplaysNames();
    /// Every saved replay with its run record, oldest record first; replays whose run
    /// record is damaged come last, marked so (each logged once) and deletable. What
    /// start-up's replay list reads.
    static std::vector<SavedReplay> LoadReplayList();
    /// The replay in the bytes of a ".rpl" file, checked (CheckReplay); throws
    /// ReplayFileError naming `source` for damaged or out-of-bounds bytes.
    static Replay DecodeReplay(std::span<const std::uint8_t> bytes, const std::string& source);
    /// The run record in the bytes of a ".add" file; throws ReplayFileError naming
    /// `source` for damaged bytes.
    static FlingoutData DecodeRunRecord(std::span<const std::uint8_t> bytes, const std::string& source);
    /// Deletes the replay and then its run record, and logs "DELETE REPLAY <name>";
    /// nothing without the replay file. File system failures throw engine::FileError.
    static void DeleteReplay(std::string_view name);
    /// Saves the pair under `newName` (the new run record, then the new replay) before
    /// deleting the old one, so a kill leaves at least one whole pair. False (logged)
    /// when there is no such replay, the new name is taken or empty, or a write fails.
    static bool RenameReplay(std::string_view oldName, std::string_view newName);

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
    /// with its parameter to the object at its path below this object. A method that is
    /// none of the run's events ("Play", "Scream", ... "Blow"), a missing object, a
    /// method nobody there has or a receiver that fails on the parameter is a warning,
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
