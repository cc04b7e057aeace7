// The level server's address and port from "level_server.json" in the data
// folder: what is used, and what a damaged file falls back to.

#include "net/client/level_server_settings.h"

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace {

// Runs a table of settings files through LevelServerSettings::Load. A row writes its file into a
// new data folder, loads it, then compares address, port and log with what the row expects.
TEST(LevelServerSettingsTest, EntriesOverrideTheDefaultsAndUnusableOnesKeepThemWithAnError) {
    struct Case {
        const char* what;
        const char* file;  // null: no file
        const char* address;
        int port;
        const char* error;  // part of the logged error; null: none
    };
    const Case cases[] = {
        {"no file", nullptr, "127.0.0.1", 1111, nullptr},
        {"both", R"({"address": "10.0.0.7", "port": 2222})", "10.0.0.7", 2222, nullptr},
        {"an IPv6 literal", R"({"address": "::1"})", "::1", 1111, nullptr},
        {"a host name", R"({"address": "levels.example", "port": 2222})", "127.0.0.1", 2222,
         "\"address\" \"levels.example\" is not an IP address literal; using 127.0.0.1"},
        {"a port too large", R"({"port": 70000})", "127.0.0.1", 1111, "\"port\" 70000 is not 1 to 65535; using 1111"},
        {"a port as text", R"({"port": "1111"})", "127.0.0.1", 1111, "is not 1 to 65535"},
        {"not JSON", "port = 2222", "127.0.0.1", 1111, "level_server.json: "},
        {"not an object", "[1, 2]", "127.0.0.1", 1111, "not a JSON object"},
        {"nested deep", R"({"a": [[[[[[[[[[1]]]]]]]]]]})", "127.0.0.1", 1111, "nested too deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enginetest::TempFolder folder;
        engine::Files::SetDataFolder(folder.Path());
        if (c.file) {
            folder.Write(LevelServerSettings::FileName, c.file);
        }
        // Capturing starts just before Load and ends with the row, so an error from one row cannot
        // count for the next.
        enginetest::LogCapture logs;
        const LevelServerSettings settings = LevelServerSettings::Load({});
        EXPECT_EQ(settings.Address, c.address);
        EXPECT_EQ(settings.Port, c.port);
        if (c.error) {
            EXPECT_EQ(logs.Count(engine::LogLevel::Error, c.error), 1);
        } else {
            EXPECT_TRUE(logs.Empty());
        }
        // Clears the path while the row's folder still exists, so Files does not keep pointing at
        // a folder that has gone out of scope.
        engine::Files::SetDataFolder({});
    }
}

TEST(LevelServerSettingsTest, AnOversizedFileIsRefusedUnread) {
    enginetest::TempFolder folder;
    engine::Files::SetDataFolder(folder.Path());
    // The text is well-formed and its port usable, so getting 1111 rather than 2222 shows that the
    // size alone, a little over 70 KB, made Load refuse it.
    folder.Write(LevelServerSettings::FileName, "{\"port\": 2222, \"pad\": \"" + std::string(70 * 1024, 'x') + "\"}");
    enginetest::LogCapture logs;
    EXPECT_EQ(LevelServerSettings::Load({}).Port, 1111);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "NetClient: level_server.json: "), 1);
    engine::Files::SetDataFolder({});
}

}  // namespace
