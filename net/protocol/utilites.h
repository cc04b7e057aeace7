#pragma once
// Frame header counts (unsigned LEB128) and the one-line text form of packets
// used by the packet log (its field writer is PacketText).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/base/record_fields.h"
#include "net/protocol/packet_text.h"
#include "net/protocol/serializer.h"

class Packet;

/// Static helpers of the packet layer.
class Utilites {
public:
    /// Largest body a frame may declare (8 MiB; a level with its thumbnail is far
    /// smaller). A longer frame is refused by the sender and drops the connection
    /// at the receiver.
    static constexpr std::uint32_t MaxBodyLength = 8u << 20;

    /// The value as an unsigned 32-bit LEB128 count: 0 -> 00, 128 -> 80 01, -1 -> FF FF FF FF 0F.
    static std::vector<std::uint8_t> GetDynamicBytes(std::int32_t value);

    /// Reads one LEB128 count at `offset`: at most five bytes (a fifth byte ends it
    /// whatever its high bit), bits above 31 dropped. Throws std::out_of_range when
    /// the count runs past the end.
    static std::int32_t GetDynamicInt(std::span<const std::uint8_t> bytes, std::int32_t offset,
                                      std::uint8_t& bytesCount);

    /// "GetLevelInfosClient {SortType:Date,Count:8,Page:0,Ids:null}".
    static std::string ToJson(const Packet& packet);

    /// Containers longer than this show only their count, "[...51...]".
    static constexpr std::size_t MaxShownElements = PacketText::MaxShownElements;
};
