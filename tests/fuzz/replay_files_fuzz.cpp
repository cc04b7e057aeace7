// Feeds arbitrary bytes to the typed reads of the replay files: the ".rpl" replay
// (decoded, bounded and put in order for playback, its level and component kinds
// taken, then made into the playback clip of a recorder) and the ".add" run record.
// Anything but a ReplayFileError is a bug.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "replay/replay.h"
#include "replay/replay_manager.h"

namespace {

ReplayManager& Recorder() {
    static ReplayManager* manager = [] {
        engine::Log::SetConsoleSink(false);
        return engine::GameObject::Create("Replay")->AddComponent<ReplayManager>();
    }();
    return *manager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    try {
        auto decoded = std::make_shared<Replay>(ReplayManager::DecodeReplay(bytes, "fuzz.rpl"));
        const Replay& replay = *decoded;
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
        Recorder().SetReplay(decoded);
        Recorder().SetReplayTime(Recorder().ReplayLength() / 2);
        Recorder().SetReplay(nullptr);
    } catch (const ReplayFileError&) {
    }
    try {
        (void)ReplayManager::DecodeRunRecord(bytes, "fuzz.add");
    } catch (const ReplayFileError&) {
    }
    return 0;
}
