#pragma once
// The application's static state: the shop catalogues, the device settings and the
// start-up of the process.

#include <memory>
#include <string>

#include "foundation/player/shop_catalogue.h"
#include "foundation/preferences/device_data.h"

/// Static application state, filled once per process by Init. Main thread only.
class App {
public:
    App() = delete;

    /// Runs once per process (later calls return at once): switches the texts to "ru"
    /// when the system language is Russian, Ukrainian or Belarusian; builds the four
    /// catalogues from the templates' BaseShopElement prices in "Levels/", "Props/",
    /// "Vehicles/" and "Dolls/"; makes DeviceData; opens "player.gd" with
    /// BaseGameData<PlayerData>::Init (so the first start creates it).
    static void Init();
    /// Whether Init has run.
    static bool IsInited();

    /// Built-in levels: template object name to price, cheapest first.
    static const ShopCatalogue& Levels() { return ShopCatalogues::Levels(); }
    /// Props, cheapest first.
    static const ShopCatalogue& Properties() { return ShopCatalogues::Properties(); }
    /// Vehicles, cheapest first.
    static const ShopCatalogue& Vehicles() { return ShopCatalogues::Vehicles(); }
    /// Dolls, cheapest first; the first is the default doll.
    static const ShopCatalogue& Dolls() { return ShopCatalogues::Dolls(); }
    /// The device settings of the process; null before Init.
    static DeviceData* GetDeviceData();

    /// Fills `catalogue` from every template directly in the resource folder that
    /// carries a BaseShopElement (or a type derived from it), in ascending price
    /// (equal prices keep the folder's name order). A template that cannot be read or
    /// has no price is skipped with a warning; a second item of one name keeps the first.
    static void BuildCatalogue(const std::string& folder, ShopCatalogue& catalogue);

    /// Forgets everything Init did, so the next Init runs again (tests).
    static void Reset();
};
