/*
 * Simulated strokes over a 600 by 600 area check when a swipe is reported and in which direction.
 * A stroke is a press, a number of idle frames and a release elsewhere, so its end points and
 * duration are all the detector has to judge. The fixture's own subscription collects the reported
 * directions, and Stroke hands back those of the latest stroke.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/ui/ui_fixture.h"
#include "ui/widgets/swipe_detector.h"

namespace {

class SwipeDetectorTest : public enginetest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        _detector = Element("Area", {0, 0}, {600, 600})->AddComponent<SwipeDetector>();
        _subscription = _detector->Swiped.Add([this](SwipeDirection d) { _swipes.push_back(d); });
        Frame();
    }
    // A stroke from `from` to `to` (centre-relative, y up) with `frames` frames between.
    std::vector<SwipeDirection> Stroke(glm::vec2 from, glm::vec2 to, int frames = 10) {
        // Cleared first, so that the result never includes directions from an earlier stroke.
        _swipes.clear();
        Press(from);
        for (int i = 0; i < frames; ++i) Frame();
        Release(to);
        return _swipes;
    }

    SwipeDetector* _detector = nullptr;
    std::vector<SwipeDirection> _swipes;
    engine::Subscription _subscription;
};

using Swipes = std::vector<SwipeDirection>;

TEST_F(SwipeDetectorTest, DirectionAndThresholdsFollowTheTable) {
    struct Case {
        const char* name;
        glm::vec2 to;
        Swipes expected;
    };
    // A stroke needs at least 100 units on one axis: {99, 99} reports nothing although its
    // diagonal is about 140, while {100, 0} is enough. The longer axis decides the direction. The
    // area reaches 300 from its centre, so a release at 400 is outside and does not count.
    const Case cases[] = {
        {"right", {150, 20}, {SwipeDirection::Right}},
        {"left", {-150, 20}, {SwipeDirection::Left}},
        {"up", {20, 150}, {SwipeDirection::Up}},
        {"down", {20, -150}, {SwipeDirection::Down}},
        {"tie goes vertical", {150, 150}, {SwipeDirection::Up}},
        {"99 on both axes", {99, 99}, {}},
        {"100 on one axis", {100, 0}, {SwipeDirection::Right}},
        {"ends outside", {400, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Stroke({0, 0}, c.to), c.expected);
    }
}

TEST_F(SwipeDetectorTest, StrokeLongerThanTheSwipeTimeCountsNothing) {
    EXPECT_EQ(Stroke({0, 0}, {200, 0}, 70), Swipes{});  // about 1.2 s
    EXPECT_EQ(Stroke({0, 0}, {200, 0}, 58), Swipes{SwipeDirection::Right});  // just under 1 s
}

TEST_F(SwipeDetectorTest, HandlersMayChangeTheHandlersDuringASwipe) {
    engine::Subscription added;
    int later = 0;
    // During the first stroke this handler adds another and removes itself. The new one must wait,
    // so later stays 0; on the second stroke it runs once, and since the adder is gone no further
    // handler joins.
    engine::Subscription self = _detector->Swiped.Add([&](SwipeDirection) {
        added = _detector->Swiped.Add([&](SwipeDirection) { ++later; });
        self.Remove();
    });
    Stroke({0, 0}, {200, 0});
    EXPECT_EQ(later, 0);
    Stroke({0, 0}, {200, 0});
    EXPECT_EQ(later, 1);
    // The fixture's own handler has to survive these changes and report the second stroke exactly
    // once.
    EXPECT_EQ(_swipes.size(), 1u);
}

}  // namespace
