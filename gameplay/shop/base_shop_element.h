#pragma once
// The base of every item sold in the shop.

#include <cstdint>

#include "engine/core/component.h"

/// A catalogue item (level, prop, vehicle, doll) with its price in coins. A price
/// below 1 means the player owns it from the start.
class BaseShopElement : public engine::Component {
public:
    /// The price in coins (scene data: "Price").
    std::int32_t Price = 0;
};
