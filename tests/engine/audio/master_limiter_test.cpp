// The master limiter on its own: the soft knee's curve, the ceiling that no sample
// reaches, the quick duck and the recovery after a loud moment.

#include "engine/audio/master_limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::MasterLimiter;

TEST(MasterLimiterTest, CurveBendsSmoothlyAboveTheKneeAndNeverReachesTheCeiling) {
    EXPECT_EQ(MasterLimiter::Curve(0.3f), 0.3f);
    EXPECT_EQ(MasterLimiter::Curve(MasterLimiter::Knee), MasterLimiter::Knee);
    // Just past the knee the slope is still about 1: no corner to hear.
    const float d = 1e-3f;
    EXPECT_NEAR((MasterLimiter::Curve(MasterLimiter::Knee + d) - MasterLimiter::Knee) / d, 1.0f, 0.01f);
    float previous = MasterLimiter::Knee;
    for (float level : {0.6f, 0.8f, 1.0f, 2.0f, 10.0f, 1000.0f}) {
        const float out = MasterLimiter::Curve(level);
        // Louder in is louder out until the curve flattens out in float precision.
        if (level <= 2.0f) {
            EXPECT_GT(out, previous) << level;
        } else {
            EXPECT_GE(out, previous) << level;
        }
        EXPECT_LT(out, MasterLimiter::Ceiling) << level;
        previous = out;
    }
    EXPECT_LT(MasterLimiter::Curve(1e30f), 1.0f);
}

TEST(MasterLimiterTest, NoSampleReachesTheCeilingWhateverComesIn) {
    struct Case {
        const char* what;
        float level;
    } cases[] = {{"just over the knee", 0.6f}, {"full scale", 1.0f}, {"eight voices summed", 8.0f}, {"runaway", 1e6f}};
    for (const Case& c : cases) {
        MasterLimiter limiter(44100);
        std::vector<float> x(2 * 4410);
        for (size_t i = 0; i < x.size(); ++i) x[i] = c.level * float(std::sin(0.05 * double(i))) * (i % 2 ? 1.0f : -0.5f);
        limiter.Process(x, 2);
        float peak = 0.0f;
        for (float v : x) peak = std::max(peak, std::fabs(v));
        EXPECT_LT(peak, MasterLimiter::Ceiling) << c.what;
    }
}

TEST(MasterLimiterTest, BadSamplesComeOutSilent) {
    MasterLimiter limiter(44100);
    std::vector<float> x = {0.25f, std::nanf(""), INFINITY, -INFINITY, 0.25f, 0.25f};
    limiter.Process(x, 2);
    EXPECT_EQ(x, (std::vector<float>{0.25f, 0.0f, 0.0f, 0.0f, 0.25f, 0.25f}));
}

TEST(MasterLimiterTest, ALoudMomentDucksTheMixBrieflyThenItRecovers) {
    MasterLimiter limiter(44100);
    std::vector<float> burst(44100 / 10, 4.0f);  // a tenth of a second far too loud
    limiter.Process(burst, 1);
    std::vector<float> quiet(44100, 0.4f);  // then a steady level below the knee
    limiter.Process(quiet, 1);
    EXPECT_LT(quiet.front(), 0.4f) << "right after the burst the gain is still down";
    EXPECT_LT(quiet[44100 / 100], quiet[44100 / 10]) << "and comes back over time";
    EXPECT_FLOAT_EQ(quiet.back(), 0.4f) << "a second later the quiet level passes untouched";
}

}  // namespace
