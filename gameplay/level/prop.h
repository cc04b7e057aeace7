#pragma once
// A shop item the player places on a level's placeholder.

#include "gameplay/shop/base_shop_element.h"

/// The root component of a prop template ("Props/<name>"). A prop that carries ground
/// takes the player's ground colour (a little brighter) on every shape, so a ramp the
/// player adds looks like part of the level; a prop without ground keeps its colours.
class Prop : public BaseShopElement {
public:
    Prop() = default;

    /// How much brighter than the level's ground a prop's ground is drawn.
    static constexpr float GroundColorBoost = 1.25f;

protected:
    void OnCreate() override;
};
