/*
 * Records a run into curves and events and plays a replay back as an animation clip. While
 * recording, a routine samples the elements at a fixed rate and AddEvent stamps events with the
 * same clock. For playback, SetReplay checks the replay, builds a clip from it and only then keeps
 * it. The clip's events carry just an index, which PlayEvent looks up in the kept replay and sends
 * to the object named there. Play, Stop and the setters for time and speed do nothing but warn
 * while recording or without a replay.
 */
#include "replay/replay_manager.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>
#include <exception>
#include <string>
#include <variant>

#include "engine/animation/animation.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "replay/base_replay_element.h"
#include "replay/replay_check.h"

namespace {

/// The animation system's component name for a recorded component kind.
const char* BindingComponent(ReplayComponentKind kind) {
    // There is no default case, so compilers that warn about unhandled enumerators point here when
    // a kind is added.
    switch (kind) {
        case ReplayComponentKind::Transform: return "Transform";
        case ReplayComponentKind::SpriteRenderer: return "SpriteRenderer";
        case ReplayComponentKind::Camera: return "Camera";
        case ReplayComponentKind::ScoreReplayElement: return "ScoreReplayElement";
        case ReplayComponentKind::Vehicle: return "Vehicle";
        case ReplayComponentKind::VehicleWheel: return "VehicleWheel";
    }
    return "";
}

/// The clip of a checked replay. Curves of a component kind this game does not record
/// are left out with one warning.
engine::AnimationClip BuildClip(const Replay& replay, const engine::Object* context) {
    engine::AnimationClip clip;
    clip.Name = ReplayManager::ClipName;
    clip.Wrap = engine::WrapMode::Once;
    const auto& events = replay.Events();
    // Animation events carry a float: every index up to the limit is exact in one.
    static_assert(ReplayLimits::MaxEvents <= (std::size_t{1} << 24));
    // Each clip event holds the position of its replay event, so the replay's events must not be
    // reordered or removed once the clip is built.
    for (std::size_t i = 0; i < events.size(); ++i)
        clip.AddEvent({events[i]->Time(), "PlayEvent", engine::MethodArg(static_cast<float>(i))});
    std::size_t foreign = 0;
    for (const auto& curve : replay.Curves()) {
        ReplayComponentKind kind;
        try {
            // Type() throws for a stored type name outside the kind table; caught per curve, it
            // costs that curve and not the clip.
            kind = curve->Type();
        } catch (const std::exception&) {
            ++foreign;
            continue;
        }
        engine::AnimationCurve animated;
        for (const ReplayKey& key : curve->Keys()) animated.AddKey(key.Time, key.Value);
        clip.AddCurve({curve->GameObjectPath(), BindingComponent(kind), curve->PropertyName()}, std::move(animated));
    }
    if (foreign > 0)
        engine::Log::Warning(std::to_string(foreign) + " replay curves of unknown component kinds are not played", context);
    // Runs after the curves are in, because a rotation is spread over several of them. A
    // quaternion and its negative are the same rotation, yet blending between keys of opposite
    // sign would pass through wrong ones.
    clip.EnsureQuaternionContinuity();
    return clip;
}

/// The events a run records; a replay file can name no other method, so it cannot
/// call into the game (or back into the recorder) by any other name.
bool IsRunEvent(const std::string& method) {
    // The match is exact, including case. An event newly recorded by a run needs its method name
    // here, or PlayEvent will refuse it.
    static constexpr std::string_view events[] = {"Play",       "Scream",    "SlowMo",         "ShowTear",
                                                  "ShowBone",   "ShowDamage", "ShowDust",      "ShowCrash",
                                                  "PlayActive", "PlayIdle",  "PlayShootSound", "PlayHitSound",
                                                  "Blow"};
    return std::find(std::begin(events), std::end(events), method) != std::end(events);
}

engine::MethodArg ToMethodArg(const ReplayEventParameter& parameter) {
    if (const auto* f = std::get_if<float>(&parameter)) return engine::MethodArg(*f);
    if (const auto* s = std::get_if<std::string>(&parameter)) return engine::MethodArg(*s);
    // A parameter that holds neither a float nor a text becomes a default MethodArg.
    return {};
}

}  // namespace

