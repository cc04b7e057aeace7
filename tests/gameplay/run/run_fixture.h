#pragma once
// The run scene as the game starts it, headless with the real engine and physics: an
// empty data folder, the application state made anew, every write of the player's
// record collected.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/game_types.h"
#include "app/loading.h"
#include "engine/base/files.h"
#include "engine/base/preferences.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/services/video_ads.h"
#include "engine/tween/tweens.h"
#include "foundation/game_data/base_game_data.h"
#include "foundation/localization/sl.h"
#include "foundation/player/player_data.h"
#include "gameplay/run/game.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"
#include "ui/dialogs/message_box.h"

namespace runtest {

using Store = BaseGameData<PlayerData>;

class RunSceneTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Files::SetDataFolder(_data.Path());
        engine::Preferences::Reset();
        const char* language = std::getenv("LANGUAGE");
        _language = language ? std::optional<std::string>(language) : std::nullopt;
        setenv("LANGUAGE", "en", 1);
        Restart();
        RegisterGameTypes();
    }
    void TearDown() override {
        Restart();
        if (_language) {
            setenv("LANGUAGE", _language->c_str(), 1);
        } else {
            unsetenv("LANGUAGE");
        }
        engine::Preferences::Reset();
        engine::Files::SetDataFolder({});
        EngineTest::TearDown();
    }
    static void Restart() {
        engine::World::Get().Reset();
        Loading::Reset();
        engine::VideoAds::Reset();
        App::Reset();
        Store::Reset();
        PlayerData::ResetPlayClock();
        Sl::Reset();
        engine::Tweens::KillAll();
        Game::Clear();
        Game::_dollName.clear();
        Game::LaunchWhenReady.reset();
        engine::Time::SetTimeScale(1);
    }

    /// Opens the record store (collecting every write) with `coins`, then the rest of
    /// the start-up.
    void StartGame(std::int32_t coins = 0, std::function<void(PlayerData&)> edit = {}) {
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

    /// Loads the run scene on `level` and runs its set-up.
    Game* LoadRun(const std::string& level) {
        App::CurrentLevelName = level;
        if (!engine::SceneManager::LoadSceneNow("Game")) return nullptr;
        Step(3);
        return Game::Instanse();
    }

    /// Runs frames of 1/60 s until `done`, at most `seconds` of real time.
    template <class F>
    static bool StepUntil(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    std::vector<PlayerData> writes;

private:
    enginetest::TempFolder _data;
    std::optional<std::string> _language;
};

}  // namespace runtest
