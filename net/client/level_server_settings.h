#pragma once
// Where the game finds the level server: "level_server.json" in the data
// folder, {"address": "127.0.0.1", "port": 1111}.

#include <string>

/// The level server's endpoint.
struct LevelServerSettings {
    /// The settings file, in the data folder.
    static constexpr const char* FileName = "level_server.json";

    /// An IPv4 or IPv6 address literal (no name lookup).
    std::string Address = "127.0.0.1";
    /// The TCP port.
    int Port = 1111;

    /// `defaults` overridden by the entries of the settings file. No file: the
    /// defaults, silently. An entry that cannot be used (a damaged file, an
    /// address that is no IP literal, a port outside 1 to 65535, a file over
    /// 64 KiB) is logged as an error naming the file and keeps its default.
    static LevelServerSettings Load(const LevelServerSettings& defaults);
};
