// The level server's request handling on arbitrary frames: the first byte picks
// the chunk size the rest is fed in (0: one chunk); each whole frame is answered
// by one store, as a connection's frames are, and every answer must frame.
// Nothing may throw out of the store, and no answer may pass the frame limit.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net/protocol/packet.h"
#include "tests/fuzz/fuzz_frames.h"
#include "tools/level_server/level_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<PacketInfo> frames = GatherFuzzFrames(data, size);
    LevelStore store;
    for (const PacketInfo& frame : frames) {
        std::string problem;
        const auto answer = store.Answer(frame, problem);
        if (answer) {
            (void)LevelStore::Frame(*answer, 1);  // throws (and so fails) past the frame limit
        }
    }
    return 0;
}
