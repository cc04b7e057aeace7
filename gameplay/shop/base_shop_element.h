#pragma once
// The base of every item sold in the shop.

#include <cstdint>

#include "engine/core/component.h"

/// A catalogue item (level, prop, vehicle, doll) with its price in coins. `Doll`,
/// `Vehicle`, `Level` and `Prop` derive from it, so a catalogue finds every item of a
/// folder by this one type. A price below 1 means the player owns it from the start.
class BaseShopElement : public engine::Component {
public:
    /// The price in coins.
    std::int32_t Price() const { return _price; }

    /// Scene data "_price"; set per template.
    std::int32_t _price = 1000;
};
