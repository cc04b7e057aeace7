/*
 * Builds the tween demo and samples its window's scale at chosen moments to see it appear, hide
 * and appear again, with game time stopped throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/assets.h"
#include "tests/ui/tween/tl_fixture.h"
#include "ui/tween/tween_demo.h"

namespace {

class TweenDemoTest : public tltest::TLTest {};

TEST_F(TweenDemoTest, TheDemoShowsAndHidesItsWindowOverAndOver) {
    const char* fromEnvironment = std::getenv("FLING_ASSETS");
    engine::Assets::SetRoot(fromEnvironment ? fromEnvironment : std::string(FLING_SOURCE_DIR) + "/assets");
    engine::GameObject* root = engine::GameObject::Create("root");
    BuildTweenDemo(root);
    engine::Transform* window = root->GetTransform().Find("TweenDemo/window");
    ASSERT_NE(window, nullptr);
    // With game time at zero, a tween that followed it would stand still and the checks below
    // would fail.
    engine::Time::SetTimeScale(0.0f);  // it runs on real time

    Run(0.1);
    EXPECT_LT(window->LocalScale().x, 1.0f);  // popping up
    Run(1.0);
    EXPECT_FLOAT_EQ(window->LocalScale().x, 1.0f);
    Run(3.3);  // hidden by now: the hide put the scale back when it completed
    EXPECT_FLOAT_EQ(window->LocalScale().x, 1.0f);
    float smallest = 1.0f;  // and shown again
    // Samples one more second, from 4.4 s to 5.4 s, and keeps the minimum, so the exact frame of
    // the next show does not matter.
    for (int frame = 0; frame < 20; ++frame) {
        Step(1, 0.05);
        smallest = std::min(smallest, window->LocalScale().x);
    }
    EXPECT_LT(smallest, 0.95f);
    // Relies on the order of the levels: whatever ranks at Error or above fails.
    for (auto& [level, text] : logs) EXPECT_LT(level, engine::LogLevel::Error) << text;
}

}  // namespace
