// Feeds arbitrary bytes to the typed reads of the replay files: the ".rpl" replay
// (decoded, bounded and put in order for playback, its level and component kinds
// taken) and the ".add" run record. Anything but a ReplayFileError is a bug.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "replay/replay.h"
#include "replay/replay_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    try {
        const Replay replay = ReplayManager::DecodeReplay(bytes, "fuzz.rpl");
        for (const auto& curve : replay.Curves()) {
            try {
                (void)curve->Type();
            } catch (const std::runtime_error&) {
                // a component kind this game does not record: playback skips the curve
            }
            for (std::size_t k = 1; k < curve->Keys().size(); ++k)
                if (curve->Keys()[k].Time < curve->Keys()[k - 1].Time) __builtin_trap();  // the check sorts keys
        }
        (void)replay.GetCustomLevel();
    } catch (const ReplayFileError&) {
    }
    try {
        (void)ReplayManager::DecodeRunRecord(bytes, "fuzz.add");
    } catch (const ReplayFileError&) {
    }
    return 0;
}
