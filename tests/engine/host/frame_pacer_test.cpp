#include "engine/host/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// A loop on a stood-in clock: each frame takes `work` seconds, then waits for its slot
// and presents. Returns the times of the presents.
std::vector<double> PresentTimes(double refreshHz, bool vsync, double work, double seconds, double oversleep = 0) {
    double now = 0;
    FramePacer pacer(refreshHz, vsync, [&] { return now; }, [&](double wait) { now += wait + oversleep; });
    std::vector<double> presents;
    while (now < seconds) {
        now += work;
        pacer.WaitToPresent();
        presents.push_back(now);
    }
    return presents;
}

TEST(FramePacerTest, WithoutVsyncPresentsOneFramePerRefreshNeverMore) {
    const struct {
        const char* name;
        double refreshHz;
        double work;
        double oversleep;
        double interval;
    } cases[] = {
        {"a frame that costs nothing", 60, 0, 0, 1.0 / 60},
        {"a cheap frame", 60, 0.0004, 0, 1.0 / 60},
        {"a sleep that wakes late", 60, 0.002, 0.0003, 1.0 / 60},
        {"a 144 Hz display", 144, 0.001, 0, 1.0 / 144},
        {"an unknown refresh rate", 0, 0.001, 0, 1.0 / 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> presents = PresentTimes(c.refreshHz, false, c.work, 10.0, c.oversleep);
        for (size_t i = 1; i < presents.size(); ++i)
            ASSERT_GE(presents[i] - presents[i - 1], c.interval - 1e-9) << "present " << i;
        // Not slower than the refresh either, beyond what the late wake-ups cost.
        const double expected = 10.0 / (c.interval + c.oversleep);
        EXPECT_NEAR(double(presents.size()), expected, expected * 0.01 + 1);
    }
}

TEST(FramePacerTest, SlowFramesAreNeverHeldBack) {
    // A frame over the interval presents as soon as it is drawn.
    const std::vector<double> presents = PresentTimes(60, false, 0.025, 2.0);
    for (size_t i = 1; i < presents.size(); ++i) EXPECT_NEAR(presents[i] - presents[i - 1], 0.025, 1e-9);
}

TEST(FramePacerTest, AWorkingVsyncIsNotDelayedIntoTheNextRefresh) {
    // The present call waits for each refresh itself: the pacer adds no wait.
    double now = 0;
    int sleeps = 0;
    FramePacer pacer(60, true, [&] { return now; }, [&](double wait) { now += wait, ++sleeps; });
    const double refresh = 1.0 / 60;
    for (int frame = 1; frame <= 600; ++frame) {
        now += 0.003;  // the frame's work
        pacer.WaitToPresent();
        now = refresh * frame;  // presenting returns at the refresh
    }
    EXPECT_EQ(sleeps, 0);
    // A vsync that does not wait is still kept well under twice the refresh rate.
    const std::vector<double> broken = PresentTimes(60, true, 0, 10.0);
    EXPECT_LE(double(broken.size()), 10.0 / (refresh * 0.75) + 2);
}

}  // namespace
}  // namespace engine
