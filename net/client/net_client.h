#pragma once
// The scene component that owns the level-server connection, kept across scene
// loads: it moves the connection's notifications and received frames onto the
// main thread, hands at most one frame per frame to the packet handlers,
// reconnects after a lost connection, and offers the class-wide facade the
// rest of the game uses.

#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "net/client/client.h"
#include "net/client/sent_requests.h"
#include "net/net_types.h"
#include "net/protocol/packet.h"
#include "net/protocol/packet_info.h"

/// The level-server connection. The first live copy claims the place; a later
/// copy removes its own component (its object stays). Created without
/// connecting: Connect starts the connection (after sign-in) and turns on
/// reconnection, every lost connection or failed attempt being retried after
/// the reconnect delay of real time until Disconnect.
class NetClient final : public engine::Component {
public:
    /// Received frames waiting for the main thread, at most; a server that sends
    /// more than are handled (one per frame) has its connection closed.
    static constexpr std::size_t MaxQueuedFrames = 64;
    /// Bytes of received frames waiting for the main thread, at most.
    static constexpr std::size_t MaxQueuedBytes = std::size_t{32} << 20;

    /// Turns reconnection on and starts a connection attempt (ignored while
    /// connected or connecting).
    static void Connect();
    /// Turns reconnection off and ends the connection.
    static void Disconnect();
    /// Sends a request; while not connected it is dropped with a log line.
    static void SendAsync(const ClientPacket& packet);
    /// Sends each request in order.
    static void SendAsync(const std::vector<std::shared_ptr<ClientPacket>>& packets);
    /// A live NetClient exists and its connection is made.
    static bool IsConnected();

    /// Raised on the main thread after a connection is made.
    static inline engine::Event<> Connected;
    /// Raised on the main thread after a made connection ends (not after a failed attempt).
    static inline engine::Event<> Disconnected;
    /// Requests sent right after each connection; none unless set.
    static inline std::optional<std::vector<std::shared_ptr<ClientPacket>>> OnConnectedPackets;

    /// Makes a kept object "NetClient" carrying the component, unless a live one
    /// exists; returns the live one. For the program's start-up.
    static NetClient* CreateKept();

    /// The live copy, or null.
    static NetClient* Instance();

    /// The requests of the current connection still waiting for their answer
    /// (null without a live NetClient): the handlers check answers against them.
    static SentRequests* Requests();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    friend void RegisterNetTypes();

    // What the input/output thread hands over.
    struct Inbox {
        std::atomic<bool> NeedConnectedInvoke{false};
        std::atomic<bool> NeedDisconnectedInvoke{false};
        std::atomic<bool> NeedToDisconnectedEvent{false};
        std::mutex Lock;
        std::deque<PacketInfo> Frames;  // under Lock
        std::size_t Bytes = 0;          // under Lock
    };

    static bool CheckInstance();
    void HandOver(const PacketInfo& frame);

    std::string _adress = "127.0.0.1";
    int _port = 1111;
    int _reconnectDelay = 3;
    bool _emulateNetworkDelay = false;
    float _networkDelay = 0;
    bool _reconnect = false;
    Inbox _inbox;
    SentRequests _sent;
    std::unique_ptr<Client> _client;  // after the inbox: its thread ends before the inbox goes

    static inline engine::Handle<NetClient> s_instance;
};
