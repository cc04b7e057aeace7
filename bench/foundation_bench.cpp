// The player record's save: re-read, decode, change, encode and atomic write of "player.gd".
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "foundation/player/player_data.h"

namespace {

// A well-played record: 200 bought items, 50 level records, 500 online ratings.
PlayerData BigRecord() {
    PlayerData data = PlayerData::CreateFresh();
    for (int i = 0; i < 200; ++i) data.BuyItem("Item number " + std::to_string(i));
    for (int i = 0; i < 50; ++i) data.SetAndSaveLevelRecord("Level number " + std::to_string(i), 1000 + i);
    for (int i = 0; i < 500; ++i) data.RateOnlineLevel(10000 + i, static_cast<std::uint8_t>(i % 6));
    for (int i = 0; i < 40; ++i) data.AddFavoriteOnlineLevelsIds(20000 + i);
    return data;
}

void BM_PlayerDataSave(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / ("fling-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    engine::Files::SetDataFolder(folder);
    engine::Log::SetConsoleSink(false);
    BaseGameData<PlayerData>::Reset();
    BaseGameData<PlayerData>::Init("player.gd", nullptr);
    BaseGameData<PlayerData>::Save(BigRecord());
    const auto bytes = engine::Files::ReadAll("player.gd").size();

    for (auto _ : state) {
        BaseGameData<PlayerData>::Save([](PlayerData& data) { data.SetCoins(data.Coins() + 1); });
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);

    BaseGameData<PlayerData>::Reset();
    engine::Files::SetDataFolder({});
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PlayerDataSave)->Unit(benchmark::kMicrosecond);

// The in-memory part of a save: encode and decode the same record, no file.
void BM_PlayerDataEncodeDecode(benchmark::State& state) {
    const PlayerData data = BigRecord();
    for (auto _ : state) {
        auto bytes = GameDataService::Serialize(&data);
        auto back = GameDataService::Deserialize<PlayerData>(*bytes);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_PlayerDataEncodeDecode)->Unit(benchmark::kMicrosecond);

// The durable part of a save alone: the atomic replace of a file of the same size.
void BM_AtomicWriteOfTheSameSize(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / ("fling-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    engine::Files::SetDataFolder(folder);
    const PlayerData data = BigRecord();
    const auto bytes = *GameDataService::Serialize(&data);
    for (auto _ : state) engine::Files::WriteAll("player.gd", bytes);
    engine::Files::SetDataFolder({});
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AtomicWriteOfTheSameSize)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
