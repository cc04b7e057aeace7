/*
 * Writes an item's text to a label and picks the label's font by language. Set asks Label for the
 * target on each call and writes the text before the font step, so a missing font never holds back
 * the text.
 */
#include "foundation/localization/sl_text.h"

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "foundation/i_text_label.h"
#include "foundation/localization/sl.h"

ITextLabel* SlText::Label() {
    if (auto* held = dynamic_cast<ITextLabel*>(_text.Get())) return held;
    // Not set in the scene (or gone): the label on the component's own object.
    ITextLabel* label = Owner().GetComponent<ITextLabel>();
    // Caches the label found; when there is none this stores null, so the next call searches
    // again.
    _text = dynamic_cast<engine::Component*>(label);
    return label;
}

void SlText::Set(const std::string& text) {
    ITextLabel* label = Label();
    if (!label) {
        engine::Log::Warning("SlText '" + LocalizationKey() + "' has no text label", this);
        return;
    }
    label->SetText(text);
    if (!_useDifferentFonts) return;

    // Fonts pair with languages by position: the second language takes _fonts[1].
    const auto languages = Sl::GetLanguages();
    std::size_t index = 0;
    while (index < languages.size() && languages[index] != Sl::CurrentLanguage()) ++index;
    if (index < _fonts.size()) {
        label->SetFont(_fonts[index]);
    } else if (!_warnedFonts) {
        _warnedFonts = true;
        engine::Log::Warning("SlText '" + LocalizationKey() + "' has " + std::to_string(_fonts.size()) +
                                 " fonts for " + std::to_string(languages.size()) + " languages; the font stays",
                             this);
    }
}
