// nrbf_dump FILE: prints an MS-NRBF stream (a replay, a run record, a level, or the
// player data file) as a readable tree of records, for looking into save files.
// The player data file is stored as Base64 text written backwards; it is unwrapped
// first when the file does not start like a stream.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/nrbf/document.h"
#include "engine/nrbf/tree_printer.h"

namespace {

// Undoes the player data wrapping: reverse the bytes, then decode standard Base64.
std::optional<std::vector<uint8_t>> Unwrap(std::vector<uint8_t> bytes) {
    std::string text(bytes.rbegin(), bytes.rend());
    auto sextet = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    while (!text.empty() && text.back() == '=') {
        text.pop_back();
    }
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        int v = sextet(c);
        if (v < 0) {
            return std::nullopt;
        }
        bits = (bits << 6) | uint32_t(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<uint8_t>(bits >> count));
        }
    }
    return out;
}

// Larger than any save file the game writes.
constexpr std::size_t MaxFileBytes = std::size_t{64} << 20;

// The whole file, or nothing with `error` set. Only a regular file is read: opened
// without waiting, so a FIFO is refused at once rather than waited on, and a device
// such as /dev/zero is never read without end.
std::optional<std::vector<uint8_t>> ReadFile(const char* path, std::string& error) {
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = std::string("cannot open: ") + std::strerror(errno);
        return std::nullopt;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = std::string("cannot read: ") + std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode)    ? "it is a folder, not a regular file"
                : S_ISFIFO(info.st_mode) ? "it is a FIFO, not a regular file"
                : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "it is a device, not a regular file"
                                                                  : "it is not a regular file";
        return std::nullopt;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error = std::string("cannot read: ") + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = std::string("cannot read: ") + std::strerror(errno);
            return std::nullopt;
        }
        if (got == 0) break;
        if (bytes.size() + static_cast<std::size_t>(got) > MaxFileBytes) {
            error = "it is over the limit of " + std::to_string(MaxFileBytes) + " bytes";
            return std::nullopt;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: nrbf_dump FILE\n");
        return 2;
    }
    std::string error;
    std::optional<std::vector<uint8_t>> read = ReadFile(argv[1], error);
    if (!read) {
        std::fprintf(stderr, "nrbf_dump: '%s': %s\n", argv[1], error.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes = std::move(*read);
    if (!bytes.empty() && bytes[0] != 0) {
        if (auto unwrapped = Unwrap(bytes)) {
            bytes = std::move(*unwrapped);
        }
    }
    try {
        std::cout << engine::nrbf::PrintTree(engine::nrbf::Document::Parse(bytes));
    } catch (const engine::nrbf::ReadError& error) {
        std::fprintf(stderr, "nrbf_dump: '%s': %s\n", argv[1], error.what());
        return 1;
    }
    return 0;
}
