#pragma once
// A preference entry holding a bool.

#include <string>

#include "foundation/preferences/base_player_pref.h"

/// Plain: the integer 1 or 0, and only an exact 1 reads as true. Scrambled: "True" or "False", read in any letter case with blanks around it.
class PlayerPrefBool : public BasePlayerPref<bool> {
public:
    /// An entry under `name` yielding `defaultValue` while missing.
    PlayerPrefBool(std::string name, bool defaultValue, bool useCrypt = false)
        : BasePlayerPref<bool>(std::move(name), std::move(defaultValue), useCrypt) {}

    /// The stored value, or Default.
    bool Value() const override;
    /// Writes the value.
    void SetValue(const bool& value) override;
};
