// The online level browser filling a page: a reply of 8 listings arrives and the
// list is filled, each entry with its level and its 240 x 180 thumbnail from the
// download cache (goal: under 4 ms).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/app.h"
#include "editor/storage/custom_levels_cache.h"
#include "engine/base/log.h"
#include "engine/core/scene_manager.h"
#include "engine/host/host.h"
#include "engine/render/image.h"
#include "foundation/custom_level/custom_level.h"
#include "game/game_types.h"
#include "net/browser/online_levels_screen.h"
#include "net/protocol/serializer.h"
#include "ui/screens/screen_manager.h"

namespace {

// A thumbnail as the editor makes them: sky, ground and a few blocks.
std::vector<std::uint8_t> Thumbnail(int seed) {
    engine::Image image(240, 180);
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 240; ++x) {
            // The horizon is a wave around row 120, at most 10 pixels up or down, and the seed
            // shifts it sideways so that the thumbnails differ.
            const bool ground = y > 120 + int(10 * std::sin((x + seed) * 0.05));
            // Blocks are 30-pixel tiles on every fifth diagonal, cut off at the ground. With seed
            // 0 they include tile (0, 0) and tile (2, 3), as 2 + 3 = 5.
            const bool block = ((x / 30 + y / 30 + seed) % 5) == 0 && !ground;
            engine::Color32 c = ground ? engine::Color32{90, 70, 50, 255} : engine::Color32{140, 200, 240, 255};
            // The red part stays between 200 and 249, so it fits a byte for any seed that is not
            // negative.
            if (block) c = engine::Color32{uint8_t(200 + seed % 50), 80, 60, 255};
            image.SetPixel(x, y, c);
        }
    return image.EncodePng();
}

class BrowserBench {
public:
    BrowserBench() {
        // The last argument 0 keeps a value already set in the environment, so another driver can
        // be chosen from outside. The variables must be set before the host is built, for SDL to
        // find them when it starts.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        engine::Log::SetConsoleSink(false);
        _data = std::filesystem::temp_directory_path() / ("fling-browser-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_data);
        std::filesystem::create_directories(_data);
        engine::HostOptions options;
        options.headless = true;
        options.width = 1920;
        options.height = 1080;
        options.dataDir = _data.string();
        options.assetsDir = std::string(FLING_SOURCE_DIR) + "/assets";
        _host = std::make_unique<engine::Host>(options);
        RegisterGameTypes();
        App::Init();
        engine::SceneManager::LoadSceneNow("Menu");
        // Half a second of frames lets the menu start up before its screen is looked up.
        for (int i = 0; i < 30; ++i) _host->StepFrame(1.0 / 60.0);
        _screen = ScreenManager::Get<OnlineLevelsScreen>();
        // Without the screen the reply stays empty, so a caller must test Screen() before using
        // ReplyBody().
        if (!_screen) return;
        ScreenManager::Show(*_screen, {});
        // A further second of frames after showing the screen keeps its opening out of the timed
        // part.
        for (int i = 0; i < 60; ++i) _host->StepFrame(1.0 / 60.0);
        // The page's levels are in the download cache, as after the first visit.
        std::map<std::int32_t, std::shared_ptr<CustomLevel>> levels;
        GetLevelInfosServer reply;
        reply.IsSuccess = true;
        reply.IsNextPageEmpty = false;
        // The list is optional in the reply and must be created before the loop adds to it.
        reply.LevelInfos.emplace();
        for (int i = 0; i < 8; ++i) {
            auto level = std::make_shared<CustomLevel>("Level " + std::to_string(i));
            level->Image = Thumbnail(i);
            level->IsValid = true;
            // The cache key must equal the listing's id, 100 to 107 here, because the id is what
            // links an entry to its cached level and thumbnail.
            levels[100 + i] = level;
            auto info = std::make_shared<LevelInfo>(level->Name, std::string("Player"));
            info->Id = 100 + i;
            info->Rate = 3.5f;
            info->PlayedTimes = 40 + i;
            reply.LevelInfos->push_back(info);
        }
        CustomLevelsCache::Add(levels);
        // Kept as bytes so that each timed pass begins with decoding, as when a reply arrives.
        _replyBody = Serializer::Serialize(reply);
    }
    ~BrowserBench() {
        // The host goes first because it was given the data folder that is deleted next.
        _host.reset();
        std::filesystem::remove_all(_data);
        engine::Log::SetConsoleSink(true);
    }
    OnlineLevelsScreen* Screen() const { return _screen; }
    const std::vector<std::uint8_t>& ReplyBody() const { return _replyBody; }

private:
    std::filesystem::path _data;
    std::unique_ptr<engine::Host> _host;
    OnlineLevelsScreen* _screen = nullptr;
    std::vector<std::uint8_t> _replyBody;
};

// From the reply's body to a list of 8 entries whose thumbnails are shown.
void BM_BrowserPageOf8WithThumbnails(benchmark::State& state) {
    // Starting the app and filling the cache happen here, outside the timed loop.
    BrowserBench bench;
    OnlineLevelsScreen* screen = bench.Screen();
    if (!screen) {
        state.SkipWithError("the menu has no online browser");
        return;
    }
    std::size_t shown = 0;
    for (auto _ : state) {
        // No frame is stepped in the loop, so the time covers decoding and filling the list but
        // not drawing it.
        const auto reply = Serializer::Deserialize<GetLevelInfosServer>(bench.ReplyBody());
        screen->InitLevelsInfos(*reply.LevelInfos, reply.IsNextPageEmpty);
        // Starts again at zero on each pass, so the check after the loop judges the last page
        // alone and not a running total.
        shown = 0;
        for (OnlineLevelItem* item : screen->Entries())
            if (item->IsClickable() && item->Image() && item->Image()->SpriteImage) ++shown;
    }
    // An entry without its picture would make the page cheaper to fill, so a count other than 8 is
    // reported as an error instead of a good time.
    if (shown != 8) state.SkipWithError("the page was not filled with 8 thumbnails");
    state.counters["entries"] = static_cast<double>(shown);
}
BENCHMARK(BM_BrowserPageOf8WithThumbnails)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
