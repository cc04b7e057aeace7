#pragma once
// What components that only set texts (localised labels, badges) need of a text widget.

#include <string>
#include <string_view>

namespace engine {

/// A text label that shows a text in a font chosen by name. The interface's text
/// label implements it next to Component, so components find it on their object with
/// GetComponent<TextTarget>().
class TextTarget {
public:
    virtual ~TextTarget() = default;
    /// Shows the text (rich-text colour tags included).
    virtual void SetText(std::string_view text) = 0;
    /// Switches the font to the named one (the game's font names, "Regular", "Bold").
    virtual void SetFont(const std::string& fontName) = 0;
};

}  // namespace engine
