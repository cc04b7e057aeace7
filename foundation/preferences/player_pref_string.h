#pragma once
// A preference entry holding a text.

#include <string>

#include "foundation/preferences/base_player_pref.h"

/// The text itself, plain or scrambled.
class PlayerPrefString : public BasePlayerPref<std::string> {
public:
    /// An entry under `name` yielding `defaultValue` while missing.
    PlayerPrefString(std::string name, std::string defaultValue, bool useCrypt = false)
        : BasePlayerPref<std::string>(std::move(name), std::move(defaultValue), useCrypt) {}

    /// The stored value, or Default.
    std::string Value() const override;
    /// Writes the value.
    void SetValue(const std::string& value) override;
};
