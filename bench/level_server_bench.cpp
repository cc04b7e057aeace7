// The level server's store with 10,000 published levels, in SQLite (a database
// file, full sync: each publication on disk before its answer) against memory:
// the publish rate, and the latency of a page of 8 listings in each order
// (the first page and page 200).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "net/protocol/level_exchange_packets.h"
#include "net/protocol/serializer.h"
#include "tests/net/sample_levels.h"
#include "tools/level_server/level_store.h"
#include "tools/level_server/memory_level_storage.h"
#include "tools/level_server/sqlite_level_storage.h"

namespace {

// Both benchmarks publish this many levels. FilledStore also counts on it for the deep page: at 8
// listings a page, page 200 lies about 1,600 levels in, so a much smaller count would leave that
// page empty.
constexpr int Levels = 10'000;

// The values double as benchmark arguments: range(0) is cast back to this type, and the argument
// is labelled "sqlite", so 0 and 1 read as no and yes in the results.
enum Backend { Memory = 0, Sqlite = 1 };

std::filesystem::path DatabasePath(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("fling-level-bench-" + name + ".db");
}

std::unique_ptr<LevelStorage> MakeStorage(Backend backend, const std::string& name) {
    if (backend == Memory) {
        return std::make_unique<MemoryLevelStorage>();
    }
    const auto path = DatabasePath(name);
    // SQLite may keep a write-ahead log and a shared-memory file beside the database. All three
    // go, so the new store starts empty; removing a file that does not exist is not an error.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(path.string() + suffix);
    }
    return std::make_unique<SqliteLevelStorage>(path.string());
}

// A publication as players send them: 60 items and a 12 KiB thumbnail.
PacketInfo PublishFrame(int index) {
    const SaveLevelClient request("Player " + std::to_string(index % 97),
                                  MakeSampleLevel("Level " + std::to_string(index), 60, 12 * 1024));
    return PacketInfo(SaveLevelClient::TypeAttribute.Type, Serializer::Serialize(request), 0);
}

void Answer(LevelStore& store, const PacketInfo& frame) {
    std::string problem;
    const auto reply = store.Answer(frame, problem);
    if (!problem.empty()) {
        // A refused request stops the run, since otherwise its quick failure would be timed as if
        // it were an answer.
        throw std::runtime_error(problem);
    }
    benchmark::DoNotOptimize(reply);
}

void BM_Publish(benchmark::State& state) {
    const auto backend = static_cast<Backend>(state.range(0));
    std::vector<PacketInfo> frames;
    for (int i = 0; i < Levels; ++i) {
        // The requests are encoded before the timed loop, so only the store's own work counts.
        frames.push_back(PublishFrame(i));
    }
    for (auto _ : state) {
        // Each pass starts from an empty store. Opening and closing it fall inside the timing,
        // spread over 10,000 publications.
        LevelStore store(LevelStoreLimits{}, MakeStorage(backend, "publish"));
        for (const PacketInfo& frame : frames) {
            Answer(store, frame);
        }
    }
    state.SetItemsProcessed(state.iterations() * Levels);
}

// One store of 10,000 levels per backend, filled once, with plays and ratings
// spread so that each order differs.
LevelStore& FilledStore(Backend backend) {
    // The library may call a benchmark several times while it settles the iteration count, and
    // each backend has six argument sets, so the filled stores outlive the calls.
    static std::map<Backend, std::unique_ptr<LevelStore>> stores;
    auto& store = stores[backend];
    if (!store) {
        store = std::make_unique<LevelStore>(LevelStoreLimits{}, MakeStorage(backend, "listing"));
        for (int i = 0; i < Levels; ++i) {
            Answer(*store, PublishFrame(i));
            // Relies on the store numbering levels from 1 in the order of publication.
            const std::int32_t id = i + 1;
            // Plays run from 0 to 6 and ratings from 1 to 5. For i = 9 the level has id 10, 9 % 7
            // = 2 plays and a rating of 1 + 9 % 5 = 5.
            for (int play = 0; play < i % 7; ++play) {
                Answer(*store, PacketInfo(PlayLevelClient::TypeAttribute.Type,
                                          Serializer::Serialize(PlayLevelClient(id)), 0));
            }
            Answer(*store, PacketInfo(RateLevelClient::TypeAttribute.Type,
                                      Serializer::Serialize(RateLevelClient(id, 0, static_cast<std::uint8_t>(1 + i % 5))),
                                      0));
        }
    }
    return *store;
}

void BM_ListPage(benchmark::State& state) {
    const auto backend = static_cast<Backend>(state.range(0));
    const auto order = static_cast<LevelsSortType>(state.range(1));
    // The page travels as one byte, so page arguments must stay at or below 255.
    const auto page = static_cast<std::uint8_t>(state.range(2));
    LevelStore& store = FilledStore(backend);
    const PacketInfo frame(GetLevelInfosClient::TypeAttribute.Type,
                           Serializer::Serialize(GetLevelInfosClient(order, 8, page)), 0);
    for (auto _ : state) {
        Answer(store, frame);
    }
}

void ListArguments(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"sqlite", "order", "page"});
    for (const int backend : {Memory, Sqlite}) {
        for (const auto order : {LevelsSortType::Date, LevelsSortType::Rate, LevelsSortType::PlayedTimes}) {
            for (const int page : {0, 200}) {
                bench->Args({backend, static_cast<int>(order), page});
            }
        }
    }
}

}  // namespace

// One iteration is already 10,000 publications. Real time is used because CPU time would leave out
// the waits for the disk.
BENCHMARK(BM_Publish)->ArgName("sqlite")->Arg(Memory)->Arg(Sqlite)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListPage)->Apply(ListArguments)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