void ReplayManager::StartRecord(const std::shared_ptr<const CustomLevel>& customLevel, int framerate, float startTime) {
    if (_isRecording) {
        engine::Log::Warning("Record is already started", this);
        return;
    }
    _isRecording = true;
    // Each recording gets a new Replay, so one handed out by StopRecord is not added to by the
    // next recording.
    _recordingReplay = std::make_shared<Replay>(customLevel);
    _replayElements.clear();
    for (BaseReplayElement* element : Owner().GetComponentsInChildren<BaseReplayElement>(true)) {
        // PrepareToRecord declares the curves, so it has to come before GetCurves. The replay
        // takes the element's own curve pointers, and keys added to those curves later appear in
        // the recording without copying.
        element->PrepareToRecord();
        for (const auto& curve : element->GetCurves()) _recordingReplay->Curves().push_back(curve);
        _replayElements.emplace_back(element);
    }
    engine::Log::Info("START RECORD", this);
    // Shifts the origin so that recording begins at startTime: at game time 100 with startTime 2
    // the origin is 98 and RecordTime gives 2. It must be set before sampling starts, since the
    // keys are stamped from it.
    _startTime = engine::Time::GameTime() - startTime;
    // A zero or negative rate would wait forever or never; one sample a second is
    // the least a replay can play back from.
    _sampling = StartRoutine(Sample(framerate > 0 ? framerate : 1));
}

std::shared_ptr<Replay> ReplayManager::StopRecord() {
    if (!_isRecording) return nullptr;
    _isRecording = false;
    // Sample loops forever, so stopping the routines is what ends it.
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
    // An element that joins mid-run gets its first key at the next sample, so its curves start
    // later than those present from the beginning.
    element->PrepareToRecord();
    for (const auto& curve : element->GetCurves()) _recordingReplay->Curves().push_back(curve);
}

void ReplayManager::SampleOnce() {
    // Read once, so the keys of one step share the same time across the elements.
    const float time = RecordTime();
    for (auto& handle : _replayElements) {
        BaseReplayElement* element = handle.Get();
        // An element whose object is gone stops receiving keys; the others go on.
        if (!element || element->IsDestroying()) continue;
        // The try block is inside the loop, so one failing element does not keep the rest from
        // being sampled.
        try {
            element->AddKey(time);
        } catch (const std::exception&) {
            // A getter whose object went away mid-run: the keys of this step so far stay.
        }
    }
}

engine::Routine ReplayManager::Sample(int framerate) {
    // The rate must be at least 1, which StartRecord ensures; 15 gives a wait of about 0.0667 s.
    const double frameTime = 1.0 / static_cast<float>(framerate);
    // Game time sums frame steps in floating point: four frames of 1/60 s can fall a
    // hair short of 1/15 s, and waiting for the fifth took 12 samples a second, not 15.
    constexpr double SumTolerance = 1e-6;
    for (;;) {
        SampleOnce();
        co_await engine::WaitSeconds(frameTime - SumTolerance);
    }
}

// From here on AddEvent only warns and StopRecord returns null.
void ReplayManager::OnDestroy() { _isRecording = false; }

engine::Animation& ReplayManager::GetAnimation() {
    if (!_animation) {
        engine::Animation* animation = Owner().GetComponent<engine::Animation>();
        if (!animation) animation = Owner().AddComponent<engine::Animation>();
        // Playback is to begin through Play, not by the component starting on its own.
        animation->PlayOnStart = false;
        _animation = animation;
    }
    return *_animation;
}

// Unlike GetAnimation this never creates the component, so the const getters can use it. Null
// means there is no component, replay or state, and the callers test for it.
engine::AnimationState* ReplayManager::State() const {
    engine::Animation* animation = _animation.Get();
    return animation && _replay ? animation->GetState(ClipName) : nullptr;
}

void ReplayManager::SetReplay(std::shared_ptr<Replay> replay) {
    engine::Animation& animation = GetAnimation();
    // A kept replay means its clip is in the animation, so this test has to come before _replay is
    // cleared.
    if (_replay) animation.RemoveClip(ClipName);
    _replay = nullptr;
    _wasPlaying = false;
    if (!replay) return;
    // A replay just recorded has not been through DecodeReplay, so the check is made here too. It
    // may drop and sort entries, and so must precede BuildClip, which fixes the event indexes. On
    // refusal no replay is set.
    if (const std::string fault = CheckReplay(*replay); !fault.empty()) {
        engine::Log::Error("Replay is not played: " + fault, this);
        return;
    }
    animation.AddClip(BuildClip(*replay, this), ClipName);
    _replay = std::move(replay);
}

bool ReplayManager::CheckForReplayReady() const {
    if (_isRecording) {
        engine::Log::Warning("Can't play record during recording", this);
        return false;
    }
    if (!_replay) {
        engine::Log::Warning("Replay is not setted", this);
        return false;
    }
    return true;
}

void ReplayManager::Play(bool fromStart) {
    if (!CheckForReplayReady()) return;
    engine::Log::Info("PLAY REPLAY", this);
    engine::AnimationState* state = State();
    // Resuming at the end would leave nothing to play: with a length of 60 and the time at 60,
    // Play(false) starts over.
    if (!fromStart && state && state->Time() >= state->Length()) fromStart = true;
    if (fromStart) GetAnimation().Stop();
    GetAnimation().Play(ClipName);
    // Lets OnFrame tell a clip that ran out from one that was never started.
    _wasPlaying = true;
}

