#pragma once
// One received frame: its packet type and body, as the frame gatherer hands it on.

#include <cstdint>
#include <utility>
#include <vector>

/// A whole received frame; the packet id byte is not kept (nothing reads it).
class PacketInfo {
public:
    /// A frame of `type` with `body`, `totalLength` bytes long with its header.
    PacketInfo(std::int32_t type, std::vector<std::uint8_t> body, std::int32_t totalLength)
        : _type(type), _body(std::move(body)), _totalLength(totalLength) {}

    /// Packet type from the frame header.
    std::int32_t Type() const { return _type; }
    /// The body bytes, exactly as many as the header said.
    const std::vector<std::uint8_t>& Body() const { return _body; }
    /// Length of the whole frame, header and body.
    std::int32_t TotalLength() const { return _totalLength; }

private:
    std::int32_t _type;
    std::vector<std::uint8_t> _body;
    std::int32_t _totalLength;
};
