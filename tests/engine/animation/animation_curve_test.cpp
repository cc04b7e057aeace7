#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_curve.h"
#include "engine/core/reflection.h"

using namespace engine;

namespace {

AnimationCurve Peak(KeyInterpolation mode) {
    return AnimationCurve({{0, 0, mode}, {1, 10, mode}, {2, 0, mode}});
}

TEST(AnimationCurveTest, SamplesAtKeysBetweenKeysAndBeyondThem) {
    struct Case {
        KeyInterpolation mode;
        float time;
        float value;
    };
    const Case cases[] = {
        {KeyInterpolation::Linear, -1.0f, 0.0f},  // before the first key: the first value
        {KeyInterpolation::Linear, 0.0f, 0.0f},
        {KeyInterpolation::Linear, 0.25f, 2.5f},
        {KeyInterpolation::Linear, 1.0f, 10.0f},
        {KeyInterpolation::Linear, 1.5f, 5.0f},
        {KeyInterpolation::Linear, 2.0f, 0.0f},
        {KeyInterpolation::Linear, 9.0f, 0.0f},  // after the last key: the last value
        {KeyInterpolation::Step, 0.99f, 0.0f},
        {KeyInterpolation::Step, 1.0f, 10.0f},
        {KeyInterpolation::Step, 1.5f, 10.0f},
        // Smooth: slopes 10, 0 and -10 at the keys (neighbour differences), so the
        // cubic rises faster than the line early on and flattens at the peak.
        {KeyInterpolation::Smooth, 0.5f, 6.25f},
        {KeyInterpolation::Smooth, 1.0f, 10.0f},
        {KeyInterpolation::Smooth, 1.5f, 6.25f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Peak(c.mode).Evaluate(c.time), c.value, 1e-5) << "mode " << int(c.mode) << " at " << c.time;
}

TEST(AnimationCurveTest, KeysAreKeptInTimeOrderHoweverTheyArrive) {
    AnimationCurve curve({{2, 20}, {0, 0}, {1, 10}});
    curve.AddKey(0.5f, 5);
    curve.AddKey(3, 30);
    ASSERT_EQ(curve.Keys().size(), 5u);
    for (size_t i = 1; i < curve.Keys().size(); ++i) EXPECT_LT(curve.Keys()[i - 1].Time, curve.Keys()[i].Time);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.75f), 7.5f);
    EXPECT_FLOAT_EQ(curve.EndTime(), 3.0f);
}

TEST(AnimationCurveTest, DegenerateCurvesReadSafely) {
    EXPECT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
    AnimationCurve single({{1, 7}});
    EXPECT_EQ(single.Evaluate(0), 7);
    EXPECT_EQ(single.Evaluate(5), 7);
    EXPECT_EQ(Peak(KeyInterpolation::Linear).Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    // Two keys at one time: a jump; the later key wins from that time on.
    AnimationCurve jump({{0, 0}, {1, 0}, {1, 5}, {2, 5}});
    EXPECT_FLOAT_EQ(jump.Evaluate(0.999f), 0.0f);
    EXPECT_FLOAT_EQ(jump.Evaluate(1.0f), 5.0f);
}

TEST(AnimationClipTest, LengthIsTheLastKeyOfAnyCurve) {
    AnimationClip clip;
    EXPECT_EQ(clip.Length(), 0.0f);
    clip.AddCurve({"", "Transform", "localPosition.x"}, AnimationCurve({{0, 0}, {1.5f, 1}}));
    clip.AddCurve({"", "Transform", "localPosition.y"}, AnimationCurve({{0, 0}, {4, 1}}));
    clip.AddEvent({9.0f, "Late", {}});  // events do not lengthen a clip
    EXPECT_EQ(clip.Length(), 4.0f);
}

TEST(AnimationClipTest, QuaternionContinuityNegatesKeysOnTheFarSide) {
    // 0, 170 and 190 degrees about z: the third key as stored lies across from the second.
    auto q = [](float degrees) {
        float h = degrees * 3.14159265f / 360.0f;
        return glm::vec4(0, 0, std::sin(h), std::cos(h));
    };
    for (bool aligned : {true, false}) {
        AnimationClip clip;
        glm::vec4 keys[3] = {q(0), q(170), -q(190)};  // a recorder may hand either sign
        const char* names[4] = {"localRotation.x", "localRotation.y", "localRotation.z", "localRotation.w"};
        for (int c = 0; c < 4; ++c) {
            std::vector<Keyframe> frames;
            for (int k = 0; k < 3; ++k) frames.push_back({float(k), keys[k][c]});
            if (!aligned && c == 0) frames.erase(frames.begin() + 1);  // x lacks the middle key
            clip.AddCurve({"arm", "Transform", names[c]}, AnimationCurve(frames));
        }
        clip.AddCurve({"arm", "Transform", "localPosition.x"}, AnimationCurve({{0, -1}, {2, -1}}));
        clip.EnsureQuaternionContinuity();
        glm::vec4 at[3];
        for (int k = 0; k < 3; ++k)
            for (int c = 0; c < 4; ++c) at[k][c] = clip.Curves()[size_t(c)].Curve.Evaluate(float(k));
        EXPECT_GT(glm::dot(at[0], at[1]), 0) << "aligned " << aligned;
        EXPECT_GT(glm::dot(at[1], at[2]), 0) << "aligned " << aligned;
        EXPECT_NEAR(at[2].z, q(190).z, 1e-5);
        EXPECT_EQ(clip.Curves()[4].Curve.Evaluate(1), -1);  // other curves untouched
    }
}

}  // namespace
