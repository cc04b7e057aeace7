#pragma once
// Bounds on a replay that came from outside (a file, another build's stream) before
// it becomes an animation clip.

#include <cstddef>
#include <string>

class Replay;

/// The most curves, keys (over all curves) and events a replay may hold. A 60 s run
/// records a few hundred curves of 900 keys and a few hundred events.
struct ReplayLimits {
    static constexpr std::size_t MaxCurves = 16384;
    static constexpr std::size_t MaxKeys = std::size_t{8} << 20;
    static constexpr std::size_t MaxEvents = 262144;
    /// Longest path, property or method name.
    static constexpr std::size_t MaxNameBytes = 4096;
};

/// Checks `replay` against ReplayLimits and puts it in order for playback: key times
/// and event times must be finite and key values finite (a NaN or infinite one is
/// refused), keys and events out of time order are sorted (a stable sort, so equal
/// times keep their order), and curves or events without their object are dropped.
/// Returns an empty text when the replay can be played, otherwise what is wrong with
/// it ("curve 12 'Doll/head' localPosition.x: key 3 has the value nan").
std::string CheckReplay(Replay& replay);
