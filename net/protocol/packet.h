#pragma once
// The packet base classes and the per-class packet type. A concrete packet
// derives from PacketClass (packet_class.h), lists its fields with
// FLING_FIELDS and declares
//     static constexpr PacketTypeAttribute TypeAttribute{PacketType::...};

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "net/protocol/packet_type.h"
#include "net/protocol/serializer.h"

/// The packet type number of a packet class.
struct BasePacketTypeAttribute {
    /// The number written in the frame header.
    std::int32_t Type;

    /// A class of packet type `type`.
    constexpr explicit BasePacketTypeAttribute(std::int32_t type) : Type(type) {}
};

/// The packet type of a class of this protocol, by its PacketType member.
struct PacketTypeAttribute : BasePacketTypeAttribute {
    /// A class of packet type `type`.
    constexpr explicit PacketTypeAttribute(PacketType type) : BasePacketTypeAttribute(static_cast<std::int32_t>(type)) {}
};

/// Base of every packet; carries no fields of its own.
class Packet {
public:
    /// Packets are used through Packet pointers and references.
    virtual ~Packet() = default;

    /// The whole frame of `packet`: body length, `id`, packet type, body.
    /// Throws std::invalid_argument for no packet, std::logic_error for a class
    /// without TypeAttribute (before its body is written), std::length_error for a
    /// body over Utilites::MaxBodyLength, and SerializerError from the body.
    static std::vector<std::uint8_t> Serialize(const Packet* packet, std::uint8_t id);

    /// Switches the packet log lines (">> ..." on send, "<< ..." on decode); off at start.
    static inline bool IsLogPackets = false;
    /// Where packet log lines go (the engine log's information level, set by the
    /// client); nothing is written while it is empty.
    static inline std::function<void(const std::string&)> LogWriter;

private:
    friend class Utilites;
    template <class, class>
    friend class PacketClass;

    virtual std::string_view ClassName() const = 0;
    virtual const BasePacketTypeAttribute* FindTypeAttribute() const = 0;
    virtual void WriteBody(Serializer::KSWriter& writer) const = 0;
    virtual void AppendText(std::string& text) const = 0;
};

/// Base of the requests the game sends; their names end in Client.
class ClientPacket : public Packet {};

/// Base of the responses the server sends; their names end in Server.
class ServerPacket : public Packet {};
