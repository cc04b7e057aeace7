/*
 * Moves a playhead through a clip and reports the pose time, the wraps and the indices of the
 * events crossed. Looping clips take the first branch; the others share the path below it and
 * differ in what happens at the end. Collect relies on the clip's events being sorted by Time.
 * Playhead carries the state between calls, so the same head must be passed back for each step.
 */
#include "engine/animation/playhead.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int MaxWrapsPerStep = 64;

/// Adds the events at times in [from, to), or [from, to] with `includeEnd`.
void Collect(const AnimationClip& clip, float from, float to, bool includeEnd, std::vector<int>& out) {
    const auto& events = clip.Events();
    auto first = std::lower_bound(events.begin(), events.end(), from,
                                  [](const AnimationEvent& e, float t) { return e.Time < t; });
    for (auto it = first; it != events.end(); ++it) {
        if (it->Time > to || (it->Time == to && !includeEnd)) break;
        out.push_back(int(it - events.begin()));
    }
}

}  // namespace

PlayheadStep AdvancePlayhead(const AnimationClip& clip, WrapMode wrap, Playhead& head, float delta) {
    PlayheadStep step;
    const float length = clip.Length();
    if (!std::isfinite(delta)) delta = 0.0f;
    if (!std::isfinite(head.Time) || head.Time < 0) head.Time = 0.0f;

    if (wrap == WrapMode::Loop) {
        if (length <= 0) {
            head.Time = 0.0f;
            return step;
        }
        float t = std::fmod(head.Time, length);
        if (delta < 0) {
            t = std::fmod(t + delta, length);
            if (t < 0) t += length;
        } else {
            float remaining = delta;
            // With length 1, Time 0.75 and delta 0.5, this pass collects [0.75, 1] and leaves
            // 0.25; the Collect after the loop takes [0, 0.25), so nothing at the boundary fires
            // twice.
            while (t + remaining >= length && step.Wraps < MaxWrapsPerStep) {
                Collect(clip, t, length, true, step.Events);
                remaining -= length - t;
                t = 0.0f;
                ++step.Wraps;
            }
            // At the cap the whole loops left are dropped without firing events, and only the
            // position within the clip is kept.
            if (step.Wraps == MaxWrapsPerStep) remaining = std::fmod(remaining, length);
            Collect(clip, t, t + remaining, false, step.Events);
            t += remaining;
        }
        head.Time = t;
        step.SampleTime = t;
        return step;
    }

    if (delta <= 0) {
        head.Time = std::max(0.0f, head.Time + delta);
        // Stepping back below the end rearms the end events of a clamped clip.
        if (head.Time < length) head.EndFired = false;
        step.SampleTime = std::min(head.Time, length);
        return step;
    }

    const float from = head.Time;
    const float to = from + delta;
    if (to < length) {
        Collect(clip, from, to, false, step.Events);
        head.Time = to;
        step.SampleTime = to;
        return step;
    }
    // The end is reached in this step.
    if (!head.EndFired) Collect(clip, std::min(from, length), length, true, step.Events);
    step.SampleTime = length;
    if (wrap == WrapMode::Once) {
        step.Ended = true;
        head.Time = length;
    } else {
        head.EndFired = true;
        head.Time = to;  // keeps counting, so normalised time passes 1
    }
    return step;
}

}  // namespace engine
