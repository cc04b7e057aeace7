/*
 * Stores a float natively or as scrambled invariant text, falling back to the default when that
 * text cannot be read.
 */
#include "foundation/preferences/player_pref_float.h"

#include "foundation/text/invariant_number.h"

float PlayerPrefFloat::Value() const {
    if (!IsUsingCrypt()) return engine::Preferences::GetFloat(Name(), Default());
    auto text = ReadScrambled(InvariantNumber::Format(Default()));
    if (!text) return Default();
    auto value = InvariantNumber::ParseFloat(*text);
    // Unscrambling worked but the text is no number, a case ReadScrambled cannot notice, so it is
    // logged here.
    if (!value) {
        WarnDamaged();
        return Default();
    }
    return *value;
}

void PlayerPrefFloat::SetValue(const float& value) {
    if (!IsUsingCrypt()) {
        engine::Preferences::SetFloat(Name(), value);
    } else {
        WriteScrambled(InvariantNumber::Format(value));
    }
}
