/*
 * Gives each test its own process-wide state: SetUp points file access at a temporary folder and
 * resets preferences and stores, and TearDown resets them again before the folder is unset. Stores
 * are left closed, so a test that needs one calls Init itself.
 */
#pragma once
// A clean engine with its own data folder, empty preferences and closed stores.

#include <filesystem>

#include "engine/base/files.h"
#include "engine/base/preferences.h"
#include "foundation/localization/sl.h"
#include "foundation/player/player_data.h"
#include "foundation/player/shop_catalogue.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace foundationtest {

class DataFolderTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Files::SetDataFolder(_folder.Path());
        engine::Preferences::Reset();
        CloseStores();
    }
    void TearDown() override {
        CloseStores();
        engine::Preferences::Reset();
        engine::Files::SetDataFolder({});
        EngineTest::TearDown();
    }
    static void CloseStores() {
        BaseGameData<PlayerData>::Reset();
        ShopCatalogues::Reset();
        PlayerData::ResetPlayClock();
        Sl::Reset();
    }
    const std::filesystem::path& Folder() const { return _folder.Path(); }

private:
    // Members are destroyed after TearDown, so the data folder is unset while this object still
    // exists.
    enginetest::TempFolder _folder;
};

}  // namespace foundationtest
