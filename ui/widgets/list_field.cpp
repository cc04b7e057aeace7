/*
 * Keeps an integer inside a range and brings the buttons, text and tint in line with it. Button
 * clicks reach Next or Prev, which work out a candidate and pass it to SetValue, where clamping,
 * display and the event happen in that order.
 */
#include "ui/widgets/list_field.h"

#include <algorithm>
#include <limits>

void ListField::SetValue(int value) {
    // Saves the label's original tint before the code below can overwrite it, even if this runs
    // ahead of OnCreate.
    Init();
    // With the bounds the wrong way round the lower one is the only value; checking it
    // last keeps the index below from going negative.
    _value = value > _maxValue ? _maxValue : value;
    if (_value < _minValue) _value = _minValue;
    UpdateNextButton();
    UpdatePrevButton();

    // Widened so that distant bounds cannot overflow the subtraction. In a range of 3 to 7, value
    // 5 gives index 2 and a ramp position of 2/4 = 0.5.
    const long long index = static_cast<long long>(_value) - _minValue;
    _textValue = index < static_cast<long long>(_textValues.size()) ? _textValues[static_cast<size_t>(index)]
                                                                   : std::to_string(_value);
    if (_valueText) {
        _valueText->Text = TextValueProcessor ? TextValueProcessor(_textValue) : _textValue;
        if (_useColors) {
            const long long span = static_cast<long long>(_maxValue) - _minValue;
            // A range of one value has no ramp: it shows the ramp's start.
            const float t = span > 0 ? std::clamp(static_cast<float>(index) / static_cast<float>(span), 0.0f, 1.0f)
                                     : 0.0f;
            _valueText->Tint = engine::Color::Lerp(_minColor, _maxColor, t);
        } else {
            _valueText->Tint = _color;
        }
    }
    // Raised last, so handlers find the buttons and label already updated.
    ValueChanged.Invoke(_value);
}

void ListField::SetMinValue(int minValue) {
    _minValue = minValue;
    if (_value < minValue) {
        SetValue(minValue);
    } else {
        UpdatePrevButton();
    }
}

void ListField::SetMaxValue(int maxValue) {
    _maxValue = maxValue;
    if (_value > maxValue) {
        SetValue(maxValue);
    } else {
        UpdateNextButton();
    }
}

void ListField::SetIsInteractable(bool interactable) {
    _isInteractable = interactable;
    if (_prevButton) _prevButton->Interactable = interactable;
    if (_nextButton) _nextButton->Interactable = interactable;
}

void ListField::Next() {
    // Holds at the largest int, since adding one would overflow. With a looping range of 1 to 10,
    // 10 becomes 11 and wraps to 1.
    int value = _value == std::numeric_limits<int>::max() ? _value : _value + 1;
    if (value > _maxValue && _loop) value = _minValue;
    SetValue(value);
}

void ListField::Prev() {
    int value = _value == std::numeric_limits<int>::min() ? _value : _value - 1;
    if (value < _minValue && _loop) value = _maxValue;
    SetValue(value);
}

void ListField::SetButtons(engine::Button* prevButton, engine::Button* nextButton) {
    _prevButton = prevButton;
    _nextButton = nextButton;
    WireButtons();
}

void ListField::OnCreate() {
    WireButtons();
    Init();
}

void ListField::Init() {
    if (_isInited) return;
    _isInited = true;
    if (_valueText) {
        _color = _valueText->Tint;
        if (_useColors) _valueText->Tint = _minColor;
    }
}

void ListField::WireButtons() {
    // Dropping the old subscriptions keeps a repeated wiring, by SetButtons and then OnCreate,
    // from stepping twice per click.
    _prevClick.Remove();
    _nextClick.Remove();
    if (_prevButton) _prevClick = _prevButton->OnClick.Add([this] { Prev(); });
    if (_nextButton) _nextClick = _nextButton->OnClick.Add([this] { Next(); });
}

void ListField::UpdateNextButton() {
    if (_nextButton) _nextButton->Interactable = _loop || _value != _maxValue;
}

void ListField::UpdatePrevButton() {
    if (_prevButton) _prevButton->Interactable = _loop || _value != _minValue;
}
