#pragma once
// A preference entry holding a colour.

#include <string>

#include "engine/core/color.h"
#include "foundation/preferences/base_player_pref.h"

/// Text of r, g, b and a in the invariant number form separated by single blanks, plain or scrambled; a text with fewer than four numbers reads as Default, with a warning.
class PlayerPrefColor : public BasePlayerPref<engine::Color> {
public:
    /// An entry under `name` yielding `defaultValue` while missing.
    PlayerPrefColor(std::string name, engine::Color defaultValue, bool useCrypt = false)
        : BasePlayerPref<engine::Color>(std::move(name), std::move(defaultValue), useCrypt) {}

    /// The stored value, or Default.
    engine::Color Value() const override;
    /// Writes the value.
    void SetValue(const engine::Color& value) override;

    /// The entry's text form of a colour ("1 0.5 0 1").
    static std::string ToText(const engine::Color& color);
    /// A colour from its text form: the first four blank-separated numbers; none otherwise.
    static std::optional<engine::Color> FromText(std::string_view text);
};
