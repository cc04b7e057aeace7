/*
 * Turns the clip states of one object into poses and method calls. Each frame Advance moves the
 * playing states on through AdvancePlayhead, ShowPose samples their curves and writes them to the
 * bound properties, and the events passed are then sent. Jumps, plays, stops and clip changes bump
 * a shared version counter; by it Advance learns, between two events, that a called method altered
 * the states and that its references may be dead. The order of the states matters too, since the
 * first one is the default clip.
 */
#include "engine/animation/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_system.h"
#include "engine/animation/playhead.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"

namespace engine {

// NaN and infinity become 0. A time beyond the clip's end is stored unchanged and only folded or
// clamped when the pose is shown. Clearing the end flag lets a clamped clip reach its end events
// again.
void AnimationState::SetTime(float seconds) {
    _time = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    _showPose = true;
    _endFired = false;
    if (_owner) ++_owner->_version;
}

void Animation::OnCreate() {
    // A missing or malformed file is logged and skipped, so the other clips still load. Two files
    // with the same clip name leave one state, holding the later clip in the earlier one's place.
    for (const std::string& path : Clips) {
        try {
            std::shared_ptr<const AnimationClip> clip = AnimationClip::Load(path);
            if (!clip) {
                Log::Error("Animation: no clip file '" + path + ".anim.json'", this);
                continue;
            }
            AddClip(*clip, clip->Name);
        } catch (const AnimationDataError& error) {
            Log::Exception(error, this);
        }
    }
}

void Animation::OnStart() {
    // A clip already started by other code is left running, and an empty list is skipped quietly
    // instead of drawing Play's warning.
    if (PlayOnStart && !_states.empty() && !IsPlaying()) Play();
}

void Animation::OnEnable() { AnimationSystem::Register(*this); }

void Animation::OnDisable() { AnimationSystem::Unregister(*this); }

AnimationState* Animation::Find(const std::string& name) const {
    for (auto& s : _states)
        if (s->_name == name) return s.get();
    return nullptr;
}

void Animation::AddClip(const AnimationClip& clip, const std::string& name) {
    auto state = std::make_unique<AnimationState>();
    state->_owner = this;
    state->_name = name;
    state->_clip = std::make_shared<const AnimationClip>(clip);
    state->_wrap = clip.Wrap;
    ++_version;
    // A replacement keeps its place in the list, so the default clip stays first. The new state
    // starts stopped, at time 0 and speed 1, even if the old one was playing; pointers to the old
    // state are invalid from here on.
    for (auto& s : _states)
        if (s->_name == name) {
            s = std::move(state);
            return;
        }
    _states.push_back(std::move(state));
}

bool Animation::RemoveClip(const std::string& name) {
    auto it = std::find_if(_states.begin(), _states.end(), [&](auto& s) { return s->_name == name; });
    if (it == _states.end()) return false;
    _states.erase(it);
    ++_version;
    return true;
}

AnimationState* Animation::GetState(const std::string& name) { return Find(name); }

bool Animation::Play(const std::string& name) {
    AnimationState* state = Find(name);
    if (!state) {
        Log::Warning("Animation: no clip '" + name + "' to play", this);
        return false;
    }
    // Only playing states are rewound: a stopped one that was moved by SetTime keeps its time and
    // its pending pose.
    for (auto& s : _states)
        if (s.get() != state && s->_playing) {
            s->_playing = false;
            s->_time = 0.0f;
            s->_endFired = false;
        }
    state->_playing = true;
    ++_version;
    return true;
}

bool Animation::Play() {
    if (_states.empty()) {
        Log::Warning("Animation: no clip to play", this);
        return false;
    }
    return Play(_states.front()->_name);
}

// Writes no pose, so the objects stay as last shown; a pose still pending from SetTime is dropped.
void Animation::Stop() {
    for (auto& s : _states) {
        s->_playing = false;
        s->_time = 0.0f;
        s->_showPose = false;
        s->_endFired = false;
    }
    ++_version;
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = Find(name)) {
        s->_playing = false;
        s->_time = 0.0f;
        s->_showPose = false;
        s->_endFired = false;
        ++_version;
    }
}

bool Animation::IsPlaying() const {
    return std::any_of(_states.begin(), _states.end(), [](auto& s) { return s->_playing; });
}

bool Animation::IsPlaying(const std::string& name) const {
    AnimationState* s = Find(name);
    return s && s->_playing;
}

void Animation::Rebind() {
    // Only marks the bindings stale; ShowPose looks the properties up again when it next shows
    // each state.
    for (auto& s : _states) s->_bound = false;
}

void Animation::ShowPose(AnimationState& state, float time) {
    const AnimationClip& clip = *state._clip;
    const size_t n = clip.Curves().size();
    // Bindings, values and written flags share the curve's index. A state's clip is never
    // exchanged, so the sizes set here stay right; the flags are all 1 because every curve is
    // applied.
    if (!state._bound) {
        std::vector<CurveBinding> bindings;
        bindings.reserve(n);
        for (const ClipCurve& c : clip.Curves()) bindings.push_back(c.Binding);
        state._bindings.Bind(Owner(), bindings);
        state._values.assign(n, 0.0f);
        state._written.assign(n, 1);
        state._bound = true;
    }
    clip.Sample(time, state._values);
    state._bindings.Apply(state._values, state._written);
}

void Animation::Sample() {
    for (auto& s : _states)
        if (s->_playing || s->_showPose) ShowPose(*s, s->_wrap == WrapMode::Loop && s->Length() > 0
                                                          ? std::fmod(s->_time, s->Length())
                                                          : std::min(s->_time, s->Length()));
}

void Animation::Advance(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0.0f;
    // A method called by an event may destroy this component, so the handle is tested before any
    // member is touched again.
    const Handle<Animation> self(this);
    for (size_t i = 0; i < _states.size(); ++i) {
        AnimationState& state = *_states[i];
        if (!state._playing && !state._showPose) continue;
        state._showPose = false;
        if (!state._playing) {
            const float length = state.Length();
            ShowPose(state, state._wrap == WrapMode::Loop && length > 0 ? std::fmod(state._time, length)
                                                                        : std::min(state._time, length));
            continue;
        }
        Playhead head{state._time, state._endFired};
        const std::shared_ptr<const AnimationClip> clip = state._clip;  // events may remove the state
        PlayheadStep step = AdvancePlayhead(*clip, state._wrap, head, seconds * state._speed);
        // Time and pose are brought up to date before the events go out, so that the called
        // methods see the new state.
        state._time = head.Time;
        state._endFired = head.EndFired;
        ShowPose(state, step.SampleTime);

        // Taken right before sending, so any difference comes from a called method. Returning then
        // also leaves the later states unadvanced for this frame and skips the end reset below,
        // which would otherwise undo a Play made by an event at the clip's end.
        const uint64_t version = _version;
        for (int e : step.Events) {
            const AnimationEvent& event = clip->Events()[size_t(e)];
            if (Owner().SendMessage(event.Method, event.Arg) == 0)
                Log::Error("AnimationEvent '" + event.Method + "' on '" + ObjectName() + "' has no receiver", this);
            if (!self || IsDestroying() || _version != version) return;  // the callee changed us: its word stands
        }
        // Runs after the events, whose receivers still find the clip playing. The last pose stays
        // on the objects.
        if (step.Ended) {
            state._playing = false;
            state._time = 0.0f;
            state._endFired = false;
        }
    }
}

}  // namespace engine
