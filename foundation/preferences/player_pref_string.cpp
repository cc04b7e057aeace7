/*
 * Stores text directly or scrambled; with no parsing step, only failed unscrambling, logged by
 * ReadScrambled, falls back to the default.
 */
#include "foundation/preferences/player_pref_string.h"

std::string PlayerPrefString::Value() const {
    if (!IsUsingCrypt()) return engine::Preferences::GetString(Name(), Default());
    auto text = ReadScrambled(Default());
    return text ? *text : Default();
}

void PlayerPrefString::SetValue(const std::string& value) {
    if (!IsUsingCrypt()) {
        engine::Preferences::SetString(Name(), value);
    } else {
        WriteScrambled(value);
    }
}
