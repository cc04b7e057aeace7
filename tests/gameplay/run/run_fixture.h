#pragma once
// The run scene as the game starts it, headless with the real engine and physics: the
// application fixture's empty data folder and fresh state, the run's choices forgotten,
// every write of the player's record collected.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "game/game_types.h"
#include "app/loading.h"
#include "engine/base/files.h"
#include "engine/base/preferences.h"
#include "engine/base/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/services/video_ads.h"
#include "engine/tween/tweens.h"
#include "foundation/game_data/base_game_data.h"
#include "foundation/localization/sl.h"
#include "foundation/player/player_data.h"
#include "foundation/random/ks_random.h"
#include "gameplay/run/game.h"
#include "tests/app/app_fixture.h"
#include "ui/dialogs/message_box.h"

namespace runtest {

using Store = BaseGameData<PlayerData>;

class RunSceneTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ForgetChoices();
        RegisterGameTypes();
    }
    void TearDown() override {
        ForgetChoices();
        AppTest::TearDown();
    }
    /// The run's class-wide choices, as a new process has them.
    static void ForgetChoices() {
        Game::Clear();
        Game::_dollName.clear();
        Game::LaunchWhenReady.reset();
        engine::Time::SetTimeScale(1);
    }
    /// A new process: the application state and the run's choices forgotten.
    static void Restart() {
        AppTest::Restart();
        ForgetChoices();
    }

    /// Opens the record store (collecting every write) with `coins`, then the rest of
    /// the start-up. The catalogues come first, as in App::Init, so the fresh record
    /// owns the free items.
    void StartGame(std::int32_t coins = 0, std::function<void(PlayerData&)> edit = {}) {
        App::BuildCatalogue("Levels/", ShopCatalogues::Levels());
        App::BuildCatalogue("Props/", ShopCatalogues::Properties());
        App::BuildCatalogue("Vehicles/", ShopCatalogues::Vehicles());
        App::BuildCatalogue("Dolls/", ShopCatalogues::Dolls());
        Store::Init("player.gd", [this](const PlayerData& record, const std::optional<std::vector<std::uint8_t>>&) {
            writes.push_back(record);
        });
        Store::Save([coins, &edit](PlayerData& data) {
            data.SetCoins(coins);
            if (edit) edit(data);
        });
        writes.clear();
        App::Init();
    }

    /// Loads the run scene on `level` and runs its set-up, with the random generator
    /// reseeded (see SeedRandom) once the run controller has seeded it from the clock.
    Game* LoadRun(const std::string& level) {
        App::CurrentLevelName = level;
        if (!engine::SceneManager::LoadSceneNow("Game")) return nullptr;
        runSeed = SeedRandom(runSeed);
        Step(3);
        return Game::Instanse();
    }

    /// Reseeds the shared random generator, which the run seeds from the clock, so a run
    /// plays the same every time. LEVEL_RUN_SEED in the environment replaces `seed`, for
    /// sweeps over many seeds (tools/content/levels/settle_sweep.sh).
    static std::int32_t SeedRandom(std::int32_t seed) {
        if (const char* text = std::getenv("LEVEL_RUN_SEED")) seed = static_cast<std::int32_t>(std::strtol(text, nullptr, 10));
        // The hazards' generator seeds the shared one from the clock at its first use in
        // the process; a first use here keeps it from doing so in the middle of the run.
        KSRandom::Value();
        engine::Random::InitState(seed);
        return seed;
    }

    /// The seed LoadRun gives the random generator (the one used, after LoadRun).
    std::int32_t runSeed = 1;
    /// Every write of the player's record since StartGame, in order.
    std::vector<PlayerData> writes;
};

}  // namespace runtest
