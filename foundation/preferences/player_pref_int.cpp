/*
 * Stores an integer natively or as scrambled decimal text, falling back to the default when that
 * text cannot be read.
 */
#include "foundation/preferences/player_pref_int.h"

#include "foundation/text/invariant_number.h"

std::int32_t PlayerPrefInt::Value() const {
    if (!IsUsingCrypt()) return engine::Preferences::GetInt(Name(), Default());
    // A missing entry yields the default's own text, which then takes the same parse as a stored
    // one.
    auto text = ReadScrambled(std::to_string(Default()));
    if (!text) return Default();
    auto value = InvariantNumber::ParseInt(*text);
    if (!value) {
        WarnDamaged();
        return Default();
    }
    return *value;
}

void PlayerPrefInt::SetValue(const std::int32_t& value) {
    if (!IsUsingCrypt()) {
        engine::Preferences::SetInt(Name(), value);
    } else {
        WriteScrambled(std::to_string(value));
    }
}
