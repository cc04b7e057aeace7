#pragma once
// The registry of client-side packet handlers: one handler object per packet
// type, found by the packet type of the frame it is given.
//
// PacketProcessor<> is the registry with its entry point Process;
// PacketProcessor<T> is the base of a handler of the response class T:
//
//   class PlayLevelProcessor final : public PacketProcessor<PlayLevelServer> {
//   protected:
//       void OnProcess(const PlayLevelServer& packet) override { ... }
//   };
//   PacketProcessor<>::Register<PlayLevelProcessor>();

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "net/protocol/guid.h"
#include "net/protocol/packet.h"
#include "net/protocol/packet_event.h"
#include "net/protocol/packet_info.h"
#include "net/protocol/serializer.h"
#include "net/protocol/utilites.h"

template <class T = void>
class PacketProcessor;

/// The registry and the base of every handler. Used on the main thread only.
template <>
class PacketProcessor<void> {
public:
    /// Handlers are owned by the registry and live for the process.
    virtual ~PacketProcessor() = default;
    /// One object per handler class: no copies.
    PacketProcessor(const PacketProcessor&) = delete;
    /// One object per handler class: no copies.
    PacketProcessor& operator=(const PacketProcessor&) = delete;

    /// Hands the frame to the handler registered for its packet type. A type
    /// without a handler is dropped: empty result, nothing logged. Decoding and
    /// handler errors reach the caller. The result is always empty here.
    static std::vector<std::shared_ptr<Packet>> Process(const Guid& sessionId, const PacketInfo& packetInfo);

    /// Makes one THandler and registers it under the packet type of the response
    /// class it handles, unless that type has a handler already (the first wins).
    template <class THandler>
    static void Register() {
        using Handled = typename THandler::HandledPacket;
        static_assert(std::is_base_of_v<PacketProcessor<Handled>, THandler>,
                      "a handler derives from PacketProcessor<its response class>");
        static_assert(requires { Handled::TypeAttribute; }, "the handled packet class declares its TypeAttribute");
        if (Processors().contains(Handled::TypeAttribute.Type)) {
            return;
        }
        Processors().emplace(Handled::TypeAttribute.Type, std::make_unique<THandler>());
    }

protected:
    PacketProcessor() = default;

    /// Handles one frame for one peer.
    virtual std::vector<std::shared_ptr<Packet>> ProcessPacket(const Guid& sessionId,
                                                               const PacketInfo& packetInfo) = 0;

private:
    static std::map<std::int32_t, std::unique_ptr<PacketProcessor>>& Processors();
};

/// Base of the handler of the response class T: decodes the body into a new T,
/// calls OnProcess, then the subscribers of Processed, all with the same object.
template <class T>
class PacketProcessor : public PacketProcessor<void> {
    static_assert(std::is_base_of_v<ServerPacket, T>, "handlers handle responses (ServerPacket classes)");

public:
    /// The response class this handler decodes.
    using HandledPacket = T;

    /// Raised after OnProcess for every T handled; not raised when OnProcess throws.
    static inline PacketEvent<T> Processed;

protected:
    PacketProcessor() = default;

    /// The handler's action.
    virtual void OnProcess(const T& packet) = 0;

    /// Decodes the body (bytes after the last field are ignored), logs it when
    /// packet logging is on, acts, and tells the subscribers. Returns nothing: the
    /// client sends nothing in reply to a response.
    std::vector<std::shared_ptr<Packet>> ProcessPacket(const Guid&, const PacketInfo& packetInfo) override {
        const T packet = Serializer::Deserialize<T>(packetInfo.Body());
        if (Packet::IsLogPackets && Packet::LogWriter) {
            Packet::LogWriter("<< " + std::to_string(packetInfo.TotalLength()) + "b " + Utilites::ToJson(packet));
        }
        OnProcess(packet);
        Processed.Invoke(packet);
        return {};
    }
};
