// nrbf_dump FILE: prints an MS-NRBF stream (a replay, a run record, a level, or the
// player data file) as a readable tree of records, for looking into save files.
// The player data file is stored as Base64 text written backwards; it is unwrapped
// first when the file does not start like a stream.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: nrbf_dump FILE\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "nrbf_dump: cannot open '%s'\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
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
