#pragma once
// The four shop catalogues: item names with their prices, cheapest first.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// Item name to price, enumerated in the order the items were added.
class ShopCatalogue {
public:
    /// One item.
    using Entry = std::pair<std::string, std::int32_t>;

    /// Appends an item; a name already listed keeps its first price and false is returned.
    bool Add(std::string name, std::int32_t price);
    /// Whether the name is listed.
    bool Contains(std::string_view name) const;
    /// The item's price, or none when it is not listed.
    const std::int32_t* Price(std::string_view name) const;
    /// Number of items.
    int Count() const { return static_cast<int>(_items.size()); }
    /// The items in order.
    const std::vector<Entry>& Items() const { return _items; }
    /// Start of the items.
    std::vector<Entry>::const_iterator begin() const { return _items.begin(); }
    /// End of the items.
    std::vector<Entry>::const_iterator end() const { return _items.end(); }

private:
    std::vector<Entry> _items;
};

/// The catalogues of the process, built once by App::Init (which reaches them as
/// App::Levels and so on); the player's record reads them when it is made fresh.
class ShopCatalogues {
public:
    /// Built-in levels ("Levels/").
    static ShopCatalogue& Levels();
    /// Props ("Props/").
    static ShopCatalogue& Properties();
    /// Vehicles ("Vehicles/").
    static ShopCatalogue& Vehicles();
    /// Dolls ("Dolls/"); the first is the default doll.
    static ShopCatalogue& Dolls();
    /// Empties all four (tests).
    static void Reset();
};
