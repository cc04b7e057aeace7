/*
 * Records a run into a Replay: StartRecord gathers the replay elements, a routine then has
 * SampleOnce key them at a fixed pace, and AddEvent places one-off events on the same clock,
 * RecordTime(). _isRecording guards starting, stopping and events, while _recordingReplay outlives
 * StopRecord, so a finished recording can still be read and AddElement can still add curves to it.
 * PrepareToRecord has to run before an element's curves are taken over, because that is where they
 * are declared.
 */
#include "replay/replay_manager.h"

#include <exception>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "replay/base_replay_element.h"

void ReplayManager::StartRecord(const std::shared_ptr<const CustomLevel>& customLevel, int framerate, float startTime) {
    if (_isRecording) {
        engine::Log::Warning("Record is already started", this);
        return;
    }
    _isRecording = true;
    _recordingReplay = std::make_shared<Replay>(customLevel);
    _replayElements.clear();
    for (BaseReplayElement* element : Owner().GetComponentsInChildren<BaseReplayElement>(true)) {
        element->PrepareToRecord();
        for (const auto& curve : element->GetCurves()) _recordingReplay->Curves().push_back(curve);
        _replayElements.emplace_back(element);
    }
    engine::Log::Info("START RECORD", this);
    // Shifts the origin so that RecordTime() begins at startTime: at game time 12.5 with startTime
    // 0.5 the origin is 12.0 and the first keys get 0.5. This must precede the routine, whose
    // samples read it.
    _startTime = engine::Time::GameTime() - startTime;
    // A zero or negative rate would wait forever or never; one sample a second is
    // the least a replay can play back from.
    _sampling = StartRoutine(Sample(framerate > 0 ? framerate : 1));
}

std::shared_ptr<Replay> ReplayManager::StopRecord() {
    if (!_isRecording) return nullptr;
    _isRecording = false;
    // The loop in Sample has no exit of its own, so it is ended from here.
    StopAllRoutines();
    _sampling = {};
    engine::Log::Info("STOP RECORD", this);
    return _recordingReplay;
}

float ReplayManager::RecordTime() const { return static_cast<float>(engine::Time::GameTime() - _startTime); }

void ReplayManager::AddEvent(const std::string& relativePath, const std::string& methodName, ReplayEventParameter parameter) {
    if (!_isRecording) {
        engine::Log::Warning("Cant add " + relativePath + " method " + methodName + ". Record is not started", this);
        return;
    }
    _recordingReplay->Events().push_back(
        std::make_shared<ReplayEvent>(RecordTime(), relativePath, methodName, std::move(parameter)));
}

void ReplayManager::AddElement(BaseReplayElement* element) {
    if (!element) return;
    if (!_recordingReplay) {
        engine::Log::Warning("Cant add replay element " + element->ObjectName() + ". Record was never started", this);
        return;
    }
    _replayElements.emplace_back(element);
    element->PrepareToRecord();
    for (const auto& curve : element->GetCurves()) _recordingReplay->Curves().push_back(curve);
}

void ReplayManager::SampleOnce() {
    // Read once, so that the keys of one step share the same time.
    const float time = RecordTime();
    for (auto& handle : _replayElements) {
        BaseReplayElement* element = handle.Get();
        // An element whose object is gone stops receiving keys; the others go on.
        if (!element || element->IsDestroying()) continue;
        try {
            element->AddKey(time);
        } catch (const std::exception&) {
            // A getter whose object went away mid-run: the keys of this step so far stay.
        }
    }
}

engine::Routine ReplayManager::Sample(int framerate) {
    // Needs a positive framerate, which StartRecord ensures; 50 gives a wait of 0.02 s. Keys take
    // their time from RecordTime() and not from counting waits, so a late step still carries its
    // true time.
    const double frameTime = 1.0 / static_cast<float>(framerate);
    for (;;) {
        SampleOnce();
        co_await engine::WaitSeconds(frameTime);
    }
}

void ReplayManager::OnDestroy() { _isRecording = false; }

std::string ReplayManager::GetGameObjectPath(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::GameObject* o = object.Parent(); o; o = o->Parent()) path = o->Name() + "/" + path;
    // Cuts off the top object's name: "Run/Doll/Head" becomes "Doll/Head", while a lone "Run" has
    // no slash and is returned whole.
    const auto slash = path.find('/');
    if (slash == std::string::npos) return path;
    return path.substr(slash + 1);
}

std::string ReplayManager::GetGameObjectPath(const engine::Transform& transform) {
    return GetGameObjectPath(transform.Object());
}
