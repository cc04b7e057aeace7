/*
 * Makes the shop's base item type and its price known to the engine's reflection registry.
 */
#include "gameplay/shop/shop_types.h"

#include "engine/core/reflection.h"
#include "gameplay/shop/base_shop_element.h"

void RegisterShopTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Types::Register<BaseShopElement>("BaseShopElement").Field("_price", &BaseShopElement::_price);
}
