#pragma once
// Writing a whole buffer to one of the tests' sockets.

#include <sys/socket.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <span>

/// Sends all of `bytes` on `socket`, stopping quietly once the peer has gone or the
/// socket's send timeout runs out: the tests judge what arrived, not the send.
inline void SendAll(int socket, std::span<const std::uint8_t> bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}
