#pragma once
// A level server on 127.0.0.1 for trying and testing the online level
// exchange: it keeps published levels in memory and answers each request of
// a connection once, in arrival order, with the response of the same type.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

/// Listens on one loopback port and serves every connection on the thread
/// that calls Run. A connection whose stream breaks the framing (a header
/// count over five bytes, a body length over the frame limit) is dropped after
/// the answers to its earlier frames are sent.
class LevelServer {
public:
    /// Receives one line per notable event (connections, dropped frames).
    using LogWriter = std::function<void(const std::string& line)>;

    /// Binds 127.0.0.1:`port`; 0 picks a free port. Throws std::system_error
    /// when the port cannot be bound.
    explicit LevelServer(std::uint16_t port, LogWriter log = {});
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
