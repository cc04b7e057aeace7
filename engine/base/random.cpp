/*
 * Holds one xorshift128 state of four words in a file-local variable and derives integers and
 * floats from it. Every draw goes through Next, which moves the state one step, so the order of
 * calls decides what each caller gets.
 */
#include "engine/base/random.h"

namespace engine {
namespace {

Random::State MakeState(std::int32_t seed) {
    std::uint32_t s0 = static_cast<std::uint32_t>(seed);
    std::uint32_t s1 = 1812433253u * s0 + 1u;
    std::uint32_t s2 = 1812433253u * s1 + 1u;
    std::uint32_t s3 = 1812433253u * s2 + 1u;
    return {s0, s1, s2, s3};
}

// Seeding never gives the all-zero state: when the seed is 0, the second word is 1 and the third
// 1812433254.
Random::State g_state = MakeState(0);

}  // namespace

void Random::InitState(std::int32_t seed) { g_state = MakeState(seed); }

Random::State Random::GetState() { return g_state; }

void Random::SetState(const State& state) { g_state = state; }

std::uint32_t Random::Next() {
    std::uint32_t t = g_state.s0 ^ (g_state.s0 << 11);
    g_state.s0 = g_state.s1;
    g_state.s1 = g_state.s2;
    g_state.s2 = g_state.s3;
    g_state.s3 = g_state.s3 ^ (g_state.s3 >> 19) ^ t ^ (t >> 8);
    return g_state.s3;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Unsigned subtraction wraps to the true width where signed would overflow: -2147483648 to
    // 2147483647 gives 4294967295.
    std::uint32_t span = static_cast<std::uint32_t>(maxExclusive) - static_cast<std::uint32_t>(min);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(Next() % span));
}

float Random::Value() { return static_cast<float>(Next() >> 9) / 8388607.0f; }

float Random::Range(float min, float maxInclusive) {
    std::uint32_t k = Next() >> 9;
    double sum = static_cast<double>(min) * static_cast<double>(8388607u - k) +
                 static_cast<double>(maxInclusive) * static_cast<double>(k);
    return static_cast<float>(sum / 8388607.0);
}

}  // namespace engine
