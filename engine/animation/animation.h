#pragma once
// The clip player: named clips on an object, each with its own playing state.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/property_bindings.h"
#include "engine/core/component.h"

namespace engine {

class Animation;

/// The playing state of one clip of an Animation: its time, speed and playing flag.
/// It lives until its clip is removed.
class AnimationState {
public:
    const std::string& Name() const { return _name; }
    const AnimationClip& Clip() const { return *_clip; }

    /// Seconds into the clip.
    float Time() const { return _time; }
    /// Jumps to `seconds` (negative: 0) without firing the events in between; the pose
    /// there shows at the next update, playing or not.
    void SetTime(float seconds);
    /// The clip's length.
    float Length() const { return _clip->Length(); }
    /// Time over length (0 for an empty clip).
    float NormalizedTime() const { return Length() > 0 ? _time / Length() : 0.0f; }

    /// Game seconds advance the clip by this factor (negative plays backward, firing no events).
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    /// Starts as the clip's wrap mode.
    WrapMode Wrap() const { return _wrap; }
    void SetWrap(WrapMode wrap) { _wrap = wrap; }

    bool IsPlaying() const { return _playing; }

private:
    friend class Animation;

    Animation* _owner = nullptr;
    std::string _name;
    std::shared_ptr<const AnimationClip> _clip;
    PropertyBindings _bindings;
    bool _bound = false;
    std::vector<float> _values;
    std::vector<uint8_t> _written;
    float _time = 0.0f;
    float _speed = 1.0f;
    WrapMode _wrap = WrapMode::Once;
    bool _playing = false;
    /// The time was set since the last update: show that pose even when not playing.
    bool _showPose = false;
    /// A clamped clip fired its end events already.
    bool _endFired = false;
};

/// Holds clips by name and plays one at a time on its object and the objects below it.
/// Playing advances with game time (so the time scale acts on it) once per frame after
/// the frame step; the pose shows even at time scale 0. Events fire only in forward play
/// as their time is passed, each once per pass; a jump fires none. Events call methods by
/// name on the components of this object (GameObject::SendMessage).
class Animation : public Component {
public:
    /// Resource paths of clip files (.anim.json) loaded on creation, each under its clip's name.
    std::vector<std::string> Clips;
    /// Plays the first clip before the first frame.
    bool PlayOnStart = true;

    /// Adds its own copy of `clip` under `name`, replacing a clip of that name.
    void AddClip(const AnimationClip& clip, const std::string& name);
    /// Removes the clip and its state; false when there is none.
    bool RemoveClip(const std::string& name);
    /// The state of clip `name`, or null.
    AnimationState* GetState(const std::string& name);
    int ClipCount() const { return int(_states.size()); }

    /// Plays clip `name` from its current time, stopping (and rewinding) the others;
    /// false (with a warning) when there is no such clip.
    bool Play(const std::string& name);
    /// Plays the first clip.
    bool Play();
    /// Stops every clip and rewinds it to time 0.
    void Stop();
    /// Stops clip `name` and rewinds it to 0.
    void Stop(const std::string& name);
    /// Some clip is playing.
    bool IsPlaying() const;
    /// Clip `name` is playing.
    bool IsPlaying(const std::string& name) const;

    /// Finds the animated properties again (after objects below were added or renamed).
    void Rebind();
    /// Shows the pose of every playing or jumped clip now, without advancing time.
    void Sample();
    /// The frame update: advances playing clips by `seconds` of game time, shows their
    /// poses and fires the events passed. The animation system calls it every frame.
    void Advance(float seconds);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationState;
    AnimationState* Find(const std::string& name) const;
    void ShowPose(AnimationState& state, float time);

    std::vector<std::unique_ptr<AnimationState>> _states;
    /// Bumped by every jump, play, stop and clip change, so that events firing in an
    /// update notice that their callee changed the animation and stop.
    uint64_t _version = 0;
};

}  // namespace engine
