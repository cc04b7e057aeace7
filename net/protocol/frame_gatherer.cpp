/*
 * Decodes a byte stream into frames with a small state machine that runs Length, Id, Type, Body
 * and back to Length. All progress lives in the members, so a chunk may end at any byte and the
 * next Feed resumes there. Both header counts share _count and _countBytes, which are cleared
 * after each count. A framing error leaves the gatherer broken until Reset, because the start of
 * the next frame is no longer known.
 */
#include "net/protocol/frame_gatherer.h"

#include <algorithm>

namespace {

// Bodies up to this size are allocated whole when their header completes; longer
// ones grow with the bytes that arrive, so a header alone cannot claim the limit.
constexpr std::uint32_t WholeBodyReserve = 64 * 1024;

}  // namespace

FrameGatherer::FrameGatherer(std::uint32_t maxBodyLength) : _maxBodyLength(maxBodyLength) {}

void FrameGatherer::Feed(std::span<const std::uint8_t> chunk, std::vector<PacketInfo>& frames) {
    if (_isBroken) {
        throw FramingError("the stream broke at an earlier framing error; reset before feeding it");
    }
    std::size_t i = 0;
    while (i < chunk.size()) {
        switch (_stage) {
            case Stage::Length:
            case Stage::Type: {
                const std::uint8_t byte = chunk[i++];
                ++_headerLength;
                // Seven bits per byte, lowest group first, with the high bit meaning more follow:
                // AC 02 reads as 44 + (2 << 7) = 300. Five bytes carry 35 bits, hence the 64-bit
                // count.
                _count |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * _countBytes);
                ++_countBytes;
                if ((byte & 0x80) != 0) {
                    if (_countBytes == 5) {
                        Fail(std::string(_stage == Stage::Length ? "body length" : "packet type") +
                             " of a frame header runs past 5 bytes");
                    }
                    break;
                }
                if (_stage == Stage::Length) {
                    // Compared before narrowing to 32 bits, so an oversized count cannot wrap to a
                    // small length.
                    if (_count > _maxBodyLength) {
                        Fail("frame body of " + std::to_string(_count) + " bytes is over the limit of " +
                             std::to_string(_maxBodyLength) + " bytes");
                    }
                    _bodyTotal = static_cast<std::uint32_t>(_count);
                    _stage = Stage::Id;
                } else {
                    // Keeps the low 32 bits, so a negative type arrives as a five-byte count: FF
                    // FF FF FF 0F is -1.
                    _type = static_cast<std::int32_t>(static_cast<std::uint32_t>(_count));
                    _stage = Stage::Body;
                    _body.clear();
                    _body.reserve(std::min(_bodyTotal, WholeBodyReserve));
                    // An empty body must finish here: the Body stage runs only when another byte
                    // is present, so the frame would otherwise wait for the next one.
                    if (_bodyTotal == 0) {
                        FinishFrame(frames);
                    }
                }
                _count = 0;
                _countBytes = 0;
                break;
            }
            case Stage::Id:
                _receivedPacketId = chunk[i++];
                ++_headerLength;
                _stage = Stage::Type;
                break;
            case Stage::Body: {
                // Takes no more than this frame still lacks; the rest of the chunk belongs to the
                // next frame.
                const std::size_t wanted = _bodyTotal - _body.size();
                const std::size_t taken = std::min(wanted, chunk.size() - i);
                _body.insert(_body.end(), chunk.begin() + static_cast<std::ptrdiff_t>(i),
                             chunk.begin() + static_cast<std::ptrdiff_t>(i + taken));
                i += taken;
                if (_body.size() == _bodyTotal) {
                    FinishFrame(frames);
                }
                break;
            }
        }
    }
}

void FrameGatherer::Reset() {
    _stage = Stage::Length;
    _count = 0;
    _countBytes = 0;
    _headerLength = 0;
    _bodyTotal = 0;
    _receivedPacketId = 0;
    _type = 0;
    _body = {};
    _isBroken = false;
}

void FrameGatherer::Fail(const std::string& message) {
    Reset();
    // Set after Reset, which clears the flag.
    _isBroken = true;
    throw FramingError(message);
}

void FrameGatherer::FinishFrame(std::vector<PacketInfo>& frames) {
    // The last argument is the frame's full size: a 300-byte body with a one-byte type has 2 + 1 +
    // 1 header bytes, so 304.
    frames.emplace_back(_type, std::move(_body), _headerLength + static_cast<std::int32_t>(_bodyTotal));
    // A moved-from vector has an unspecified state, so it is made empty explicitly.
    _body = {};
    _stage = Stage::Length;
    _headerLength = 0;
    _bodyTotal = 0;
}
