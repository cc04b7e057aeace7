/*
 * Writes a count into a label found on first use, then activates the object for positive counts.
 */
#include "ui/widgets/indicator.h"

#include <string>

#include "engine/core/game_object.h"

void Indicator::SetValue(int value) {
    _value = value;
    if (!_text) _text = Owner().GetComponentInChildren<engine::TextLabel>(true);
    if (_text) _text->Text = std::to_string(value);
    Owner().SetActive(value > 0);
}
