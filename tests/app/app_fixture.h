#pragma once
// What a new process of the game starts with: an empty data folder and preference
// store, no application state, English texts, no overlay, default service stand-ins.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/app.h"
#include "app/gpgs.h"
#include "app/loading.h"
#include "engine/base/files.h"
#include "engine/base/preferences.h"
#include "engine/core/loop.h"
#include "engine/services/video_ads.h"
#include "engine/tween/tweens.h"
#include "foundation/game_data/base_game_data.h"
#include "foundation/localization/sl.h"
#include "foundation/player/player_data.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace apptest {

using Store = BaseGameData<PlayerData>;

class AppTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Files::SetDataFolder(_data.Path());
        engine::Preferences::Reset();
        const char* language = std::getenv("LANGUAGE");
        _language = language ? std::optional<std::string>(language) : std::nullopt;
        setenv("LANGUAGE", "en", 1);
        Restart();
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
    /// Forgets every class-wide state, as a new process would.
    static void Restart() {
        Loading::Reset();
        engine::VideoAds::Reset();
        App::Reset();
        Store::Reset();
        PlayerData::ResetPlayClock();
        Sl::Reset();
        engine::Tweens::KillAll();
        engine::World::Get().Reset();
    }
    /// Runs frames of 1/60 s until `done` or `seconds` of real time have passed.
    template <class F>
    static bool StepUntil(F done, double seconds = 5.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    const enginetest::TempFolder& Data() const { return _data; }

private:
    enginetest::TempFolder _data;
    std::optional<std::string> _language;
};

}  // namespace apptest
