/*
 * Stores a colour as four numbers in one text; plain and scrambled entries differ only in how that
 * text is fetched, then share FromText and its fallback.
 */
#include "foundation/preferences/player_pref_color.h"

#include "foundation/text/invariant_number.h"

std::string PlayerPrefColor::ToText(const engine::Color& c) {
    return InvariantNumber::Format(c.r) + " " + InvariantNumber::Format(c.g) + " " + InvariantNumber::Format(c.b) +
           " " + InvariantNumber::Format(c.a);
}

std::optional<engine::Color> PlayerPrefColor::FromText(std::string_view text) {
    float parts[4];
    int found = 0;
    while (found < 4) {
        std::size_t blank = text.find(' ');
        // Without a further blank, the length is npos and substr takes the whole remainder.
        auto value = InvariantNumber::ParseFloat(text.substr(0, blank));
        if (!value) return std::nullopt;
        parts[found++] = *value;
        // Must leave before the removal below: npos + 1 wraps to 0, so the last number would be
        // read again.
        if (blank == std::string_view::npos) break;
        text.remove_prefix(blank + 1);
    }
    // "1 0.5 0" ends with three found and is refused; a fifth number is never looked at.
    if (found < 4) return std::nullopt;
    return engine::Color{parts[0], parts[1], parts[2], parts[3]};
}

engine::Color PlayerPrefColor::Value() const {
    std::optional<std::string> text;
    if (!IsUsingCrypt()) {
        text = engine::Preferences::GetString(Name(), ToText(Default()));
    } else {
        text = ReadScrambled(ToText(Default()));
        if (!text) return Default();
    }
    auto color = FromText(*text);
    if (!color) {
        WarnDamaged();
        return Default();
    }
    return *color;
}

void PlayerPrefColor::SetValue(const engine::Color& value) {
    if (!IsUsingCrypt()) {
        engine::Preferences::SetString(Name(), ToText(value));
    } else {
        WriteScrambled(ToText(value));
    }
}
