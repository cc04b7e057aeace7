#pragma once
// The TCP connection to the level server: numbers and frames outgoing packets,
// gathers incoming bytes into whole frames, and reports connection changes and
// frames from its own input/output thread.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/protocol/guid.h"
#include "net/protocol/packet.h"
#include "net/protocol/packet_info.h"

/// Bounds of one Client.
struct ClientLimits {
    /// A connection attempt that has not succeeded by then fails (a server that
    /// drops the packets would otherwise keep it waiting for minutes).
    std::chrono::milliseconds ConnectTimeout{5000};
    /// Frames handed to the socket and not yet written; further sends are dropped
    /// with a log line while a server does not read.
    std::size_t MaxUnsentBytes = std::size_t{16} << 20;
};

/// One connection at a time to one endpoint. Events run on the input/output
/// thread, one at a time; they are set at construction and must only record
/// what happened (flags, a queue) for the main thread. Sending, connecting and
/// disconnecting are called from the main thread.
class Client {
public:
    /// What the connection reports, on the input/output thread.
    struct Events {
        /// A connection was made.
        std::function<void()> Connected;
        /// A connection ended, or an attempt failed.
        std::function<void()> Disconnected;
        /// A whole frame arrived. Returns false when it cannot be kept (the
        /// receiver is full): the connection is then closed with a log line.
        std::function<bool(PacketInfo frame)> Received;
    };

    /// A client of `address` (an IPv4 or IPv6 literal, no name lookup) and
    /// `port`. Throws std::invalid_argument for another address or a port
    /// outside 1 to 65535. Does not connect.
    Client(const std::string& address, int port, Events events, ClientLimits limits = {});
    /// Closes the connection without reporting it, and stops the thread.
    ~Client();
    /// One connection per object: no copies.
    Client(const Client&) = delete;
    /// One connection per object: no copies.
    Client& operator=(const Client&) = delete;

    /// The identifier made at construction.
    const Guid& Id() const;
    /// Whether a connection is made and not lost.
    bool IsConnected() const;

    /// Starts a connection attempt; ignored while connected or connecting.
    void ConnectAsync();
    /// Closes the connection or ends the attempt (Disconnected follows); nothing
    /// when there is neither.
    void DisconnectAsync();

    /// Sends one packet with the next packet id (1 to 254, then 0; restarted at
    /// each connection). While not connected it is dropped with a log line and
    /// the id does not advance. A null packet, and a packet that cannot be framed,
    /// are logged and dropped. True when the frame was handed to the connection.
    bool SendAsync(const ClientPacket* packet);
    /// Sends each packet in order; a null list is logged.
    void SendAsync(const std::vector<std::shared_ptr<ClientPacket>>* packets);

    /// The information line of a send while not connected.
    static const std::string& NotConnectedLine();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};