void ReplayManager::Stop() {
    if (!CheckForReplayReady()) return;
    engine::Log::Info("STOP REPLAY", this);
    GetAnimation().Stop();
}

float ReplayManager::ReplayTime() const {
    const engine::AnimationState* state = State();
    return state ? state->Time() : 0.0f;
}

void ReplayManager::SetReplayTime(float time) {
    if (!CheckForReplayReady()) return;
    engine::AnimationState* state = State();
    if (!state) return;
    // With a length of 60, -5 becomes 0, 75 becomes 60 and NaN becomes 0.
    const float clamped = std::isnan(time) ? 0.0f : std::fmin(std::fmax(time, 0.0f), state->Length());
    state->SetTime(clamped);
}

float ReplayManager::ReplayLength() const {
    const engine::AnimationState* state = State();
    return state ? state->Length() : 0.0f;
}

float ReplayManager::ReplaySpeed() const {
    const engine::AnimationState* state = State();
    return state ? state->Speed() : 0.0f;
}

void ReplayManager::SetReplaySpeed(float speed) {
    if (!CheckForReplayReady()) return;
    // A NaN or infinite speed is ignored and the old one stays; zero and negative speeds are
    // passed on.
    if (engine::AnimationState* state = State(); state && std::isfinite(speed)) state->SetSpeed(speed);
}

bool ReplayManager::IsPlaying() const {
    const engine::Animation* animation = _animation.Get();
    return animation && animation->IsPlaying();
}

void ReplayManager::PlayEvent(float index) {
    if (!_isEventsEnabled) return;
    if (_isRecording) {
        engine::Log::Warning("Can't play event during recording", this);
        return;
    }
    // Written as !(index >= 0) so that NaN is turned away along with negatives before the cast,
    // which is undefined for them. A fraction is cut off: 2.7 picks event 2.
    if (!_replay || !(index >= 0) || static_cast<std::size_t>(index) >= _replay->Events().size()) return;
    const ReplayEvent& event = *_replay->Events()[static_cast<std::size_t>(index)];
    if (!IsRunEvent(event.MethodName())) {
        engine::Log::Warning("Can't play event " + event.MethodName() + ": a run records no such event", this);
        return;
    }
    // An empty path means the manager's own object; any other is looked up below it.
    engine::GameObject* target = &Owner();
    if (!event.GameObjectPath().empty()) {
        engine::Transform* found = Owner().GetTransform().Find(event.GameObjectPath());
        target = found ? &found->Object() : nullptr;
    }
    if (!target) {
        engine::Log::Warning("Can't play event " + event.MethodName() + ". Can't find " + event.GameObjectPath(), this);
        return;
    }
    // A receiver that fails on a damaged parameter costs that one event, never playback.
    try {
        // A result of 0 is taken to mean that no component accepted the message.
        if (target->SendMessage(event.MethodName(), ToMethodArg(event.MethodParameter())) == 0)
            engine::Log::Warning("Can't play event " + event.MethodName() + ". Nothing at " + event.GameObjectPath() +
                                     " takes it",
                                 this);
    } catch (const std::exception& error) {
        engine::Log::Warning("Can't play event " + event.MethodName() + " at " + event.GameObjectPath() + ": " +
                                 error.what(),
                             this);
    }
}

void ReplayManager::OnFrame() {
    // A clip that ran out stops by itself at time 0; show it as standing at its end.
    if (_wasPlaying && !IsPlaying() && ReplayTime() == 0.0f) {
        // The order matters: Stop first, then the jump to the end. Clearing the flag limits this
        // to once per Play; for a clip of length 0 the time stays 0 and the condition would
        // otherwise hold on every frame. A later Play(false) finds the time at the end and starts
        // over.
        Stop();
        _wasPlaying = false;
        SetReplayTime(ReplayLength());
    }
}

std::string ReplayManager::GetGameObjectPath(const engine::GameObject& object) {
    std::string path = object.Name();
    // Builds the path from the object upwards, then the part up to the first slash is cut: Root,
    // Doll, head gives "Root/Doll/head" and returns "Doll/head". An object without a parent has no
    // slash and returns its own name.
    for (const engine::GameObject* o = object.Parent(); o; o = o->Parent()) path = o->Name() + "/" + path;
    const auto slash = path.find('/');
    if (slash == std::string::npos) return path;
    return path.substr(slash + 1);
}

std::string ReplayManager::GetGameObjectPath(const engine::Transform& transform) {
    return GetGameObjectPath(transform.Object());
}
