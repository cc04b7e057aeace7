#pragma once
// A level server played by the test on 127.0.0.1: it accepts, reads the
// client's frames and sends whatever bytes the test gives it, damaged or not.
// Every wait is bounded, so a client that never comes fails the test.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "net/protocol/frame_gatherer.h"
#include "net/protocol/packet.h"
#include "net/protocol/serializer.h"
#include "tests/net/send_all.h"

/// One accepted connection.
class ScriptedConnection {
public:
    explicit ScriptedConnection(int socket) : _socket(socket) {}
    ~ScriptedConnection() { Close(); }
    ScriptedConnection(const ScriptedConnection&) = delete;
    ScriptedConnection& operator=(const ScriptedConnection&) = delete;

    /// Sends raw bytes (ignored once the client has gone).
    void Send(std::span<const std::uint8_t> bytes) {
        SendAll(_socket, bytes);
    }
    /// Sends an answer framed with packet id 1.
    void Answer(const Packet& packet) { Send(Packet::Serialize(&packet, 1)); }

    /// The next `count` frames the client sent, within `patience`; fewer when
    /// the client closes or the time runs out.
    std::vector<PacketInfo> Frames(std::size_t count, std::chrono::milliseconds patience = std::chrono::seconds(5)) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (_frames.size() < count && std::chrono::steady_clock::now() < deadline) {
            pollfd poll{_socket, POLLIN, 0};
            if (::poll(&poll, 1, 20) <= 0) {
                continue;
            }
            std::uint8_t buffer[64 * 1024];
            const ssize_t n = ::recv(_socket, buffer, sizeof buffer, 0);
            if (n <= 0) {
                _isClosedByClient = true;
                break;
            }
            std::vector<PacketInfo> frames;
            _gatherer.Feed(std::span(buffer, static_cast<std::size_t>(n)), frames);
            for (PacketInfo& frame : frames) {
                _frames.push_back(std::move(frame));
            }
        }
        std::vector<PacketInfo> taken;
        while (!_frames.empty() && taken.size() < count) {
            taken.push_back(std::move(_frames.front()));
            _frames.pop_front();
        }
        return taken;
    }

    /// The packet ids of the frames read so far (in the order read).
    const std::vector<std::uint8_t>& Ids() const { return _gatherer.ReceivedIds(); }

    /// Whether the client closed the connection within `patience`.
    bool IsClosedByClient(std::chrono::milliseconds patience) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (!_isClosedByClient && std::chrono::steady_clock::now() < deadline) {
            Frames(1'000'000, std::chrono::milliseconds(20));
        }
        return _isClosedByClient;
    }

    /// Closes the server's end.
    void Close() {
        if (_socket >= 0) {
            ::close(_socket);
            _socket = -1;
        }
    }

private:
    // Keeps the id byte of each frame, which the game's gatherer drops.
    class IdGatherer {
    public:
        void Feed(std::span<const std::uint8_t> chunk, std::vector<PacketInfo>& frames) {
            for (const std::uint8_t byte : chunk) {
                _stream.push_back(byte);
            }
            while (true) {
                std::size_t at = 0;
                std::uint32_t length = 0;
                int shift = 0;
                while (at < _stream.size() && at < 5) {
                    length |= static_cast<std::uint32_t>(_stream[at] & 0x7F) << shift;
                    shift += 7;
                    if ((_stream[at++] & 0x80) == 0) {
                        break;
                    }
                }
                if (at + 2 > _stream.size() || at + 2 + length > _stream.size()) {
                    return;  // the test's frames have one-byte types
                }
                const std::uint8_t id = _stream[at];
                const std::int32_t type = _stream[at + 1];
                std::vector<std::uint8_t> body(_stream.begin() + static_cast<std::ptrdiff_t>(at + 2),
                                               _stream.begin() + static_cast<std::ptrdiff_t>(at + 2 + length));
                _ids.push_back(id);
                frames.emplace_back(type, std::move(body), static_cast<std::int32_t>(at + 2 + length));
                _stream.erase(_stream.begin(), _stream.begin() + static_cast<std::ptrdiff_t>(at + 2 + length));
            }
        }
        const std::vector<std::uint8_t>& ReceivedIds() const { return _ids; }

    private:
        std::vector<std::uint8_t> _stream;
        std::vector<std::uint8_t> _ids;
    };

    int _socket;
    IdGatherer _gatherer;
    std::deque<PacketInfo> _frames;
    bool _isClosedByClient = false;
};

/// A listening socket on 127.0.0.1 and a free port.
class ScriptedServer {
public:
    ScriptedServer() : _socket(::socket(AF_INET, SOCK_STREAM, 0)) {
        const int on = 1;
        ::setsockopt(_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(_socket, 16) != 0) {
            throw std::runtime_error("cannot listen on 127.0.0.1");
        }
        socklen_t size = sizeof address;
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &size);
        _port = ntohs(address.sin_port);
    }
    ~ScriptedServer() { ::close(_socket); }
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    std::uint16_t Port() const { return _port; }

    /// The next connection within `patience`, or null.
    std::unique_ptr<ScriptedConnection> Accept(std::chrono::milliseconds patience = std::chrono::seconds(5)) {
        pollfd poll{_socket, POLLIN, 0};
        if (::poll(&poll, 1, static_cast<int>(patience.count())) <= 0) {
            return nullptr;
        }
        const int connection = ::accept(_socket, nullptr, nullptr);
        return connection < 0 ? nullptr : std::make_unique<ScriptedConnection>(connection);
    }

private:
    int _socket;
    std::uint16_t _port = 0;
};
