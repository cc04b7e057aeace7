/*
 * Widget tests for a number that counts up to its value inside a text label, and for a badge that
 * appears with a positive count. Each counter test sets a value, steps simulated frames and reads
 * three things: the number on show, the label text with its "$" and " coins" affixes, and the
 * object's scale. The count runs on real time and the swell on game time, so one paused test can
 * tell them apart. Tweens are state shared by the whole process, so they are reset around every
 * counter test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text_label.h"
#include "tests/support/engine_fixture.h"
#include "ui/widgets/dynamic_text.h"
#include "ui/widgets/indicator.h"

namespace {

class DynamicTextTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Tweens::Reset();
        engine::GameObject* object = engine::GameObject::Create("Coins");
        _label = object->AddComponent<engine::TextLabel>();
        _number = object->AddComponent<DynamicText>();
        _number->SetPrefix("$");
        _number->SetPostfix(" coins");
    }
    void TearDown() override {
        engine::Tweens::Reset();
        EngineTest::TearDown();
    }
    float ScaleX() const { return _number->GetTransform().LocalScale().x; }

    engine::TextLabel* _label = nullptr;
    DynamicText* _number = nullptr;
};

TEST_F(DynamicTextTest, CountsToTheTargetInRealTimeWhilePaused) {
    engine::Time::SetTimeScale(0.0f);
    _number->SetValue(100);
    // Value() gives the target at once, while CurrentValue() lags behind it until the count ends.
    EXPECT_EQ(_number->Value(), 100);
    // Thirty frames are 0.5 s, partway through the count; the 32 that follow bring the total to
    // about 1.03 s, past its end.
    Step(30, 1.0 / 60.0);
    EXPECT_GT(_number->CurrentValue(), 0);
    EXPECT_LT(_number->CurrentValue(), 100);
    Step(32, 1.0 / 60.0);
    EXPECT_EQ(_number->CurrentValue(), 100);
    EXPECT_EQ(_label->Text, "$100 coins");
    // The swell runs on game time, so at time scale 0 it has not moved.
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
}

TEST_F(DynamicTextTest, SwellGrowsThenReturnsToTheOriginScale) {
    _number->SetValue(5);
    // Half a second is the top of the swell, near 1.25 times the origin scale.
    Step(30, 1.0 / 60.0);
    EXPECT_NEAR(ScaleX(), 1.25f, 0.02f);
    Step(32, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
}

TEST_F(DynamicTextTest, SecondValueJumpsToTheFirstTargetThenCountsOn) {
    _number->SetValue(50);
    // After 0.1 s the count is still on its way to 50, so reading 50 below proves that the second
    // SetValue finished the first count instead of restarting from a partial number.
    Step(6, 1.0 / 60.0);
    _number->SetValue(80);
    EXPECT_EQ(_number->CurrentValue(), 50);
    EXPECT_EQ(_label->Text, "$50 coins");
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);  // the old swell completed back at its start
    Step(62, 1.0 / 60.0);
    EXPECT_EQ(_number->CurrentValue(), 80);
}

TEST_F(DynamicTextTest, ClearShowsAtOnceWithoutSwell) {
    _number->Clear(5);
    EXPECT_EQ(_label->Text, "$5 coins");
    EXPECT_EQ(_number->CurrentValue(), 5);
    EXPECT_FALSE(engine::Tweens::IsTweening(&_number->Owner()));
}

using IndicatorTest = enginetest::EngineTest;

TEST_F(IndicatorTest, BadgeShowsOnlyAPositiveCount) {
    struct Case {
        int value;
        bool active;
    };
    engine::GameObject* badge = engine::GameObject::Create("Badge");
    auto* label = engine::GameObject::Create("Count", badge)->AddComponent<engine::TextLabel>();
    auto* indicator = badge->AddComponent<Indicator>();
    // One badge serves all rows, so 7 after -1 also checks that a hidden badge comes back. The
    // label is written even while the badge is hidden.
    for (Case c : {Case{3, true}, Case{0, false}, Case{-1, false}, Case{7, true}}) {
        indicator->SetValue(c.value);
        EXPECT_EQ(badge->ActiveSelf(), c.active) << c.value;
        EXPECT_EQ(label->Text, std::to_string(c.value));
    }
}

}  // namespace
