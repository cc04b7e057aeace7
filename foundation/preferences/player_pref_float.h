#pragma once
// A preference entry holding a float.

#include <string>

#include "foundation/preferences/base_player_pref.h"

/// Plain: the store's float. Scrambled: the invariant shortest text ("." decimal point, "1E-05" exponents).
class PlayerPrefFloat : public BasePlayerPref<float> {
public:
    /// An entry under `name` yielding `defaultValue` while missing.
    PlayerPrefFloat(std::string name, float defaultValue, bool useCrypt = false)
        : BasePlayerPref<float>(std::move(name), std::move(defaultValue), useCrypt) {}

    /// The stored value, or Default.
    float Value() const override;
    /// Writes the value.
    void SetValue(const float& value) override;
};
