#pragma once
// The game's one shared seeded random generator.
//
// These formulas are frozen: the goal ladder and every seeded sequence of the
// game depend on them, so they never change (docs/random.md says the same).
//
//   State      four uint32 words s0, s1, s2, s3 (x, y, z, w below).
//   InitState  s0 = (uint32)seed; s(i+1) = 1812433253 * s(i) + 1   (uint32 wrap-around)
//   Next       t = x ^ (x << 11); x = y; y = z; z = w;
//              w = w ^ (w >> 19) ^ t ^ (t >> 8); result w          (Marsaglia's xorshift128)
//   Range(int min, int max)
//              max <= min: min, and no word is drawn;
//              else span = (uint32)max - (uint32)min (in 1 .. 2^32-1),
//              result = min + (Next() % span)   (computed in 64 bits, always in [min, max))
//   Value()    k = Next() >> 9 (0 .. 8388607); result = (float)k / 8388607.0f
//              (one IEEE float division; 0 and 1 both occur)
//   Range(float min, float max)
//              k as for Value (one word drawn);
//              result = (float)(((double)min * (8388607 - k) + (double)max * k) / 8388607.0)
//              (both products are exact in double, so no fused multiply-add can change the
//              result; k = 0 gives min and k = 8388607 gives max exactly; max < min draws
//              from [max, min] the same way)

#include <cstdint>

namespace engine {

/// Static facade over the shared generator. Main thread only. Until the first
/// InitState or SetState the state is that of InitState(0).
class Random {
public:
    /// The generator's whole state; write it back with SetState to replay a sequence.
    struct State {
        std::uint32_t s0, s1, s2, s3;
        friend bool operator==(const State&, const State&) = default;
    };

    /// Seeds the state from a 32-bit integer (formula above).
    static void InitState(std::int32_t seed);
    /// The state as it is now.
    static State GetState();
    /// Replaces the state whole. An all-zero state yields only zeros.
    static void SetState(const State& state);

    /// One raw xorshift128 word; every draw below is built from these.
    static std::uint32_t Next();
    /// A uniform integer in [min, maxExclusive); min when maxExclusive <= min.
    static int Range(int min, int maxExclusive);
    /// A uniform float in [min, maxInclusive], both ends included.
    static float Range(float min, float maxInclusive);
    /// A uniform float in [0, 1], both ends included.
    static float Value();
};

}  // namespace engine
