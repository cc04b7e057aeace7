// The end screen's goal banner: a met goal is paid (the coins counter counts the reward
// in, the banner's counter runs down), the banner grows, flattens and comes back with
// the next goal; after the last goal it stays flat; an unmet goal only shows progress.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text_label.h"
#include "foundation/goals/goal.h"
#include "gameplay/run/end_screen.h"
#include "tests/support/engine_fixture.h"
#include "ui/widgets/dynamic_text.h"

namespace {

using engine::GameObject;

class EndScreenTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Tweens::Reset();
    }
    void TearDown() override {
        engine::Tweens::Reset();
        EngineTest::TearDown();
    }
    /// A fresh screen with its banner, on a fresh engine.
    void Build() {
        ResetEngine();
        engine::Tweens::Reset();
        GameObject* object = GameObject::Create("EndScreen");
        object->SetActive(false);
        banner = GameObject::Create("Goal", object);
        text = GameObject::Create("Text", banner)->AddComponent<engine::TextLabel>();
        text->Tint = {0.1f, 0.1f, 0.2f, 1.0f};
        reward = GameObject::Create("Reward", banner)->AddComponent<DynamicText>();
        screen = object->AddComponent<EndScreen>();
        screen->_goalPanel = banner;
        screen->_goalText = text;
        screen->_goalRewardText = reward;
    }
    /// Steps `seconds` of game time at 60 frames a second.
    static void Wait(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }

    GameObject* banner = nullptr;
    engine::TextLabel* text = nullptr;
    DynamicText* reward = nullptr;
    EndScreen* screen = nullptr;
};

TEST_F(EndScreenTest, MetGoalIsPaidAndTheBannerTurnsOverOrStaysFlatAfterTheLast) {
    const Goal run(120, GoalType::Air, 2, true);
    const Goal next(135, GoalType::Flips, 3, false);
    struct Case {
        const char* name;
        bool completed;
        std::optional<Goal> next;
        float widthAfter;  // the banner's x scale once everything has run
        int rewardAfter;   // the banner's counter at the end
    } cases[] = {
        {"met, a next goal", true, next, 1.25f, 135},
        {"met, the last goal", true, std::nullopt, 0.0f, 0},
        {"not met", false, next, 1.0f, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        int paid = 0;
        RunSummary summary;
        summary.RunGoal = run;
        summary.GoalProgress = c.completed ? 2.0f : 1.0f;
        summary.GoalCompleted = c.completed;
        summary.NextGoal = c.next;
        summary.ShowReward = [&] { ++paid; };
        screen->Show(summary);
        const std::string shown = text->Text;
        EXPECT_EQ(shown, run.Description().value_or("") + "\n" + run.GetAmountDescription(summary.GoalProgress));
        EXPECT_EQ(reward->Value(), 120);

        Wait(0.7);
        EXPECT_EQ(paid, 0) << "the banner lands before it pays";
        Wait(0.6);  // 1.3 s: the reward is counted in while the banner has grown
        EXPECT_EQ(paid, c.completed ? 1 : 0);
        EXPECT_EQ(reward->Value(), c.completed ? 0 : 120);
        EXPECT_NEAR(banner->GetTransform().LocalScale().x, c.completed ? 1.25f : 1.0f, 0.02f);
        if (c.completed) {
            EXPECT_NEAR(text->Tint.g, 0.8f, 0.05f) << "the met goal turns green";
        }

        // It flattens to a sliver (flat after the last goal) at 2.6 s, and grows back at
        // once when there is a next goal.
        float narrowest = 10.0f;
        for (int frame = 0; frame < 60 * 2; ++frame) {
            Step(1);
            const glm::vec3 scale = banner->GetTransform().LocalScale();
            narrowest = std::min(narrowest, scale.x);
            if (c.completed) {
                EXPECT_NEAR(scale.y, 1.25f, 0.01f) << "flattened across only";
            }
        }
        EXPECT_NEAR(narrowest, c.completed ? (c.next ? 0.001f : 0.0f) : 1.0f, 1e-4f);

        Wait(1.0);
        EXPECT_NEAR(banner->GetTransform().LocalScale().x, c.widthAfter, 1e-4f);
        EXPECT_EQ(reward->Value(), c.rewardAfter);
        EXPECT_EQ(paid, c.completed ? 1 : 0) << "paid once";
        if (c.completed && c.next) {
            EXPECT_EQ(text->Text, next.Description().value_or("")) << "the next goal, without a progress line";
            EXPECT_FLOAT_EQ(text->Tint.g, 0.1f) << "its own colour again";
        } else {
            EXPECT_EQ(text->Text, shown);
        }
    }
}

}  // namespace
