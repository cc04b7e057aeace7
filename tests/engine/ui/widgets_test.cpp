/*
 * Runs toggles, sliders, input fields and scroll views inside a headless host and checks both
 * their state and the events they raise. A test injects pointer, text, key or wheel input and then
 * steps the host, which is when the widgets react to it. Handlers append what they receive to
 * vectors, so a missing or doubled event shows up as a wrong sequence. Positions are measured from
 * the centre of the canvas with y up, so expected values follow directly from the element sizes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

using enginetest::UiTest;

TEST_F(UiTest, TogglesRaiseTheirEventOnlyOnARealChange) {
    GameObject* object = Element("toggle", {0, 0}, {80, 80});
    auto* toggle = object->AddComponent<Toggle>();
    GameObject* mark = Element("mark", {0, 0}, {40, 40}, object);
    toggle->Checkmark = mark->GetComponent<UiImage>();
    std::vector<bool> changes;
    // The handler writes to the vector by reference, so the subscription is declared after it and
    // is destroyed first.
    Subscription listening = toggle->OnValueChanged.Add([&](bool on) { changes.push_back(on); });
    Frame();
    // A toggle starts off, so its mark must be hidden after one frame. The later SetIsOn calls are
    // checked without a frame between, so there the mark has to follow at once.
    EXPECT_FALSE(mark->GetComponent<UiImage>()->Enabled());

    toggle->SetIsOn(false);  // already off
    EXPECT_TRUE(changes.empty());
    Tap({0, 0});
    Tap({0, 0});
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(mark->GetComponent<UiImage>()->Enabled());
    toggle->SetIsOn(false, false);  // quietly
    EXPECT_EQ(changes.size(), 3u);
    EXPECT_FALSE(mark->GetComponent<UiImage>()->Enabled());

    // The toggle is off and three events are recorded, so a tap that got through would show up in
    // both checks below.
    toggle->Interactable = false;
    Tap({0, 0});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(UiTest, SlidersFollowThePointerWithinTheirRange) {
    GameObject* object = Element("slider", {0, 0}, {400, 40});
    GameObject* area = Element("fill area", {0, 0}, {0, 0}, object);
    // Anchors at opposite corners with a zero size make the area cover the whole slider, so the
    // fill's anchors can be read as fractions of the slider's width.
    area->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    GameObject* fill = Element("fill", {0, 0}, {0, 0}, area);
    auto* slider = object->AddComponent<Slider>();
    slider->FillRect = fill->GetComponent<RectTransform>();
    slider->MinValue = 10;
    slider->MaxValue = 20;
    std::vector<float> values;
    Subscription listening = slider->OnValueChanged.Add([&](float v) { values.push_back(v); });

    // The slider spans -200 to 200, so -100 gives (200 - 100) / 400 = 0.25 and a value of 10 +
    // 0.25 * 10 = 12.5. The move to -50 gives 0.375 and 13.75.
    Press({-100, 0});  // a quarter along
    EXPECT_NEAR(slider->Value(), 12.5f, 1e-4f);
    EXPECT_NEAR(fill->GetComponent<RectTransform>()->AnchorMax().x, 0.25f, 1e-5f);
    Move({-50, 0});
    Move({400, 0});  // dragged past the end
    Release({400, 0});
    EXPECT_FLOAT_EQ(slider->Value(), 20);
    // One event each for the press, the move to -50 and the move past the end; the release at the
    // same point changes nothing and adds none.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NEAR(values[1], 13.75f, 1e-4f);

    slider->WholeNumbers = true;
    slider->SetValue(14.6f);
    EXPECT_FLOAT_EQ(slider->Value(), 15);
    slider->SetValue(-3);
    EXPECT_FLOAT_EQ(slider->Value(), 10);
    // NaN fails every ordered comparison, so a plain clamp could let it through; the value has to
    // stay a usable 10.
    slider->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider->Value(), 10);
    slider->Direction = SliderDirection::RightToLeft;
    Tap({-100, 0});
    EXPECT_FLOAT_EQ(slider->Value(), 18);  // 0.75 from the right end, rounded
}

// Builds a field 400 x 60 with a text label and a placeholder, and records changes and finished
// edits separately. The subscriptions are members so that they last beyond SetUp, and they are
// declared after the vectors their handlers fill.
class InputFieldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* object = Element("field", {0, 0}, {400, 60});
        _field = object->AddComponent<InputField>();
        GameObject* text = Element("text", {0, 0}, {380, 60}, object);
        _label = text->AddComponent<TextLabel>();
        _label->RichText = false;
        _field->TextComponent = _label;
        _placeholder = Element("placeholder", {0, 0}, {380, 60}, object)->AddComponent<TextLabel>();
        _placeholder->Text = "Введите имя…";
        _field->Placeholder = _placeholder;
        _changes = _field->OnValueChanged.Add([this](const std::string& text) { _seen.push_back(text); });
        _ends = _field->OnEndEdit.Add([this](const std::string& text) { _ended.push_back(text); });
        Frame();
    }
    void Type(const std::string& text) {
        In().InjectText(text);
        Frame();
    }
    // Down and up are injected before a single frame, so a key already released when the frame
    // runs must still count as pressed. Calls such as Key(Key::Home) compile because name lookup
    // before :: ignores functions.
    void Key(engine::Key key) {
        In().InjectKeyDown(key);
        In().InjectKeyUp(key);
        Frame();
    }

    InputField* _field = nullptr;
    TextLabel* _label = nullptr;
    TextLabel* _placeholder = nullptr;
    std::vector<std::string> _seen, _ended;
    Subscription _changes, _ends;
};

TEST_F(InputFieldTest, TypingCyrillicEditsWholeCharacters) {
    Type("ignored");  // not focused yet
    EXPECT_EQ(_field->Text(), "");
    Tap({0, 0});
    ASSERT_TRUE(_field->IsFocused());
    Type("Привет");
    Type(", мир");
    EXPECT_EQ(_field->Text(), "Привет, мир");
    EXPECT_EQ(_label->Text, "Привет, мир");
    EXPECT_FALSE(_placeholder->Enabled());

    Key(Key::Backspace);  // 'р' is two bytes
    EXPECT_EQ(_field->Text(), "Привет, ми");
    // Home and Right put the caret after the first letter, so Delete removes the second one, and
    // typing it again restores the word.
    Key(Key::Home);
    Key(Key::Right);
    Key(Key::Delete);
    EXPECT_EQ(_field->Text(), "Пивет, ми");
    Type("р");
    EXPECT_EQ(_field->Text(), "Привет, ми");
    // The caret is a byte offset: two Cyrillic letters in UTF-8 put it at 4, not 2.
    EXPECT_EQ(_field->CaretPosition(), std::string("Пр").size());
    Type("\n\t");  // no line breaks in a one-line field
    EXPECT_EQ(_field->Text(), "Привет, ми");
    EXPECT_EQ(_seen.back(), "Привет, ми");

    Key(Key::Return);
    EXPECT_FALSE(_field->IsFocused());
    EXPECT_EQ(_ended, (std::vector<std::string>{"Привет, ми"}));
}

TEST_F(InputFieldTest, LimitCountsCharactersAndAPressElsewhereEndsTheEdit) {
    _field->CharacterLimit = 4;
    Tap({0, 0});
    // The four letters kept take 8 bytes, so a limit counted in bytes would have cut the word
    // after two letters.
    Type("Ёжик в тумане");
    EXPECT_EQ(_field->Text(), "Ёжик");
    Key(Key::Backspace);
    Key(Key::Backspace);
    Key(Key::Backspace);
    Key(Key::Backspace);
    // The fifth Backspace meets an empty field and must do nothing.
    Key(Key::Backspace);
    EXPECT_EQ(_field->Text(), "");
    EXPECT_TRUE(_placeholder->Enabled());
    // The field reaches only 30 units above the centre, so this press lands outside it and ends
    // the edit with the empty text.
    Tap({0, 250});
    EXPECT_FALSE(_field->IsFocused());
    EXPECT_EQ(_ended, (std::vector<std::string>{""}));
    _field->SetText("abcdefgh");
    EXPECT_EQ(_field->Text(), "abcd");
}

// Puts content 1500 high in a view 300 high, which leaves 1200 units of vertical travel.
class ScrollViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* view = Element("view", {0, 0}, {300, 300});
        view->AddComponent<RectMask>();
        _content = Element("content", {0, 0}, {300, 1500}, view)->GetComponent<RectTransform>();
        // With pivot and anchors on the top edges, an anchored y of 0 means the tops meet, and y
        // grows as the content moves up to show its lower part.
        _content->SetPivot({0.5f, 1});
        _content->SetAnchors({0.5f, 1}, {0.5f, 1});
        _content->SetAnchoredPosition({0, 0});  // its top at the view's top
        _scroll = view->AddComponent<ScrollView>();
        _scroll->Content = _content;
        _scroll->Horizontal = false;
        Frame();
    }
    float Y() const { return _content->AnchoredPosition().y; }
    // Drags up quickly and lets go: the content coasts on.
    void Fling() {
        Press({0, 0});
        // 40 units per frame at 60 frames a second is a speed of 2400 units a second at release.
        for (int i = 1; i <= 5; ++i) Move({0, 40.0f * float(i)});
        Release({0, 200});
    }

    RectTransform* _content = nullptr;
    ScrollView* _scroll = nullptr;
};

TEST_F(ScrollViewTest, InertiaCoastsThenStops) {
    EXPECT_NEAR(_scroll->VerticalNormalizedPosition(), 1, 1e-4f);  // at the top
    Fling();
    const float released = Y();
    EXPECT_GT(_scroll->Velocity().y, 100);
    Frame(10);
    EXPECT_GT(Y(), released + 20);  // coasting
    // Coasting slows down and ends by itself, within the content.
    int frames = 0;
    // The comparison with zero is exact, so the loop ends early only if the speed is really set to
    // zero and does not just shrink towards it. The bound keeps endless coasting from hanging the
    // test.
    while (_scroll->Velocity() != glm::vec2(0) && frames < 2000) {
        Frame();
        ++frames;
    }
    EXPECT_LT(frames, 2000);
    const float stopped = Y();
    Frame(30);
    EXPECT_EQ(Y(), stopped);
    EXPECT_LE(stopped, 1200 + 1e-3f);
}

TEST_F(ScrollViewTest, StopMovementEndsTheCoastingAtOnce) {
    Fling();
    Frame(2);
    // Makes sure there is still movement left for StopMovement to end.
    ASSERT_NE(_scroll->Velocity(), glm::vec2(0));
    _scroll->StopMovement();
    const float at = Y();
    Frame(20);
    EXPECT_EQ(Y(), at);
    EXPECT_EQ(_scroll->Velocity(), glm::vec2(0));
}

TEST_F(ScrollViewTest, NormalizedPositionMapsTheEndsAndSpringsBackWhenPulledPast) {
    _scroll->SetVerticalNormalizedPosition(0);  // the bottom
    EXPECT_NEAR(Y(), 1200, 1e-3f);
    // Position 1 is the top and 0 the bottom, so 0.25 gives (1 - 0.25) * 1200 = 900.
    _scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(Y(), 900, 1e-3f);
    EXPECT_NEAR(_scroll->VerticalNormalizedPosition(), 0.25f, 1e-4f);
    _scroll->SetVerticalNormalizedPosition(1);
    // Pulled down past the top, it gives less than the pull, then springs back.
    Press({0, 0});
    Move({0, -50});
    Move({0, -150});
    EXPECT_LT(Y(), 0);
    EXPECT_GT(Y(), -100);
    Release({0, -150});
    Frame(60);
    EXPECT_NEAR(Y(), 0, 1e-3f);
    // The wheel scrolls a step, and not past the ends.
    In().InjectWheel({0, -1});
    Frame();
    EXPECT_NEAR(Y(), 40, 1e-3f);
    _scroll->MovementType = ScrollMovement::Clamped;
    // The content is 40 units from the top, one wheel step, so these events push far past it and
    // clamping must hold it at 0.
    for (int i = 0; i < 3; ++i) In().InjectWheel({0, 20});
    Frame();
    EXPECT_NEAR(Y(), 0, 1e-3f);
}

}  // namespace
}  // namespace engine
