// Loading the player's list of custom levels at start-up: 100 level files of 40 items,
// each with its 240 x 180 thumbnail, read from "CustomLevels/" (goal: under 100 ms with
// the thumbnails decoded for the list's tiles).

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <unistd.h>
#include <string>
#include <vector>

#include "editor/storage/custom_levels_manager.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/render/image.h"
#include "foundation/custom_level/custom_level.h"

namespace {

namespace fs = std::filesystem;

// A thumbnail as the editor makes them: a sky, a ground and a few shapes, so that
// it compresses like a real one rather than like a flat colour.
std::vector<std::uint8_t> Thumbnail(int seed) {
    engine::Image image(240, 180);
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 240; ++x) {
            const bool ground = y > 120 + int(10 * std::sin((x + seed) * 0.05));
            const bool block = ((x / 30 + y / 30 + seed) % 5) == 0 && !ground;
            engine::Color32 c = ground ? engine::Color32{90, 70, 50, 255} : engine::Color32{140, 200, 240, 255};
            if (block) c = engine::Color32{uint8_t(200 + seed % 50), 80, 60, 255};
            image.SetPixel(x, y, c);
        }
    return image.EncodePng();
}

class ListFolder {
public:
    explicit ListFolder(int levels) {
        _path = fs::temp_directory_path() / ("fling-level-list-" + std::to_string(::getpid()));
        fs::remove_all(_path);
        fs::create_directories(_path);
        engine::Files::SetDataFolder(_path);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> place(-20.0f, 20.0f);
        for (int i = 0; i < levels; ++i) {
            CustomLevel level("Level " + std::to_string(i));
            std::vector<CapturedLevelItem> items;
            for (int k = 0; k < 40; ++k) {
                CapturedLevelItem item;
                item.Name = k % 3 == 0 ? "Block" : k % 3 == 1 ? "Saw" : "Ramp";
                item.Position = {place(random), place(random), 0};
                item.Rotation = {0, 0, 15.0f * float(k % 24)};
                item.Speed = k % 7;
                items.push_back(item);
            }
            level.FillLevelItems(items, false);
            level.Image = Thumbnail(i);
            CustomLevelsManager::SaveLevel(level);
        }
    }
    ~ListFolder() {
        engine::Files::SetDataFolder({});
        fs::remove_all(_path);
    }

private:
    fs::path _path;
};

// range(0): 0 reads the records only, 1 also decodes every thumbnail.
void BM_LoadCustomLevelList(benchmark::State& state) {
    engine::Log::SetConsoleSink(false);  // one "LOAD LEVEL" line per file
    ListFolder folder(100);
    const bool decode = state.range(0) != 0;
    for (auto _ : state) {
        std::vector<std::shared_ptr<CustomLevel>> levels = CustomLevelsManager::LoadLevels();
        if (decode) {
            for (const auto& level : levels) {
                engine::Image image = engine::Image::DecodePng(*level->Image, "thumbnail");
                benchmark::DoNotOptimize(image);
            }
        }
        if (levels.size() != 100) state.SkipWithError("not every level was read");
        benchmark::DoNotOptimize(levels.data());
    }
    engine::Log::SetConsoleSink(true);
}
BENCHMARK(BM_LoadCustomLevelList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
