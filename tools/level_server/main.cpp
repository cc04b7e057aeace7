// level_server PORT [DATABASE]: a level server on 127.0.0.1:PORT (0 = any free
// port). With DATABASE it keeps published levels in that SQLite file (made when
// missing) and loses nothing it acknowledged when stopped or killed; without,
// in memory until it stops (Ctrl+C).

#include <charconv>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>

#include "tools/level_server/level_server.h"
#include "tools/level_server/sqlite_level_storage.h"

int main(int argc, char** argv) {
    std::uint16_t port = 0;
    const char* text = argc >= 2 ? argv[1] : "";
    const char* end = text + std::strlen(text);
    const auto parsed = std::from_chars(text, end, port);
    if (argc < 2 || argc > 3 || parsed.ec != std::errc() || parsed.ptr != end || (argc == 3 && !*argv[2])) {
        std::cerr << "usage: level_server PORT [DATABASE]\n"
                     "  PORT      0 picks a free port; the game connects to 1111\n"
                     "  DATABASE  SQLite file that keeps the published levels (made when missing);\n"
                     "            without it the levels are kept in memory until the server stops\n";
        return 2;
    }
    try {
        std::unique_ptr<LevelStorage> storage;
        if (argc == 3) {
            storage = std::make_unique<SqliteLevelStorage>(argv[2]);
            std::cout << "level server keeps its levels in " << argv[2] << " (" << storage->LevelCount()
                      << " levels)" << std::endl;
        } else {
            std::cout << "level server keeps its levels in memory until it stops" << std::endl;
        }
        LevelServer server(port, LevelServerLimits{}, [](const std::string& line) { std::cout << line << std::endl; },
                           std::move(storage));
        std::cout << "level server listening on 127.0.0.1:" << server.Port() << std::endl;
        server.Run();
    } catch (const std::exception& error) {
        std::cerr << "level_server: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
