#pragma once
// A level server on 127.0.0.1 for trying and testing the online level
// exchange: it keeps published levels in a LevelStorage (memory or an SQLite
// file) and answers each request of a connection once, in arrival order, with
// the response of the same type, after the request's change is kept.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "tools/level_server/level_store.h"

/// What the server lets its peers hold. A player runs the server on a home
/// machine, so every peer, however hostile, gets a bounded share of it.
struct LevelServerLimits {
    /// Connections served at once. When one more arrives, the open connection
    /// that has done least (answered longest ago, or never) is closed for it, so
    /// a client that talks normally always gets a slot.
    std::size_t MaxConnections = 256;
    /// Answer bytes a connection may have waiting to be sent before its further
    /// requests wait (kept unread) until the client reads.
    std::size_t MaxPendingBytes = std::size_t{16} << 20;
    /// Answer bytes waiting to be sent over all connections; past it, the
    /// connection holding the most is dropped.
    std::size_t MaxUnsentAnswers = std::size_t{256} << 20;
    /// Bytes of unfinished frames over all connections; past it, the connection
    /// holding the most is dropped.
    std::size_t MaxBufferedInput = std::size_t{64} << 20;
    /// A connection with nothing unfinished and no traffic for this long is closed.
    std::chrono::milliseconds IdleTimeout{60'000};
    /// A connection in the middle of a frame or of an answer that moves no byte
    /// for this long is closed.
    std::chrono::milliseconds StallTimeout{20'000};
    /// A frame must arrive whole within this long of its first byte, however it
    /// trickles in, plus the time its declared body takes at MinFrameBytesPerSecond
    /// (a large level on a slow line still gets through); a slower one closes its
    /// connection.
    std::chrono::milliseconds FrameDeadline{10'000};
    /// The slowest upload a frame's deadline allows for its body.
    std::size_t MinFrameBytesPerSecond = 32 * 1024;
    /// The wait before accepting again after the system refused a connection
    /// (out of descriptors, say).
    std::chrono::milliseconds AcceptBackoff{200};
    /// Caps on the published levels.
    LevelStoreLimits Store;
};

/// Listens on one loopback port and serves every connection on the thread
/// that calls Run. A connection whose stream breaks the framing (a header
/// count over five bytes, a body length over the frame limit) is dropped after
/// the answers to its earlier frames are sent. No request, however built, stops
/// the server: one that cannot be answered gets its type's failure answer.
class LevelServer {
public:
    /// Receives one line per notable event (connections, dropped frames).
    using LogWriter = std::function<void(const std::string& line)>;

    /// Binds 127.0.0.1:`port`; 0 picks a free port. Throws std::system_error
    /// when the port cannot be bound. Keeps levels in memory.
    explicit LevelServer(std::uint16_t port, LogWriter log = {});
    /// The same, with other limits than the defaults, keeping levels in
    /// `storage` (null: in memory).
    LevelServer(std::uint16_t port, const LevelServerLimits& limits, LogWriter log = {},
                std::unique_ptr<LevelStorage> storage = nullptr);
    /// Closes the port and every connection.
    ~LevelServer();
    /// One server per port: no copies.
    LevelServer(const LevelServer&) = delete;
    /// One server per port: no copies.
    LevelServer& operator=(const LevelServer&) = delete;

    /// The port it listens on.
    std::uint16_t Port() const;

    /// Serves until Stop.
    void Run();

    /// Makes Run return (at once if it has not started); safe from any thread.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};
