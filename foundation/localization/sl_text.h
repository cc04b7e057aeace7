#pragma once
// The localised text component that writes to a text label.

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "foundation/i_text_label.h"
#include "foundation/localization/sl_item.h"

/// Writes its key's text to a text label (the one set in the scene, else the one on
/// its own object), and optionally switches the label's font with the language.
class SlText : public SlItem {
public:
    /// Shows the text on the label; with per-language fonts also sets the font of the
    /// current language's position. A font list shorter than the language list keeps
    /// the label's font for the languages it lacks (with one warning per component).
    void Set(const std::string& text) override;

    /// Sets the label to write to (null: look it up on the object at the next Set).
    void SetLabel(engine::Component* label) { _text = label; }
    /// Switches per-language fonts on or off.
    void SetUseDifferentFonts(bool use) { _useDifferentFonts = use; }
    /// The font names by language position.
    void SetFonts(std::vector<std::string> fonts) { _fonts = std::move(fonts); }

private:
    friend void RegisterFoundationTypes();

    ITextLabel* Label();

    engine::Handle<engine::Component> _text;
    bool _useDifferentFonts = false;
    std::vector<std::string> _fonts;
    bool _warnedFonts = false;
};
