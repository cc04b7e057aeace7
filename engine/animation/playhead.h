#pragma once
// One step of a clip's time: where it lands under its wrap mode and which events it
// passes. Shared by the clip player and the state machine so both fire alike.

#include <vector>

#include "engine/animation/animation_clip.h"

namespace engine {

/// Where a clip's time is and whether a clamped clip has fired its end events.
struct Playhead {
    float Time = 0.0f;
    bool EndFired = false;
};

/// What one advance did.
struct PlayheadStep {
    /// The pose to show: the time within the clip.
    float SampleTime = 0.0f;
    /// A Once clip reached its end (it stops and returns to 0 once its events have fired).
    bool Ended = false;
    /// How many times a looping clip started over.
    int Wraps = 0;
    /// Indices into the clip's events passed, in firing order.
    std::vector<int> Events;
};

/// Advances `head` by `delta` seconds. Forward play passes events at times in
/// [old time, new time) and, on reaching the end of a Once or clamped clip or the
/// end of each loop, the events at the very end too. Backward or zero steps pass none.
/// A looping clip starts over at most 64 times per step.
PlayheadStep AdvancePlayhead(const AnimationClip& clip, WrapMode wrap, Playhead& head, float delta);

}  // namespace engine
