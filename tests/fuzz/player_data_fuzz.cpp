// The player's record "player.gd" read as the game opens it at start: the file in
// the data folder, reversed Base64 of the record's stream, through the record's own
// store (a damaged file moved aside, a fresh record in its place, loaded values
// brought into range). Whatever the bytes, the store ends with a record, a change
// saved to it reads back the same, and what the menu shows of it can be made.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/core/assets.h"
#include "foundation/game_data/base_game_data.h"
#include "foundation/game_data/game_data_service.h"
#include "foundation/player/player_data.h"
#include "foundation/player/statistics_name.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = FuzzFolder("player-data");
    return folder;
}

using Store = BaseGameData<PlayerData>;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Files::SetDataFolder(Folder());
    engine::Assets::SetRoot(FLING_SOURCE_DIR "/assets");  // the texts of the record's summary
    engine::Log::SetConsoleSink(false);  // every damaged file logs its fault
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Store::Reset();
    EmptyFuzzFolder(Folder());
    engine::Files::WriteAll("player.gd", std::span(data, size));
    Store::Init("player.gd", nullptr);
    const auto opened = Store::Cached();
    if (!opened) __builtin_trap();
    (void)opened->ToString();
    (void)opened->GetLevelRecord("Simple Stairs");
    (void)opened->GetStatistics(StatisticsName::StartsCount);

    // A run's payout is saved through the store and reads back as it was written.
    Store::Save([](PlayerData& record) {
        record.AddCoins(25);
        record.AddStatistics(StatisticsName::StartsCount, 1);
        record.SetAndSaveLevelRecord("Simple Stairs", record.GetLevelRecord("Simple Stairs") + 1);
    });
    Store::FinishWrites();
    const auto saved = Store::Cached();
    const auto again = Store::Load();
    if (!saved || !again) __builtin_trap();
    // Compared as bytes: a progress value that is not a number equals itself there.
    if (GameDataService::Serialize(again.get()) != GameDataService::Serialize(saved.get())) __builtin_trap();
    return 0;
}
