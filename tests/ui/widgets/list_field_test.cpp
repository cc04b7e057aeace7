/*
 * These tests drive a stepper field that keeps an integer within bounds, shows it in a label and
 * enables or disables its previous and next buttons. Values arrive by assignment, by Next and
 * Prev, by button presses or by a bound moving past the current one. After each kind of change the
 * tests compare the value, the label and the buttons, and often the list of raised events. Because
 * setting up a field raises events too, the log is cleared just before the action under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "tests/support/engine_fixture.h"
#include "ui/widgets/list_field.h"

namespace {

class ListFieldTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* object = engine::GameObject::Create("Field");
        _prev = engine::GameObject::Create("Prev", object)->AddComponent<engine::Button>();
        _next = engine::GameObject::Create("Next", object)->AddComponent<engine::Button>();
        _label = engine::GameObject::Create("Value", object)->AddComponent<engine::TextLabel>();
        _field = object->AddComponent<ListField>();
        _field->SetButtons(_prev, _next);
        _field->SetValueText(_label);
        _subscription = _field->ValueChanged.Add([this](int value) { _events.push_back(value); });
    }

    engine::Button* _prev = nullptr;
    engine::Button* _next = nullptr;
    engine::TextLabel* _label = nullptr;
    ListField* _field = nullptr;
    std::vector<int> _events;
    engine::Subscription _subscription;
};

// One step on a field in its default range 1..10 (or a changed one), and what it shows.
struct StepCase {
    const char* name;
    int min, max;
    bool loop;
    int start;       // assigned first
    int step;        // +1 Next, -1 Prev, 0 none
    int value;       // the value after it
    bool prevOn, nextOn;
};

TEST_F(ListFieldTest, AssignmentsAndStepsFollowTheTable) {
    // In the plain ranges the previous button is off at the lower bound and the next button at the
    // upper one, while looping keeps both on. With reversed bounds the lower one wins: for 8 and
    // 2, a start of 5 becomes 8 and Next leaves it at 8.
    const StepCase cases[] = {
        {"below the range", 1, 10, false, 0, 0, 1, false, true},
        {"above the range", 1, 10, false, 11, 0, 10, true, false},
        {"next at the top stays", 1, 10, false, 10, +1, 10, true, false},
        {"next at the top wraps", 1, 10, true, 10, +1, 1, true, true},
        {"prev at the bottom stays", 1, 10, false, 1, -1, 1, false, true},
        {"prev at the bottom wraps", 1, 10, true, 1, -1, 10, true, true},
        {"inside", 1, 10, false, 4, +1, 5, true, true},
        {"one-value range", 3, 3, false, 3, +1, 3, false, false},
        {"one-value range looping", 3, 3, true, 3, -1, 3, true, true},
        {"bounds reversed hold the lower", 8, 2, false, 5, +1, 8, false, true},
        {"bounds reversed looping", 8, 2, true, 5, -1, 8, true, true},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The field is shared by all rows, so these setters start from the previous row's bounds
        // and may move its old value on the way. SetValue then fixes the start, and the clear
        // drops whatever was raised so far.
        _field->SetMinValue(c.min);
        _field->SetMaxValue(c.max);
        _field->SetIsLoop(c.loop);
        _field->SetValue(c.start);
        _events.clear();
        if (c.step > 0) _field->Next();
        if (c.step < 0) _field->Prev();
        // Rows without a step assign the start again, so that the emptied log receives the single
        // event expected below.
        if (c.step == 0) _field->SetValue(c.start);
        EXPECT_EQ(_field->Value(), c.value);
        EXPECT_EQ(_events, std::vector<int>{c.value});  // raised also when nothing moved
        EXPECT_EQ(_prev->Interactable, c.prevOn);
        EXPECT_EQ(_next->Interactable, c.nextOn);
        EXPECT_EQ(_label->Text, std::to_string(c.value));
    }
}

TEST_F(ListFieldTest, ClickingTheButtonsSteps) {
    _field->SetValue(2);
    _next->Press();
    EXPECT_EQ(_field->Value(), 3);
    _prev->Press();
    // The second press takes the value from 2 to 1, the default lower bound, which switches the
    // previous button off.
    _prev->Press();
    EXPECT_EQ(_field->Value(), 1);
    EXPECT_FALSE(_prev->Interactable);
}

TEST_F(ListFieldTest, OwnTextsThenNumbersThroughTheProcessor) {
    // With the default lower bound of 1, value 1 takes the first text and 2 the second; 3 has no
    // text and falls back to its number. TextValue() returns the text unprocessed, and the
    // processor's result appears in the label.
    _field->SetTextValues({"a", "b"});
    _field->TextValueProcessor = [](const std::string& text) {
        std::string upper = text;
        // std::toupper is undefined for negative values other than EOF, and plain char may be
        // signed, so the parameter is unsigned char.
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return std::toupper(ch); });
        return "<" + upper + ">";
    };
    const std::pair<int, const char*> cases[] = {{1, "a"}, {2, "b"}, {3, "3"}};
    for (auto [value, text] : cases) {
        _field->SetValue(value);
        EXPECT_EQ(_field->TextValue(), text);
    }
    _field->SetValue(2);
    EXPECT_EQ(_label->Text, "<B>");
}

TEST_F(ListFieldTest, ColourRampBlendsAndSurvivesOneValueAndReversedRanges) {
    _field->SetIsUseColors(true);
    _field->SetMinColor(engine::Color::Black());
    _field->SetMaxColor(engine::Color::White());
    // The range is now 1..3, so value 2 lies (2 - 1) / (3 - 1) = 0.5 of the way from black to
    // white, and value 3 at the full 1.0.
    _field->SetMaxValue(3);
    _field->SetValue(2);
    EXPECT_FLOAT_EQ(_label->Tint.r, 0.5f);
    _field->SetValue(3);
    EXPECT_FLOAT_EQ(_label->Tint.r, 1.0f);
    // No ramp length: the start colour, never a division by zero.
    _field->SetMinValue(3);
    _field->SetValue(3);
    EXPECT_FLOAT_EQ(_label->Tint.r, 0.0f);
    EXPECT_FALSE(std::isnan(_label->Tint.g));
    // The bounds are now 5 and 3. The value follows the lower one to 5 without an assignment, and
    // the tint stays at the start colour although the ramp length is negative.
    _field->SetMinValue(5);  // above the upper bound
    EXPECT_EQ(_field->Value(), 5);
    EXPECT_FLOAT_EQ(_label->Tint.r, 0.0f);
}

TEST_F(ListFieldTest, MovingABoundMovesTheValueOnlyWhenItFallsOutside) {
    _field->SetValue(7);
    _events.clear();
    // Lowering the bound under 7 pulls the value to 5 and raises one event, as an assignment
    // would.
    _field->SetMaxValue(5);
    EXPECT_EQ(_field->Value(), 5);
    EXPECT_EQ(_events, std::vector<int>{5});
    EXPECT_FALSE(_next->Interactable);
    _events.clear();
    // Widening the range leaves 5 alone and raises nothing, yet the next button has to be
    // refreshed, since 5 is no longer the top.
    _field->SetMaxValue(9);
    EXPECT_EQ(_field->Value(), 5);
    EXPECT_TRUE(_events.empty());
    EXPECT_TRUE(_next->Interactable);
    EXPECT_EQ(_label->Text, "5");
}

}  // namespace
