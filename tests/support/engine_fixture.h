#pragma once
// A clean engine for each test: empty world, time at zero, no routines or hooks.
// Frames are stepped by hand with a chosen real delta (a manual clock, which is also
// the real-time clock since start-up).

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/core/loop.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace enginetest {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEngine(); }
    void TearDown() override { ResetEngine(); }

    static void ResetEngine() {
        engine::World::Get().Reset();
        engine::RoutineScheduler::Get().Reset();
        engine::SceneManager::Reset();
        engine::Time::Driver::Reset();
        // The frames stepped by hand are the real time that passes.
        engine::Time::Driver::SetStartupClock([] { return engine::Time::RealTime(); });
    }

    /// Runs `frames` frames of `realDelta` seconds each.
    static void Step(int frames = 1, double realDelta = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) engine::Loop::RunFrame(realDelta);
    }
};

}  // namespace enginetest
