// level_server PORT: a level server on 127.0.0.1:PORT (0 = any free port) that
// keeps published levels in memory until it is stopped (Ctrl+C).

#include <charconv>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iostream>

#include "tools/level_server/level_server.h"

int main(int argc, char** argv) {
    std::uint16_t port = 0;
    const char* text = argc == 2 ? argv[1] : "";
    const char* end = text + std::strlen(text);
    const auto parsed = std::from_chars(text, end, port);
    if (argc != 2 || parsed.ec != std::errc() || parsed.ptr != end) {
        std::cerr << "usage: level_server PORT   (0 picks a free port; the game connects to 1111)\n";
        return 2;
    }
    try {
        LevelServer server(port, [](const std::string& line) { std::cout << line << std::endl; });
        std::cout << "level server listening on 127.0.0.1:" << server.Port() << std::endl;
        server.Run();
    } catch (const std::exception& error) {
        std::cerr << "level_server: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
