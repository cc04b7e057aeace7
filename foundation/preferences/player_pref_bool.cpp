/*
 * Stores a bool as an integer or, when scrambled, as a word that ParseBool reads back.
 */
#include "foundation/preferences/player_pref_bool.h"

#include <cctype>

namespace {

std::optional<bool> ParseBool(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // Only the text is lowered, so the word passed in must already be lower case: " TRUE " matches
    // "true", while "1" matches neither word.
    auto equals = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        return true;
    };
    if (equals("true")) return true;
    if (equals("false")) return false;
    return std::nullopt;
}

}  // namespace

bool PlayerPrefBool::Value() const {
    // A stored 2 reads as false even when the default is true.
    if (!IsUsingCrypt()) return engine::Preferences::GetInt(Name(), Default() ? 1 : 0) == 1;
    auto text = ReadScrambled(Default() ? "True" : "False");
    // None means unscrambling failed, which ReadScrambled has already logged; a missing entry
    // arrives as the default's word.
    if (!text) return Default();
    auto value = ParseBool(*text);
    if (!value) {
        WarnDamaged();
        return Default();
    }
    return *value;
}

void PlayerPrefBool::SetValue(const bool& value) {
    if (!IsUsingCrypt()) {
        engine::Preferences::SetInt(Name(), value ? 1 : 0);
    } else {
        WriteScrambled(value ? "True" : "False");
    }
}
