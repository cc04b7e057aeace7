#pragma once
// A preference entry holding a 32-bit integer.

#include <string>

#include <cstdint>
#include "foundation/preferences/base_player_pref.h"

/// Plain: the store's integer. Scrambled: decimal text with an optional leading minus.
class PlayerPrefInt : public BasePlayerPref<std::int32_t> {
public:
    /// An entry under `name` yielding `defaultValue` while missing.
    PlayerPrefInt(std::string name, std::int32_t defaultValue, bool useCrypt = false)
        : BasePlayerPref<std::int32_t>(std::move(name), std::move(defaultValue), useCrypt) {}

    /// The stored value, or Default.
    std::int32_t Value() const override;
    /// Writes the value.
    void SetValue(const std::int32_t& value) override;
};
