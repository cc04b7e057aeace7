#pragma once
// A 128-bit identifier of a peer (the TCP client makes one when it is built).

#include <array>
#include <cstdint>

/// 16 bytes that identify one peer; compared whole.
struct Guid {
    /// The identifier's bytes.
    std::array<std::uint8_t, 16> Bytes{};

    /// Same 16 bytes.
    friend bool operator==(const Guid&, const Guid&) = default;
};
