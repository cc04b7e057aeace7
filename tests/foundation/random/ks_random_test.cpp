/*
 * Checks random helpers that draw from the engine's single global random state, and an integer
 * type that hides its value using the same state. The helpers seed that state on their first use,
 * so a test that fixes the state must first make one throwaway draw or its own seed would be
 * replaced. State snapshots taken before and after calls show which operations consume draws and
 * which leave the stream as it was.
 */
#include "foundation/random/ks_random.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/base/random.h"
#include "foundation/random/s_int.h"

namespace {

TEST(KSRandom, ChanceRangesAsDesigned) {
    engine::Random::InitState(5);
    KSRandom::ResetSeeding();
    KSRandom::Value();  // the first use seeds; draws below are from the seeded stream
    for (int i = 0; i < 2000; ++i) {
        EXPECT_FALSE(KSRandom::Chance(0));
        // Draws run from 1 to 99, so 99 covers them all and 0 covers none.
        EXPECT_TRUE(KSRandom::Chance(99));
        EXPECT_TRUE(KSRandom::Chance(100));
        EXPECT_FALSE(KSRandom::Chance(0.0f));
        EXPECT_TRUE(KSRandom::AsChance(100.5f));
    }
    // Chance(50) is true for draws 1..50 of 1..99: count it over one seeded stream.
    int trueCount = 0;
    for (int i = 0; i < 99000; ++i) trueCount += KSRandom::Chance(50) ? 1 : 0;
    // The expected share is 50/99, about 0.505. Over 99000 draws the usual spread is about 0.0016,
    // so 0.01 leaves ample room for chance.
    EXPECT_NEAR(trueCount / 99000.0, 50.0 / 99.0, 0.01);
}

TEST(KSRandom, IntegerRanges) {
    // With 2000 draws over five or six values, missing one is practically impossible, so comparing
    // whole sets is dependable.
    std::set<int> exclusive, inclusive;
    for (int i = 0; i < 2000; ++i) {
        exclusive.insert(KSRandom::Range(1, 6));
        inclusive.insert(KSRandom::Range(1, 6, true));
    }
    EXPECT_EQ(exclusive, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(inclusive, (std::set<int>{1, 2, 3, 4, 5, 6}));
    // Empty and reversed ranges return the lower argument instead of failing, even though the
    // upper bound is normally excluded.
    EXPECT_EQ(KSRandom::Range(4, 4), 4);
    EXPECT_EQ(KSRandom::Range(5, 3, true), 5);
    for (int i = 0; i < 100; ++i) {
        // Adding 1 to an inclusive upper bound of INT32_MAX would overflow an int, so the range
        // must be worked out in a wider or unsigned type.
        EXPECT_GE(KSRandom::Range(INT32_MAX - 2, INT32_MAX, true), INT32_MAX - 2);
        KSRandom::Range(INT32_MIN, INT32_MAX, true);  // a span of 2^32 is defined
        float f = KSRandom::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
}

TEST(KSRandom, WithSeedRepeatsAndRestores) {
    KSRandom::Value();  // the first use seeds from the clock; do it before fixing the state
    engine::Random::InitState(77);
    std::vector<int> first, second;
    KSRandom::WithSeed(24, [&] {
        for (int i = 0; i < 5; ++i) first.push_back(KSRandom::Range(0, 1000));
    });
    // Drawn after the seeded block. It must equal the first draw made directly from state 77,
    // which shows that the block puts the outer state back.
    const int after = KSRandom::Range(0, 1000);
    engine::Random::InitState(77);
    KSRandom::WithSeed(24, [&] {
        for (int i = 0; i < 5; ++i) second.push_back(KSRandom::Range(0, 1000));
    });
    EXPECT_EQ(first, second);
    EXPECT_EQ(KSRandom::Range(0, 1000), after);

    engine::Random::InitState(77);
    const int untouched = KSRandom::Range(0, 1000);
    EXPECT_EQ(untouched, after);

    engine::Random::InitState(3);
    const auto before = engine::Random::GetState();
    // The state is restored when the action throws as well, and the exception still reaches the
    // caller.
    EXPECT_THROW(KSRandom::WithSeed(1, [] { throw std::runtime_error("x"); }), std::runtime_error);
    EXPECT_EQ(engine::Random::GetState(), before);
    KSRandom::WithSeed(1, nullptr);
    EXPECT_EQ(engine::Random::GetState(), before);
    // An empty function has no result to give, so the value is a zero int.
    EXPECT_EQ(KSRandom::WithSeed<int>(9, std::function<int()>()), 0);
    EXPECT_EQ(KSRandom::WithSeed<int>(9, [] { return KSRandom::Range(0, 100000); }),
              KSRandom::AsSeed<int>(9, [] { return KSRandom::Range(0, 100000); }));
}

TEST(KSRandom, GetRandomPicksAnElementAndRefusesEmpty) {
    const std::vector<std::string> items{"a", "b", "c"};
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(KSRandom::GetRandom(items));
    EXPECT_EQ(seen.size(), 3u);
    const auto before = engine::Random::GetState();
    EXPECT_THROW(KSRandom::GetRandom(std::vector<int>{}), std::out_of_range);
    EXPECT_EQ(engine::Random::GetState(), before);  // nothing drawn
}

// Both ends of the int range must come back unchanged, whatever base within 1000 of zero was
// drawn.
TEST(SInt, EveryValueRoundTripsAndIsHidden) {
    for (std::int32_t v : {INT32_MAX, INT32_MIN, 0, -1, 12345}) {
        SInt s(v);
        EXPECT_EQ(s.Value(), v);
        EXPECT_EQ(static_cast<std::int32_t>(s), v);
        EXPECT_EQ(s.ToString(), std::to_string(v));
        EXPECT_GE(s.RawBase(), -1000);
        EXPECT_LE(s.RawBase(), 1000);
    }
    SInt none;
    EXPECT_EQ(none.Value(), 0);
    int differing = 0;
    for (int i = 0; i < 20; ++i) differing += SInt(500).RawValue() != SInt(500).RawValue() ? 1 : 0;
    // Two objects may draw the same base by chance, so a majority of differing pairs is required,
    // not all 20.
    EXPECT_GT(differing, 10);
    const auto before = engine::Random::GetState();
    // Creating an SInt consumes draws from the shared state, so adding one inside a seeded
    // sequence shifts the numbers that follow.
    SInt advances(3);
    EXPECT_NE(engine::Random::GetState(), before);
}

}  // namespace
