#pragma once
// A blocking test client of the level server on 127.0.0.1: sends frames,
// gathers the answers, and waits at most a few seconds for anything, so a
// server that never answers fails the test instead of hanging it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/protocol/frame_gatherer.h"
#include "net/protocol/packet.h"
#include "net/protocol/packet_info.h"
#include "net/protocol/serializer.h"
#include "tests/net/send_all.h"

/// One connection to a level server on the loopback interface.
class LoopbackClient {
public:
    /// Longest wait for an answer or for the server to close.
    static constexpr std::chrono::seconds Patience{5};

    /// Connects to 127.0.0.1:`port`; throws std::runtime_error when it cannot.
    explicit LoopbackClient(std::uint16_t port) : _socket(::socket(AF_INET, SOCK_STREAM, 0)) {
        if (_socket < 0) {
            throw std::runtime_error("no socket");
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(_socket);
            throw std::runtime_error("cannot connect to 127.0.0.1:" + std::to_string(port));
        }
        const int on = 1;
        ::setsockopt(_socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    /// Closes the connection.
    ~LoopbackClient() { Close(); }
    /// One owner per connection.
    LoopbackClient(const LoopbackClient&) = delete;
    /// One owner per connection.
    LoopbackClient& operator=(const LoopbackClient&) = delete;

    /// Sends raw bytes; a connection the server closed may refuse them (ignored).
    void SendBytes(std::span<const std::uint8_t> bytes) {
        SendAll(_socket, bytes);
    }

    /// The frame of `packet` with the next packet id (1 to 254, then 0).
    std::vector<std::uint8_t> FrameOf(const Packet& packet) {
        _packetId = static_cast<std::uint8_t>((_packetId + 1) % 255);
        return Packet::Serialize(&packet, _packetId);
    }

    /// Frames and sends one request.
    void Send(const Packet& packet) { SendBytes(FrameOf(packet)); }

    /// The next answer frame; none when the server closed the connection first.
    /// Throws when nothing comes within Patience.
    std::optional<PacketInfo> ReceiveFrame() {
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (_frames.empty()) {
            if (_isClosed) {
                return std::nullopt;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd poll{_socket, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&poll, 1, static_cast<int>(left.count())) == 0) {
                throw std::runtime_error("the level server sent nothing within 5 s");
            }
            std::uint8_t buffer[64 * 1024];
            const ssize_t n = ::recv(_socket, buffer, sizeof buffer, 0);
            if (n <= 0) {
                _isClosed = true;  // end of stream or reset: the server dropped us
                continue;
            }
            std::vector<PacketInfo> frames;
            _gatherer.Feed(std::span(buffer, static_cast<std::size_t>(n)), frames);
            for (PacketInfo& frame : frames) {
                _frames.push_back(std::move(frame));
            }
        }
        PacketInfo frame = std::move(_frames.front());
        _frames.pop_front();
        return frame;
    }

    /// The next answer, decoded; throws when it is missing or of another type.
    template <class T>
    T Receive() {
        const std::optional<PacketInfo> frame = ReceiveFrame();
        if (!frame) {
            throw std::runtime_error("the level server closed the connection instead of answering");
        }
        if (frame->Type() != T::TypeAttribute.Type) {
            throw std::runtime_error("expected packet type " + std::to_string(T::TypeAttribute.Type) + ", got " +
                                     std::to_string(frame->Type()));
        }
        return Serializer::Deserialize<T>(frame->Body());
    }

    /// Sends a request and returns its answer.
    template <class TResponse>
    TResponse Ask(const Packet& request) {
        Send(request);
        return Receive<TResponse>();
    }

    /// Whether the server closes the connection (within Patience) without sending another frame.
    bool IsDroppedByServer() { return !ReceiveFrame().has_value(); }

    /// Closes our end.
    void Close() {
        if (_socket >= 0) {
            ::close(_socket);
            _socket = -1;
        }
    }

private:
    int _socket;
    FrameGatherer _gatherer;
    std::deque<PacketInfo> _frames;
    std::uint8_t _packetId = 0;
    bool _isClosed = false;
};
