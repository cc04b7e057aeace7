/*
 * Edits a UTF-8 string at a byte caret that is moved by whole characters. While focused, OnFrame
 * passes the host's input to HandleInput, and a changed text goes through Changed to the label,
 * the placeholder and the listeners. Selection and focus are separate: EventSystem's select and
 * deselect calls lead to Focus, which alone switches text input on and off and reports the end of
 * an edit.
 */
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/host/host.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text_label.h"

namespace engine {
namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx; the cast keeps the test
// independent of whether char is signed.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

// In a text of a one-byte and then a two-byte character, stepping back from 3 passes the
// continuation byte at 2 and lands on 1.
size_t PreviousCharacter(const std::string& text, size_t at) {
    if (at == 0) return 0;
    --at;
    while (at > 0 && IsContinuation(text[at])) --at;
    return at;
}

size_t NextCharacter(const std::string& text, size_t at) {
    if (at >= text.size()) return text.size();
    ++at;
    while (at < text.size() && IsContinuation(text[at])) ++at;
    return at;
}

size_t CountCharacters(const std::string& text) {
    size_t count = 0;
    for (char c : text) count += IsContinuation(c) ? 0 : 1;
    return count;
}

// Typed text without line breaks, tabs or other control characters.
std::string Printable(const std::string& typed) {
    std::string out;
    // Without the cast, bytes of non-ASCII characters would be negative where char is signed, and
    // would be dropped as control characters.
    for (char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
    return out;
}

// The first `count` characters of `text`.
std::string FirstCharacters(const std::string& text, size_t count) {
    size_t at = 0;
    for (size_t i = 0; i < count && at < text.size(); ++i) at = NextCharacter(text, at);
    return text.substr(0, at);
}

}  // namespace

void InputField::SetText(const std::string& text) {
    std::string cut = Printable(text);
    if (CharacterLimit > 0) cut = FirstCharacters(cut, size_t(CharacterLimit));
    _caret = cut.size();
    // An unchanged text still moves the caret to its end but raises no event.
    if (cut == _text) return;
    _text = std::move(cut);
    Changed();
}

void InputField::Changed() {
    // Restarts the blink so the caret is visible right after an edit.
    _caretShownSince = Time::RealTime();
    ShowText();
    OnValueChanged.Invoke(_text);
}

// Also runs every frame, so a label or placeholder that was changed elsewhere is brought back in
// line; writes happen only on a difference.
void InputField::ShowText() {
    if (TextLabel* label = TextComponent.Get(); label && label->Text != _text) label->Text = _text;
    if (Graphic* placeholder = Placeholder.Get(); placeholder && placeholder->Enabled() != _text.empty())
        placeholder->SetEnabled(_text.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    EventSystem::SetSelected(this);
    // Selecting normally focuses through OnSelect, but SetSelected returns early when the field is
    // already selected, so this covers that case.
    Focus(true);
}

void InputField::DeactivateInputField() {
    if (EventSystem::Selected() == this) EventSystem::SetSelected(nullptr);
    Focus(false);
}

void InputField::OnSelect() {
    if (IsInteractable()) Focus(true);
}

void InputField::OnDeselect() { Focus(false); }

void InputField::Focus(bool focused) {
    // Deactivating a selected field arrives here twice, through OnDeselect and directly; this
    // check keeps OnEndEdit to one call per edit.
    if (_focused == focused) return;
    _focused = focused;
    if (focused) {
        _caret = _text.size();
        _caretShownSince = Time::RealTime();
        Host::CurrentInput().StartTextInput();
    } else {
        Host::CurrentInput().StopTextInput();
        OnEndEdit.Invoke(_text);
    }
}

void InputField::OnFrame() {
    if (_focused && !IsInteractable()) DeactivateInputField();
    if (_focused) HandleInput(Host::CurrentInput());
    ShowText();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::HandleInput(const Input& input) {
    if (!_focused) return;
    const size_t before = _text.size();
    std::string typed = Printable(input.TextTyped());
    if (!typed.empty()) {
        if (CharacterLimit > 0) {
            const size_t have = CountCharacters(_text);
            // Guards the unsigned subtraction when the text is already over the limit. With a
            // limit of 5 and 3 characters present, typing four inserts the first two.
            const size_t room = have < size_t(CharacterLimit) ? size_t(CharacterLimit) - have : 0;
            typed = FirstCharacters(typed, room);
        }
        _text.insert(_caret, typed);
        _caret += typed.size();
    }
    bool edited = !typed.empty();
    if (input.KeyPressed(Key::Backspace) && _caret > 0) {
        const size_t from = PreviousCharacter(_text, _caret);
        _text.erase(from, _caret - from);
        _caret = from;
        edited = true;
    }
    if (input.KeyPressed(Key::Delete) && _caret < _text.size()) {
        _text.erase(_caret, NextCharacter(_text, _caret) - _caret);
        edited = true;
    }
    const size_t caretBefore = _caret;
    if (input.KeyPressed(Key::Left)) _caret = PreviousCharacter(_text, _caret);
    if (input.KeyPressed(Key::Right)) _caret = NextCharacter(_text, _caret);
    if (input.KeyPressed(Key::Home)) _caret = 0;
    if (input.KeyPressed(Key::End)) _caret = _text.size();
    if (_caret != caretBefore) _caretShownSince = Time::RealTime();
    // However many keys act in one frame, listeners hear a single change, and they hear it before
    // Return or Escape ends the edit below.
    if (edited || _text.size() != before) Changed();
    if (input.KeyPressed(Key::Return) || input.KeyPressed(Key::Escape)) DeactivateInputField();
}

void InputField::DrawUi(const UiDrawContext& context) {
    if (!_focused) return;
    TextLabel* label = TextComponent.Get();
    if (!label || !label->IsActiveAndEnabled()) return;
    if (CaretBlinkRate > 0) {
        const double period = 1.0 / CaretBlinkRate;
        // The caret shows for the first half of each period: at 2 blinks a second, 0.25 s on and
        // 0.25 s off.
        if (std::fmod(Time::RealTime() - _caretShownSince, period) >= period * 0.5) return;
    }
    const auto caret = label->CaretAt(_caret);
    if (!caret) return;
    const RectF bar{caret->bottom.x - CaretWidth * 0.5f, caret->bottom.y, CaretWidth, caret->height};
    const Quad quad = context.ScreenQuad(label->GetTransform(), bar);
    // An upright caret is snapped to whole pixels across and kept at least one pixel wide, so it
    // does not vanish at small scales.
    if (auto upright = UiDrawContext::UprightRect(quad))
        context.renderer.FillRect({std::round(upright->x), upright->y, std::max(1.0f, std::round(upright->width)),
                                   upright->height},
                                  context.Final(CaretColor));
    else
        context.renderer.FillQuad(quad, context.Final(CaretColor));
}

}  // namespace engine
