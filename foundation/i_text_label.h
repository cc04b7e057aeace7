#pragma once
// What the foundation's components need of a text label widget.

#include <string>
#include <string_view>

/// A text label that shows a text in a font chosen by name. The interface's
/// text label widget implements it next to engine::Component, so components find it
/// on their object with GetComponent<ITextLabel>().
class ITextLabel {
public:
    virtual ~ITextLabel() = default;
    /// Shows the text (rich-text colour tags included).
    virtual void SetText(std::string_view text) = 0;
    /// Switches the font to the named one (the game's font names, "Regular", "Bold").
    virtual void SetFont(const std::string& fontName) = 0;
};
