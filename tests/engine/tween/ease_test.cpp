#include <gtest/gtest.h>

#include "engine/tween/ease.h"

using namespace engine;

namespace {

std::vector<Ease> AllEases() {
    std::vector<Ease> all;
    for (int i = 0; i <= static_cast<int>(Ease::InOutFlash); ++i) all.push_back(static_cast<Ease>(i));
    return all;
}

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (Ease ease : AllEases()) {
        SCOPED_TRACE(std::string(EaseName(ease)));
        EXPECT_NEAR(EvaluateEase(ease, 0.0f), 0.0f, 1e-5f);
        // Flash and OutFlash blink back to the start after an even number of blinks.
        EaseParams oddBlinks{3.0f, 0.0f};
        EXPECT_NEAR(EvaluateEase(ease, 1.0f, oddBlinks), 1.0f, 1e-5f);
        // Just inside the ends the curves are continuous with them.
        EXPECT_NEAR(EvaluateEase(ease, 1e-4f, oddBlinks), 0.0f, 0.02f);
        EXPECT_NEAR(EvaluateEase(ease, 1.0f - 1e-4f, oddBlinks), 1.0f, 0.02f);
    }
}

TEST(EaseTest, CurvesHaveTheirShape) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    for (Case c : {Case{Ease::Linear, 0.3f, 0.3f}, Case{Ease::InQuad, 0.5f, 0.25f}, Case{Ease::OutQuad, 0.5f, 0.75f},
                   Case{Ease::InOutQuad, 0.25f, 0.125f}, Case{Ease::InCubic, 0.5f, 0.125f},
                   Case{Ease::OutCubic, 0.5f, 0.875f}, Case{Ease::InOutSine, 0.5f, 0.5f},
                   Case{Ease::OutBounce, 1.0f / 2.75f, 1.0f}, Case{Ease::InOutExpo, 0.5f, 0.5f},
                   Case{Ease::InOutCirc, 0.5f, 0.5f}, Case{Ease::InOutBack, 0.5f, 0.5f}}) {
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-4f) << EaseName(c.ease) << " at " << c.t;
    }
    // Back overshoots past the end and dips below the start; elastic rings past the end.
    float outBackPeak = 0.0f, inBackDip = 0.0f, outElasticPeak = 0.0f;
    for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
        outBackPeak = std::max(outBackPeak, EvaluateEase(Ease::OutBack, t));
        inBackDip = std::min(inBackDip, EvaluateEase(Ease::InBack, t));
        outElasticPeak = std::max(outElasticPeak, EvaluateEase(Ease::OutElastic, t));
    }
    EXPECT_NEAR(outBackPeak, 1.1f, 0.01f);
    EXPECT_NEAR(inBackDip, -0.1f, 0.01f);
    EXPECT_GT(outElasticPeak, 1.2f);
}

TEST(EaseTest, FlashBlinksTheGivenNumberOfTimes) {
    EaseParams four{4.0f, 0.0f};
    // Four blinks: up, down, up, down, each a quarter of the time.
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.25f, four), 1.0f, 1e-4f);
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.5f, four), 0.0f, 1e-4f);
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.75f, four), 1.0f, 1e-4f);
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 1.0f, four), 0.0f, 1e-4f);
    // The settling kinds still end at the end.
    EXPECT_NEAR(EvaluateEase(Ease::InFlash, 1.0f, four), 1.0f, 1e-4f);
    EXPECT_NEAR(EvaluateEase(Ease::InOutFlash, 1.0f, four), 1.0f, 1e-4f);
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreRefused) {
    for (Ease ease : AllEases()) EXPECT_EQ(ParseEase(EaseName(ease)), ease);
    EXPECT_FALSE(ParseEase("outback").has_value());
    EXPECT_FALSE(ParseEase("").has_value());
}

}  // namespace
