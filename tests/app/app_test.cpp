/*
 * Exercises start-up through App::Init against real files in the fixture's temporary folder: the
 * first player file, reloading, language choice and the shop catalogues. Restart() stands in for a
 * new process: it drops the in-memory state but leaves the folder alone, so what a second Init
 * sees must come from disk. DecodeFile reads the player file without going through the store.
 */
#include "app/app.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/files.h"
#include "engine/base/preferences.h"
#include "engine/core/assets.h"
#include "engine/nrbf/serializer.h"
#include "foundation/localization/sl.h"
#include "foundation/player/player_data.h"
#include "foundation/text/base64.h"
#include "gameplay/shop/shop_types.h"
#include "tests/foundation/log_capture.h"
#include "tests/app/app_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using Store = BaseGameData<PlayerData>;

class AppTest : public apptest::AppTest {
protected:
    // "player.gd" decoded by hand: reversed, Base64, MS-NRBF.
    static PlayerData DecodeFile() {
        // Undoes the storage steps in turn: the bytes are read back to front, the result is
        // decoded from Base64, and the stream is deserialized. Because the store's own loading is
        // bypassed, a mistake made alike in saving and loading would still show up.
        const auto bytes = engine::Files::ReadAll("player.gd");
        const std::string text(bytes.rbegin(), bytes.rend());
        const auto stream = Base64::Decode(text);
        EXPECT_TRUE(stream.has_value());
        return engine::nrbf::Read<PlayerData>(std::span<const std::uint8_t>(*stream));
    }
};

TEST_F(AppTest, FirstStartCreatesThePlayerFile) {
    ASSERT_FALSE(engine::Files::Exists("player.gd"));
    App::Init();
    ASSERT_TRUE(engine::Files::Exists("player.gd"));
    const PlayerData data = DecodeFile();
    EXPECT_EQ(data.Coins(), 100);
    // Every item priced below 1 is owned from the start, catalogue by catalogue.
    std::vector<std::string> free;
    // The order of this list matters, since the owned items are compared as a sequence: levels,
    // properties, vehicles, dolls, and by ascending price within each catalogue.
    for (const ShopCatalogue* c : {&App::Levels(), &App::Properties(), &App::Vehicles(), &App::Dolls()})
        for (const auto& [name, price] : *c)
            if (price < 1) free.push_back(name);
    EXPECT_FALSE(free.empty());
    EXPECT_EQ(data.BuyItems(), free);
    EXPECT_EQ(data.LevelRecords().size(), static_cast<std::size_t>(App::Levels().Count()));
    EXPECT_EQ(*Store::Cached(), data);
    ASSERT_NE(App::GetDeviceData(), nullptr);
    EXPECT_TRUE(App::GetDeviceData()->Sound.Value());
}

TEST_F(AppTest, SavedChangeSurvivesARestart) {
    App::Init();
    Store::Save([](PlayerData& data) {
        // A first start grants 100 coins, so 40 remain. After the restart that number is expected
        // both from the store and from the file itself.
        data.SetCoins(data.Coins() - 60);
        data.BuyItem("Small Ramp");
    });
    Restart();
    App::Init();
    EXPECT_EQ(Store::Cached()->Coins(), 40);
    EXPECT_TRUE(Store::Cached()->GetItemBuyStatus("Small Ramp"));
    EXPECT_EQ(DecodeFile().Coins(), 40);
}

TEST_F(AppTest, InitRunsOnce) {
    App::Init();
    // Differs from the 100 coins of a new player, so a second Init that created the data afresh
    // would be noticed.
    Store::Save([](PlayerData& data) { data.SetCoins(1); });
    App::Init();
    EXPECT_EQ(Store::Cached()->Coins(), 1);
    EXPECT_TRUE(App::IsInited());
}

TEST_F(AppTest, CataloguesAscendByPrice) {
    App::Init();
    auto names = [](const ShopCatalogue& c) {
        std::vector<std::string> out;
        for (const auto& [name, price] : c) out.push_back(name);
        return out;
    };
    EXPECT_EQ(names(App::Levels()).front(), "Simple Stairs");
    EXPECT_EQ(names(App::Dolls()).front(), "Simple");
    for (const ShopCatalogue* c : {&App::Levels(), &App::Properties(), &App::Vehicles(), &App::Dolls()}) {
        ASSERT_GT(c->Count(), 0);
        // Neighbours may share a price, hence "less or equal".
        for (std::size_t i = 1; i < c->Items().size(); ++i) EXPECT_LE(c->Items()[i - 1].second, c->Items()[i].second);
    }
}

TEST_F(AppTest, RussianFamilyOfSystemLanguagesSwitchesTexts) {
    for (const char* code : {"ru", "uk", "be"}) {
        // Restart clears the language chosen earlier, and the variable must be set before
        // App::Init picks one. The fixture's TearDown puts the original value back.
        Restart();
        setenv("LANGUAGE", code, 1);
        App::Init();
        EXPECT_EQ(Sl::CurrentLanguage()->Id(), "ru") << code;
    }
    Restart();
    setenv("LANGUAGE", "de", 1);
    App::Init();
    EXPECT_EQ(Sl::CurrentLanguage()->Id(), "en");
}

TEST_F(AppTest, CatalogueSkipsTemplatesWithoutAPrice) {
    foundationtest::LogCapture log;
    // The templates below name the type "BaseShopElement", so it has to be registered before they
    // are read.
    RegisterShopTypes();
    enginetest::TempFolder assets;
    assets.Write("Shop/Cheap.template.json",
                 R"({"object":{"name":"Cheap","components":[{"type":"BaseShopElement","fields":{"_price":5}}]}})");
    assets.Write("Shop/Free.template.json", R"({"object":{"name":"Free","components":[{"type":"BaseShopElement"}]}})");
    assets.Write("Shop/Plain.template.json", R"({"object":{"name":"Plain"}})");
    assets.Write("Shop/Broken.template.json", R"({"object":{"name":"Broken", "components": [)");
    assets.Write("Shop/Odd.template.json",
                 R"({"object":{"name":"Odd","components":[{"type":"BaseShopElement","fields":{"_price":-2}}]}})");
    const std::string root = engine::Assets::Root();
    engine::Assets::SetRoot(assets.Str());
    // Cleared at both changes of root, so that assets cached under one root are not served under
    // the other.
    engine::Assets::ClearCache();
    ShopCatalogue catalogue;
    App::BuildCatalogue("Shop/", catalogue);
    // Restored ahead of the checks, because a failing ASSERT leaves the test at once and would
    // otherwise keep the temporary root for later tests.
    engine::Assets::SetRoot(root);
    engine::Assets::ClearCache();
    // Three of the five templates count. Plain has no shop component and costs a warning, Broken
    // is cut-off JSON and costs an error. The rest sort as -2, 5, 1000, so a negative price is
    // kept as it is.
    ASSERT_EQ(catalogue.Count(), 3);
    EXPECT_EQ(catalogue.Items()[0], (ShopCatalogue::Entry{"Odd", -2}));
    EXPECT_EQ(catalogue.Items()[1], (ShopCatalogue::Entry{"Cheap", 5}));
    EXPECT_EQ(catalogue.Items()[2], (ShopCatalogue::Entry{"Free", 1000}));  // the default price
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "has no BaseShopElement"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "template 'Shop/Broken' cannot be read"), 1)
        << "a damaged file costs only its own item";
}

}  // namespace
