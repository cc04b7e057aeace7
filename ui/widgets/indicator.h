#pragma once
// A count badge that hides itself at zero.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text_label.h"

/// Writes its number into the badge's label (set in the scene; else the first label on
/// or below its object); the badge's object is active exactly
/// while the number is above 0.
class Indicator : public engine::Component {
public:
    /// The count.
    int Value() const { return _value; }
    /// Shows `value` (the text is written also when the badge hides).
    void SetValue(int value);

private:
    friend void RegisterUiToolkitTypes();

    int _value = 0;
    engine::Handle<engine::TextLabel> _text;
};
