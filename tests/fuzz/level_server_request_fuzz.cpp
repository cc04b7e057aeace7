// The level server's request handling on arbitrary frames: the first byte picks
// the chunk size the rest is fed in (0: one chunk); each whole frame is answered
// by one store, as a connection's frames are, and every answer must frame.
// Nothing may throw out of the store, and no answer may pass the frame limit.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "net/protocol/frame_gatherer.h"
#include "net/protocol/packet.h"
#include "tools/level_server/level_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> stream(data + 1, size - 1);
    const std::size_t chunkSize = data[0] == 0 ? stream.size() : data[0];
    FrameGatherer gatherer;
    std::vector<PacketInfo> frames;
    try {
        for (std::size_t i = 0; i < stream.size(); i += chunkSize) {
            gatherer.Feed(stream.subspan(i, std::min(chunkSize, stream.size() - i)), frames);
        }
    } catch (const FramingError&) {
    }
    LevelStore store;
    for (const PacketInfo& frame : frames) {
        std::string problem;
        const auto answer = store.Answer(frame, problem);
        if (answer) {
            (void)Packet::Serialize(answer.get(), 1);  // throws (and so fails) past the frame limit
        }
    }
    return 0;
}
