#pragma once
// A spinner: a label between a previous and a next button stepping an integer through
// a closed range.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"

/// Steps Value through MinValue..MaxValue, optionally wrapping at the ends. The label
/// shows the value's own text (TextValues, indexed by value - MinValue) or its number,
/// passed through TextValueProcessor when set, and may be tinted along a colour ramp.
/// Every assignment raises ValueChanged, also when the value stays.
///
/// A one-value range tints the label with MinColor. A range whose lower bound lies
/// above its upper one holds the lower bound as its only value.
class ListField : public engine::Component {
public:
    /// A text-to-text function applied to the label's text.
    using Processor = std::function<std::string(const std::string&)>;

    /// Raised after every assignment with the value.
    engine::Event<int> ValueChanged;
    /// Applied to the chosen text before it is shown (unset: shown as it is).
    Processor TextValueProcessor;

    /// The present value (0 until the first assignment).
    int Value() const { return _value; }
    /// Assigns `value` limited to the range, updates the buttons and the label and
    /// raises ValueChanged.
    void SetValue(int value);
    /// The lowest value.
    int MinValue() const { return _minValue; }
    /// Sets it; a present value below it moves up to it (with the event), else only the
    /// previous button is brought up to date.
    void SetMinValue(int minValue);
    /// The highest value.
    int MaxValue() const { return _maxValue; }
    /// Sets it; a present value above it moves down to it (with the event), else only
    /// the next button is brought up to date.
    void SetMaxValue(int maxValue);
    /// Wraps around at the ends.
    bool IsLoop() const { return _loop; }
    /// Sets wrapping; the buttons follow at the next assignment.
    void SetIsLoop(bool loop) { _loop = loop; }
    /// The text of each value, from MinValue on.
    const std::vector<std::string>& TextValues() const { return _textValues; }
    /// Sets them; the label follows at the next assignment.
    void SetTextValues(std::vector<std::string> values) { _textValues = std::move(values); }
    /// Tints the label along the ramp.
    bool IsUseColors() const { return _useColors; }
    /// Sets tinting; the label follows at the next assignment.
    void SetIsUseColors(bool useColors) { _useColors = useColors; }
    /// The ramp's colour at MinValue.
    const engine::Color& MinColor() const { return _minColor; }
    /// Sets it.
    void SetMinColor(const engine::Color& color) { _minColor = color; }
    /// The ramp's colour at MaxValue.
    const engine::Color& MaxColor() const { return _maxColor; }
    /// Sets it.
    void SetMaxColor(const engine::Color& color) { _maxColor = color; }
    /// The text chosen for the present value, before processing.
    const std::string& TextValue() const { return _textValue; }
    /// The last flag given to SetIsInteractable.
    bool IsInteractable() const { return _isInteractable; }
    /// Sets both buttons' interactable flags; the next assignment applies the end rule again.
    void SetIsInteractable(bool interactable);

    /// Steps up (to MinValue past the top when looping).
    void Next();
    /// Steps down (to MaxValue past the bottom when looping).
    void Prev();

    /// Wires the buttons to the field from code (scenes set them as fields).
    void SetButtons(engine::Button* prevButton, engine::Button* nextButton);
    /// Sets the label from code (scenes set it as a field).
    void SetValueText(engine::TextLabel* label) { _valueText = label; }

protected:
    void OnCreate() override;

private:
    friend void RegisterUiToolkitTypes();
    void Init();
    void WireButtons();
    void UpdateNextButton();
    void UpdatePrevButton();

    engine::Handle<engine::Button> _prevButton;
    engine::Handle<engine::Button> _nextButton;
    engine::Handle<engine::TextLabel> _valueText;
    int _minValue = 1;
    int _maxValue = 10;
    bool _loop = false;
    std::vector<std::string> _textValues;
    bool _useColors = false;
    engine::Color _minColor = engine::Color::White();
    engine::Color _maxColor = engine::Color::White();
    std::string _textValue;
    bool _isInited = false;
    bool _isInteractable = false;
    int _value = 0;
    engine::Color _color = engine::Color::White();
    engine::Subscription _prevClick;
    engine::Subscription _nextClick;
};
