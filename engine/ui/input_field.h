#pragma once
// A one-line text input: typing (SDL text input, so any language the keyboard
// writes, Cyrillic included), a caret, a placeholder while empty.

#include <string>

#include "engine/base/event.h"
#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine {

class Input;
class TextLabel;

/// A text the player types into. A press on it selects it and starts text input;
/// typing inserts at the caret, Backspace and Delete remove a whole character,
/// Left, Right, Home and End move the caret, Return or Escape (or a press elsewhere)
/// end the edit. TextComponent shows the text, Placeholder shows only while it is
/// empty. CharacterLimit counts characters, not bytes (0: no limit).
class InputField : public Selectable, public UiDrawer {
public:
    /// The label that shows the text.
    Handle<TextLabel> TextComponent;
    /// Shown while the text is empty.
    Handle<Graphic> Placeholder;
    /// Most characters the text may hold (0: no limit).
    int CharacterLimit = 0;
    /// Colour of the caret.
    Color CaretColor = Color::FromBytes(40, 40, 48);
    /// In canvas units.
    float CaretWidth = 3.0f;
    /// Blinks per second (0: always shown).
    float CaretBlinkRate = 0.85f;
    /// With the new text, after each change.
    Event<const std::string&> OnValueChanged;
    /// With the text, when an edit ends.
    Event<const std::string&> OnEndEdit;

    /// The text typed so far.
    const std::string& Text() const { return _text; }
    /// Replaces the text (cut to the limit); the caret goes to its end.
    void SetText(const std::string& text);
    /// The caret's place, in bytes from the start of the text.
    size_t CaretPosition() const { return _caret; }
    /// True while an edit goes on.
    bool IsFocused() const { return _focused; }
    /// Selects the field and starts an edit.
    void ActivateInputField();
    /// Ends the edit (OnEndEdit) and gives up the selection.
    void DeactivateInputField();
    /// Applies one frame of typing and editing keys; the frame step calls it with the
    /// host's input while the field is being edited.
    void HandleInput(const Input& input);

    void DrawUi(const UiDrawContext& context) override;
    bool DrawAfterChildren() const override { return true; }

protected:
    void OnSelect() override;
    void OnDeselect() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    friend void RegisterUiTypes();
    void Changed();
    void ShowText();
    void Focus(bool focused);

    std::string _text;
    size_t _caret = 0;
    bool _focused = false;
    double _caretShownSince = 0.0;
};

}  // namespace engine
