/*
 * Packs 32-bit counts into seven-bit groups, lowest first, unpacks them again, and builds a
 * packet's log line from its class name and its own text.
 */
#include "net/protocol/utilites.h"

#include <stdexcept>

#include "net/protocol/packet.h"

std::vector<std::uint8_t> Utilites::GetDynamicBytes(std::int32_t value) {
    // Unsigned, so a negative value compares as large and shifts in zeros; signed, it would fail
    // the loop test and leave as one byte.
    auto remaining = static_cast<std::uint32_t>(value);
    std::vector<std::uint8_t> bytes;
    while (remaining > 0x7F) {
        // The cast keeps the low eight bits: 300 gives AC here, and the remaining 2 goes out after
        // the loop as 02.
        bytes.push_back(static_cast<std::uint8_t>(remaining | 0x80));
        remaining >>= 7;
    }
    bytes.push_back(static_cast<std::uint8_t>(remaining));
    return bytes;
}

std::int32_t Utilites::GetDynamicInt(std::span<const std::uint8_t> bytes, std::int32_t offset,
                                     std::uint8_t& bytesCount) {
    std::uint32_t result = 0;
    std::uint8_t count = 0;
    while (count < 5) {
        const auto index = static_cast<std::size_t>(offset) + count;
        if (offset < 0 || index >= bytes.size()) {
            throw std::out_of_range("frame header count at byte " + std::to_string(offset) +
                                    " runs past the end of " + std::to_string(bytes.size()) + " bytes");
        }
        const std::uint8_t byte = bytes[index];
        // The fifth byte is shifted by 28, so just its low four bits land in the result.
        result |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * count);
        ++count;
        if ((byte & 0x80) == 0) {
            break;
        }
    }
    // Set on success only; a throw leaves the caller's count untouched.
    bytesCount = count;
    return static_cast<std::int32_t>(result);
}

std::string Utilites::ToJson(const Packet& packet) {
    std::string text(packet.ClassName());
    text += ' ';
    packet.AppendText(text);
    return text;
}
