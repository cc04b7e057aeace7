/*
 * Keeps name and price pairs in a vector searched from the front, with Add and Contains both
 * resting on Price; four such lists live in one static object built on first use.
 */
#include "foundation/player/shop_catalogue.h"

bool ShopCatalogue::Add(std::string name, std::int32_t price) {
    if (Contains(name)) return false;
    _items.emplace_back(std::move(name), price);
    return true;
}

bool ShopCatalogue::Contains(std::string_view name) const { return Price(name) != nullptr; }

// The result points into the vector, so an Add that reallocates, or Reset, leaves it dangling.
const std::int32_t* ShopCatalogue::Price(std::string_view name) const {
    for (const auto& [itemName, price] : _items)
        if (itemName == name) return &price;
    return nullptr;
}

namespace {
struct Catalogues {
    ShopCatalogue levels, properties, vehicles, dolls;
};
Catalogues& C() {
    static Catalogues catalogues;
    return catalogues;
}
}  // namespace

ShopCatalogue& ShopCatalogues::Levels() { return C().levels; }
ShopCatalogue& ShopCatalogues::Properties() { return C().properties; }
ShopCatalogue& ShopCatalogues::Vehicles() { return C().vehicles; }
ShopCatalogue& ShopCatalogues::Dolls() { return C().dolls; }
void ShopCatalogues::Reset() { C() = Catalogues{}; }
