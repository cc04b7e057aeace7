#include "net/protocol/packet.h"

#include <stdexcept>

#include "net/protocol/utilites.h"

std::vector<std::uint8_t> Packet::Serialize(const Packet* packet, std::uint8_t id) {
    if (packet == nullptr) {
        throw std::invalid_argument("packet can't be null");
    }
    const BasePacketTypeAttribute* attribute = packet->FindTypeAttribute();
    if (attribute == nullptr) {
        throw std::logic_error("Packet " + std::string(packet->ClassName()) + " has no BasePacketTypeAttribute");
    }
    // Bodies are written into a buffer kept per thread, so a large body does not
    // grow a fresh buffer step by step; the frame is then copied out at its size.
    thread_local std::vector<std::uint8_t> scratch;
    Serializer::KSWriter writer(std::move(scratch));
    try {
        packet->WriteBody(writer);
    } catch (...) {
        scratch = writer.TakeBytes();
        throw;
    }
    scratch = writer.TakeBytes();
    const std::size_t bodyLength = scratch.size();
    if (bodyLength > Utilites::MaxBodyLength) {
        // The receiver would drop the connection at such a header.
        throw std::length_error("Packet " + std::string(packet->ClassName()) + " body of " +
                                std::to_string(bodyLength) + " bytes is over the frame limit of " +
                                std::to_string(Utilites::MaxBodyLength) + " bytes");
    }
    const auto lengthBytes = Utilites::GetDynamicBytes(static_cast<std::int32_t>(bodyLength));
    const auto typeBytes = Utilites::GetDynamicBytes(attribute->Type);
    std::vector<std::uint8_t> frame;
    frame.reserve(lengthBytes.size() + 1 + typeBytes.size() + bodyLength);
    frame.insert(frame.end(), lengthBytes.begin(), lengthBytes.end());
    frame.push_back(id);
    frame.insert(frame.end(), typeBytes.begin(), typeBytes.end());
    frame.insert(frame.end(), scratch.begin(), scratch.end());
    return frame;
}
