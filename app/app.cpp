#include "app/app.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/system.h"
#include "engine/core/assets.h"
#include "foundation/localization/sl.h"
#include "foundation/player/player_data.h"
#include "gameplay/shop/shop_types.h"

namespace {

struct State {
    bool isInited = false;
    std::unique_ptr<DeviceData> deviceData;
};

State& S() {
    static State state;
    return state;
}

// After every write of the player's record. The cloud saved game is not open until
// the cloud-save service exists, and with no open game the upload does nothing.
void OnPlayerDataSaved(const PlayerData&, const std::optional<std::vector<std::uint8_t>>&) {}

}  // namespace

void App::BuildCatalogue(const std::string& folder, ShopCatalogue& catalogue) {
    catalogue = ShopCatalogue{};
    std::vector<std::pair<std::string, std::shared_ptr<const engine::Template>>> templates;
    try {
        templates = engine::Assets::LoadAllTemplates(folder);
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
        return;
    }
    std::vector<ShopCatalogue::Entry> items;
    for (const auto& [file, tmpl] : templates) {
        if (!tmpl || tmpl->roots.empty()) continue;
        const engine::ObjectTemplate& root = tmpl->roots.front();
        const engine::ComponentTemplate* shop = root.FindComponent("BaseShopElement");
        if (!shop) {
            engine::Log::Warning("template '" + folder + file + "' has no BaseShopElement; it is not sold");
            continue;
        }
        try {
            const engine::Json* value = shop->FieldValue("_price");
            const engine::Json price = value ? *value : shop->type->Defaults().value("_price", engine::Json(1000));
            if (!price.is_number_integer()) throw std::runtime_error("the price is not a whole number");
            items.emplace_back(root.name, price.get<std::int32_t>());
        } catch (const std::exception& error) {
            engine::Log::Warning("template '" + folder + file + "': " + error.what() + "; it is not sold");
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (auto& [name, price] : items) {
        if (!catalogue.Add(name, price))
            engine::Log::Warning("two items named '" + name + "' in '" + folder + "'; the cheaper one is kept");
    }
}

void App::Init() {
    State& s = S();
    if (s.isInited) return;
    s.isInited = true;

    const std::string language = engine::System::Language();
    if ((language == "ru" || language == "uk" || language == "be") && Sl::IsLanguageExist("ru"))
        Sl::ChangeLanguage("ru");

    RegisterShopTypes();  // the catalogue templates name BaseShopElement
    BuildCatalogue("Levels/", ShopCatalogues::Levels());
    BuildCatalogue("Props/", ShopCatalogues::Properties());
    BuildCatalogue("Vehicles/", ShopCatalogues::Vehicles());
    BuildCatalogue("Dolls/", ShopCatalogues::Dolls());

    s.deviceData = std::make_unique<DeviceData>();

    BaseGameData<PlayerData>::Init("player.gd", &OnPlayerDataSaved);
}

bool App::IsInited() { return S().isInited; }

DeviceData* App::GetDeviceData() { return S().deviceData.get(); }

void App::Reset() {
    S() = State{};
    ShopCatalogues::Reset();
}
