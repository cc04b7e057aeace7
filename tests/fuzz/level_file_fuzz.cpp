// Feeds arbitrary bytes to the typed read of a ".lvl" file: the stream, the level
// records and the checks a level from outside passes. A LevelFileError is the only
// way to refuse; a level that is taken must write and read back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "editor/storage/custom_levels_manager.h"
#include "engine/base/log.h"
#include "foundation/custom_level/custom_level.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleSink(false);  // every mended level logs its warnings
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::shared_ptr<CustomLevel> level;
    try {
        level = CustomLevelsManager::Decode(std::span<const uint8_t>(data, size), "fuzz");
    } catch (const LevelFileError&) {
        return 0;
    }
    if (!level || !level->LevelItemsInfo || !level->ZorblingZonePosition || !level->CameraPosition) std::abort();
    // Everything kept must survive its own file.
    auto again = CustomLevelsManager::Decode(CustomLevelsManager::Encode(*level), "fuzz again");
    if (again->LevelItemsInfo->size() != level->LevelItemsInfo->size()) std::abort();
    return 0;
}
