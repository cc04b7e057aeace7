#pragma once
// Splits a received byte stream into whole frames (body length, id, packet
// type, body), however the stream is cut into chunks.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/protocol/packet_info.h"
#include "net/protocol/utilites.h"

/// A frame header that cannot start a sound frame. The stream after it cannot
/// be trusted: drop the connection and Reset the gatherer.
class FramingError : public std::runtime_error {
public:
    /// An error with a message for the log.
    explicit FramingError(const std::string& message) : std::runtime_error(message) {}
};

/// Gathers frames across chunks. One gatherer serves one connection; Reset it
/// when a connection starts so that no partial frame of the last one survives.
class FrameGatherer {
public:
    /// Frames whose body length is above `maxBodyLength` are framing errors.
    explicit FrameGatherer(std::uint32_t maxBodyLength = Utilites::MaxBodyLength);

    /// Takes the next chunk and appends each frame it completes to `frames`, in
    /// stream order. A header count of more than five bytes or a body length over
    /// the limit throws FramingError before any body is allocated; frames completed
    /// earlier in the chunk stay in `frames`, and the gatherer then refuses every
    /// chunk (FramingError) until Reset.
    void Feed(std::span<const std::uint8_t> chunk, std::vector<PacketInfo>& frames);

    /// Forgets any partial frame and a past framing error.
    void Reset();

    /// Whether a frame has begun and is not complete.
    bool IsInFrame() const { return _stage != Stage::Length || _countBytes > 0; }
    /// The body length the frame in progress declared; 0 until its header is whole.
    std::uint32_t DeclaredBodyLength() const { return _stage == Stage::Body ? _bodyTotal : 0; }

private:
    enum class Stage { Length, Id, Type, Body };

    [[noreturn]] void Fail(const std::string& message);
    void FinishFrame(std::vector<PacketInfo>& frames);

    std::uint32_t _maxBodyLength;
    Stage _stage = Stage::Length;
    std::uint64_t _count = 0;  // the header count being read
    int _countBytes = 0;
    int _headerLength = 0;
    std::uint32_t _bodyTotal = 0;
    std::uint8_t _receivedPacketId = 0;
    std::int32_t _type = 0;
    std::vector<std::uint8_t> _body;
    bool _isBroken = false;
};
