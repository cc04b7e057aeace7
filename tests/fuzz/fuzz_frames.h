#pragma once
// The first step of the frame fuzz targets: arbitrary bytes cut into chunks and
// gathered into whole frames as a connection would receive them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "net/protocol/frame_gatherer.h"

/// The whole frames in `data` after its first byte, which picks the size of the
/// chunks the rest is fed in (0: one chunk). Frames before a framing error count.
inline std::vector<PacketInfo> GatherFuzzFrames(const std::uint8_t* data, std::size_t size) {
    std::vector<PacketInfo> frames;
    if (size == 0) {
        return frames;
    }
    const std::span<const std::uint8_t> stream(data + 1, size - 1);
    const std::size_t chunkSize = data[0] == 0 ? stream.size() : data[0];
    FrameGatherer gatherer;
    try {
        for (std::size_t i = 0; i < stream.size(); i += chunkSize) {
            gatherer.Feed(stream.subspan(i, std::min(chunkSize, stream.size() - i)), frames);
        }
    } catch (const FramingError&) {
        // the frames before the error are still whole
    }
    return frames;
}
