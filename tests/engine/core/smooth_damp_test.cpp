// Critically damped smoothing: finite whatever the step, never past the goal, and
// angles the short way round.

#include "engine/core/smooth_damp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::SmoothDamp;

TEST(SmoothDampTest, PausedStepKeepsValuesFinite) {
    // Pairs three steps that must do nothing (zero, negative, infinite) and three unusable
    // smoothing times (zero, negative, NaN) with an ordinary partner value.
    struct Case {
        float delta, smoothTime;
    } cases[] = {{0.0f, 1.0f}, {-0.02f, 1.0f}, {std::numeric_limits<float>::infinity(), 1.0f}, {0.02f, 0.0f},
                 {0.02f, -1.0f}, {0.02f, std::numeric_limits<float>::quiet_NaN()}};
    for (const auto& c : cases) {
        float velocity = 2.0f;
        const float out = SmoothDamp(1.0f, 5.0f, velocity, c.smoothTime, c.delta);
        EXPECT_TRUE(std::isfinite(out)) << c.delta << " " << c.smoothTime;
        EXPECT_TRUE(std::isfinite(velocity));
        // Written as !(delta > 0) so that a NaN delta would count as a paused step too. Such a
        // step must return the current value and leave the velocity alone, so motion later resumes
        // unchanged.
        if (!(c.delta > 0) || !std::isfinite(c.delta)) {
            EXPECT_EQ(out, 1.0f);
            EXPECT_EQ(velocity, 2.0f);
        } else {
            EXPECT_LE(out, 5.0f) << "never past the goal";
        }
    }
    float velocity = 0;
    float value = 0;
    // 300 frames are 5 s, five smoothing times; the velocity has to carry over from call to call.
    for (int i = 0; i < 300; ++i) value = SmoothDamp(value, 10.0f, velocity, 1.0f, 1.0f / 60);
    EXPECT_NEAR(value, 10.0f, 0.2f) << "settles within a few smoothing times";
}

TEST(SmoothDampTest, AnglesTurnTheShortWayRound) {
    // Differences wrap into -180 up to but not including 180: 0 to 180 gives -180, and 720 to 30
    // gives -690 + 720 = 30.
    const struct {
        float from, to, delta;
    } cases[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, -180}, {-170, 170, -20}, {720, 30, 30}, {0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(engine::DeltaAngle(c.from, c.to), c.delta) << c.from << " to " << c.to;
        float velocity = 0;
        float angle = c.from;
        for (int i = 0; i < 600; ++i) angle = engine::SmoothDampAngle(angle, c.to, velocity, 0.3f, 1.0f / 60);
        // The result is not wrapped back into one turn: 350 to 10 ends near 370, and 720 to 30
        // near 750.
        EXPECT_NEAR(angle, c.from + c.delta, 0.01f) << c.from << " to " << c.to;
    }
}

TEST(SmoothDampTest, PositionsSettleOnEveryAxis) {
    glm::vec3 velocity(0);
    glm::vec3 at(0, 10, -4);
    const glm::vec3 goal(3, -2, 5);
    for (int i = 0; i < 300; ++i) at = SmoothDamp(at, goal, velocity, 0.5f, 1.0f / 60);
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(at[axis], goal[axis], 0.01f) << axis;
}

}  // namespace
