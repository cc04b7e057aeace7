#pragma once
// The base a concrete packet class derives from, which gives Packet its body
// writer, its type lookup and its text form from the class's FLING_FIELDS:
//
//   class PlayLevelClient final : public PacketClass<PlayLevelClient, ClientPacket> {
//   public:
//       static constexpr PacketTypeAttribute TypeAttribute{PacketType::PlayLevel};
//       std::int32_t Id = 0;
//       FLING_FIELDS(PlayLevelClient, Id)
//   };

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/record_fields.h"
#include "net/protocol/packet.h"
#include "net/protocol/serializer.h"
#include "net/protocol/packet_text.h"

/// Implements Packet for TPacket, which derives from it with TBase (ClientPacket
/// or ServerPacket) and has FLING_FIELDS.
template <class TPacket, class TBase>
class PacketClass : public TBase {
    static_assert(std::is_base_of_v<Packet, TBase>, "a packet class derives from ClientPacket or ServerPacket");

private:
    std::string_view ClassName() const override { return engine::RecordName<TPacket>(); }

    const BasePacketTypeAttribute* FindTypeAttribute() const override {
        if constexpr (requires { TPacket::TypeAttribute; }) {
            return &TPacket::TypeAttribute;
        } else {
            return nullptr;
        }
    }

    void WriteBody(Serializer::KSWriter& writer) const override {
        Serializer::Serialize(static_cast<const TPacket&>(*this), writer);
    }

    void AppendText(std::string& text) const override {
        PacketText::ClassToString(static_cast<const TPacket&>(*this), text);
    }
};
