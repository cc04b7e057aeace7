/*
 * Draws from the engine's shared random generator, seeding it from the clock before the first
 * draw, and can run an action under a fixed seed.
 */
#include "foundation/random/ks_random.h"

#include <cstdint>

#include "engine/base/system.h"

namespace {
bool g_seeded = false;
}

void KSRandom::EnsureSeeded() {
    if (g_seeded) return;
    g_seeded = true;
    engine::Random::InitState(engine::System::Now().millisecond);
}

void KSRandom::ResetSeeding() { g_seeded = false; }

float KSRandom::Value() {
    EnsureSeeded();
    return engine::Random::Value();
}

int KSRandom::Range(int min, int max, bool inclusive) {
    EnsureSeeded();
    if (!inclusive) return engine::Random::Range(min, max);
    if (max < min) return min;
    // The engine's upper bound is exclusive, so an inclusive 1 to 6 asks for 1 to 7.
    if (max < INT32_MAX) return engine::Random::Range(min, max + 1);
    // max + 1 does not fit: the same formula in 64 bits, over a span of up to 2^32.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(engine::Random::Next() % span));
}

float KSRandom::Range(float min, float max) {
    EnsureSeeded();
    return engine::Random::Range(min, max);
}

// The draw is at least 1, so a chance of 0 never succeeds and 100 always does.
bool KSRandom::Chance(int chance) { return chance >= Range(1, 100); }

bool KSRandom::Chance(float chance) { return Range(0.0f, 100.0f) < chance; }

void KSRandom::WithSeed(std::int32_t seed, const std::function<void()>& action) {
    // Seeding comes first; otherwise the first draw inside the action would replace the given
    // seed.
    EnsureSeeded();
    // Captures the state before InitState and puts it back on leaving, even if the action throws.
    struct Restore {
        engine::Random::State state = engine::Random::GetState();
        ~Restore() { engine::Random::SetState(state); }
    } restore;
    engine::Random::InitState(seed);
    if (action) action();
}
