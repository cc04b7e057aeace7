/*
 * Pins the random generator to exact numbers, so that a change in seeding, stepping or mapping
 * words to ranges is noticed. The generator is one shared state, so each check first sets it by
 * seed or by a saved state and then draws in a fixed order. Further tests cover replay, empty
 * ranges and the exact ends of float ranges.
 */
#include "engine/base/random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

namespace engine {
namespace {

// Frozen: the goal ladder's order is drawn from these sequences. If this test
// fails, the generator changed, not the golden list.
TEST(RandomTest, SeedTwentyFourGivesTheFrozenSequence) {
    Random::InitState(24);
    EXPECT_EQ(Random::GetState(), (Random::State{24u, 548725113u, 3931485630u, 1917149687u}));

    const std::array<std::uint32_t, 8> words = {1917169511u, 4118624127u, 2999096363u, 3956347229u,
                                                3031475671u, 2825566961u, 246349851u,  1838654314u};
    // These raw words are the basis of the lists below. Each list reseeds first, so its nth result
    // comes from the nth word here.
    for (std::uint32_t word : words) EXPECT_EQ(Random::Next(), word);

    Random::InitState(24);
    // An integer draw is min plus the word modulo the span: 1917169511 % 100 is 11, and 4118624127
    // % 100 is 27.
    const std::array<int, 10> percents = {11, 27, 63, 29, 71, 61, 51, 14, 26, 46};
    for (int expected : percents) EXPECT_EQ(Random::Range(0, 100), expected);

    Random::InitState(24);
    // The upper end is exclusive, so the span is 2001: 1917169511 % 2001 is 1406, and -1000 + 1406
    // gives 406.
    const std::array<int, 5> bases = {406, 845, 565, -956, -309};
    for (int expected : bases) EXPECT_EQ(Random::Range(-1000, 1001), expected);

    Random::InitState(24);
    // A float uses the top 23 bits divided by 8388607: 1917169511 >> 9 is 3744471, which gives
    // about 0.446376.
    const std::array<float, 5> values = {0.4463757872581482f, 0.9589419364929199f, 0.6982815861701965f,
                                         0.9211589097976685f, 0.7058203816413879f};
    for (float expected : values) EXPECT_EQ(Random::Value(), expected);

    Random::InitState(24);
    // The same fraction is scaled into the range: 0.35 + 0.446376 * 0.35 is about 0.506231.
    const std::array<float, 5> slides = {0.5062314867973328f, 0.685629665851593f, 0.594398558139801f,
                                         0.6724056005477905f, 0.597037136554718f};
    for (float expected : slides) EXPECT_EQ(Random::Range(0.35f, 0.7f), expected);
}

TEST(RandomTest, NegativeSeedWrapsToUnsigned) {
    Random::InitState(-5);
    // The first state word is the seed modulo 2^32, so -5 becomes 4294967296 - 5 = 4294967291.
    EXPECT_EQ(Random::GetState(), (Random::State{4294967291u, 3822735624u, 1370964009u, 1539391790u}));
}

TEST(RandomTest, StateWrittenBackReplaysTheSequence) {
    Random::InitState(7);
    Random::Next();
    // The state is taken after one draw, so the replay has to resume mid-sequence; restarting from
    // the seed would not match.
    Random::State kept = Random::GetState();
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 5; ++i) first.push_back(Random::Next());

    Random::InitState(999);  // draws under another seed in between
    Random::Next();

    Random::SetState(kept);
    for (std::uint32_t word : first) EXPECT_EQ(Random::Next(), word);
}

TEST(RandomTest, EmptyIntegerRangeGivesMinAndDrawsNothing) {
    // Equal and reversed bounds both count as empty. The unchanged state matters because an extra
    // draw would shift the results that follow.
    const std::array<std::pair<int, int>, 3> ranges = {{{5, 5}, {5, -3}, {INT_MIN, INT_MIN}}};
    for (auto [min, max] : ranges) {
        Random::InitState(1);
        Random::State before = Random::GetState();
        EXPECT_EQ(Random::Range(min, max), min);
        EXPECT_EQ(Random::GetState(), before);
    }
}

TEST(RandomTest, RangesStayInsideTheirBounds) {
    Random::InitState(3);
    for (int i = 0; i < 2000; ++i) {
        int small = Random::Range(-2, 3);
        EXPECT_GE(small, -2);
        EXPECT_LT(small, 3);
        // The span is 4294967295, which fits an unsigned 32-bit value but not a signed int, so max
        // - min in int arithmetic would overflow.
        int wide = Random::Range(INT_MIN, INT_MAX);  // span near 2^32: no overflow
        EXPECT_LT(wide, INT_MAX);
        float value = Random::Value();
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
        float ranged = Random::Range(-1.5f, 2.5f);
        EXPECT_GE(ranged, -1.5f);
        // Float ranges include their upper end, unlike the integer ranges above, hence LE here and
        // LT there.
        EXPECT_LE(ranged, 2.5f);
    }
}

TEST(RandomTest, FloatRangeReachesBothEndsExactly) {
    // Words whose top 23 bits are all zero and all one: k = 0 and k = 8388607.
    Random::SetState({0, 0, 0, 0});
    EXPECT_EQ(Random::Value(), 0.0f);
    // An all-zero state steps to zero again, so the second draw needs no new state. The non-zero
    // state below does change and is set before each draw.
    EXPECT_EQ(Random::Range(0.35f, 0.7f), 0.35f);

    // From (0, 0, 0, w) the step returns w ^ (w >> 19), which is all ones for this w.
    const std::uint32_t w = 0xFFFFE000u;
    Random::SetState({0, 0, 0, w});
    EXPECT_EQ(Random::Value(), 1.0f);
    Random::SetState({0, 0, 0, w});
    EXPECT_EQ(Random::Range(0.35f, 0.7f), 0.7f);
}

}  // namespace
}  // namespace engine
