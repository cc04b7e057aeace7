// The games-services stand-in against its settings file and oversized saves: what
// services.json names stays inside the data folder, and a refusal says why.

#include "engine/services/games_services.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "tests/engine/base/temp_folder.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/log_capture.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Gives each test a temporary folder with an empty data folder inside it, and helpers that turn
// the callback-based service calls into plain ones by stepping frames until the callback has run.
class GamesServicesTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fs::create_directory(_root.Path() / "data");
        Files::SetDataFolder(_root.Path() / "data");
        // GamesServices and Files are used through static calls, so their state would carry over
        // from one test to the next; both are put back in TearDown as well.
        GamesServices::Reset();
    }
    void TearDown() override {
        GamesServices::Reset();
        Files::SetDataFolder({});
        EngineTest::TearDown();
    }

    // Steps at most 120 frames and checks before each one, so a call that has already completed
    // costs no frame. A failed ASSERT here leaves only this helper, not the test that called it.
    void Settle(const std::function<bool()>& done) {
        for (int frame = 0; frame < 120 && !done(); ++frame) Step();
        ASSERT_TRUE(done()) << "no completion";
    }

    void SignIn() {
        std::optional<ServiceStatus> status;
        // The callback writes to a local by reference, so the wait below must see it run before
        // this method returns. Open and Read follow the same rule.
        GamesServices::SignIn(false, [&](ServiceStatus s) { status = s; });
        Settle([&] { return status.has_value(); });
        ASSERT_EQ(status, ServiceStatus::Success);
    }

    std::optional<SavedGameMetadata> Open() {
        std::optional<SavedGameMetadata> game;
        // A separate flag, because a completed call may bring no metadata; waiting on game itself
        // would then run out of frames.
        bool done = false;
        GamesServices::OpenSavedGame("GPGSgame", [&](ServiceStatus, std::optional<SavedGameMetadata> meta) {
            game = meta;
            done = true;
        });
        Settle([&] { return done; });
        return game;
    }

    std::vector<std::uint8_t> Read(const SavedGameMetadata& game) {
        // The optional tells "not answered yet" from "answered with no bytes", which is what a
        // refused cloud record reads as.
        std::optional<std::vector<std::uint8_t>> bytes;
        GamesServices::ReadSavedGame(game, [&](ServiceStatus, std::vector<std::uint8_t> b) { bytes = std::move(b); });
        Settle([&] { return bytes.has_value(); });
        return bytes.value_or(std::vector<std::uint8_t>{});
    }

    testing::TempFolder _root;  // the data folder is "data" inside it; beside it lies what is not the game's
};

TEST_F(GamesServicesTest, TheCloudRecordIsReadFromInsideTheDataFolderOnly) {
    // services.json once named /etc/passwd, and its text became the player's cloud save.
    std::ofstream(_root.Path() / "outside.gd") << "not the game's";
    std::ofstream(_root.Path() / "data" / "cloud.gd") << "the other device's";
    struct Case {
        std::string file;
        bool taken;
    };
    const std::vector<Case> cases = {
        {(_root.Path() / "outside.gd").string(), false},
        {"../outside.gd", false},
        {"", false},
        {"cloud.gd", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Clears what the previous case stored on disk, and Reset what it left in memory, so each
        // case starts from its own services.json.
        fs::remove_all(_root.Path() / "data" / "GamesServices");
        GamesServices::Reset();
        // The name goes into the JSON unescaped, so a new case must not contain a quote or a
        // backslash.
        Files::WriteText("services.json", R"({"gamesServices": {"cloudRecord": {"file": ")" + c.file +
                                              R"(", "playedSeconds": 300}}})");
        // Must exist before Initialize, whose error message is counted right after it.
        enginetest::LogCapture log;
        GamesServices::Initialize();
        EXPECT_EQ(log.Count(LogLevel::Error, "\"cloudRecord\" \"file\""), c.taken ? 0 : 1);
        SignIn();
        const auto game = Open();
        ASSERT_TRUE(game);
        const std::vector<std::uint8_t> bytes = Read(*game);
        // A refused file still leaves a saved game that opens; it is just empty.
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.taken ? "the other device's" : "");
    }
}

TEST_F(GamesServicesTest, ACommitOverTheLimitSaysHowLargeItIsAndKeepsTheStoredCopy) {
    GamesServices::Initialize();
    SignIn();
    struct Case {
        std::size_t bytes;
        ServiceStatus status;
    };
    // 3 x 1048576 = 3145728 bytes.
    const std::size_t limit = std::size_t{3} << 20;
    // The order matters: the commit of exactly the limit succeeds and leaves the stored copy that
    // the second, one byte larger, must not replace.
    for (const Case c : {Case{limit, ServiceStatus::Success}, Case{limit + 1, ServiceStatus::InternalError}}) {
        SCOPED_TRACE(c.bytes);
        const auto game = Open();
        ASSERT_TRUE(game);
        const std::vector<std::uint8_t> before = Read(*game);
        enginetest::LogCapture log;
        std::optional<ServiceStatus> status;
        // Parentheses are needed: they make c.bytes bytes of value 7, where braces would list two
        // elements.
        GamesServices::CommitSavedGame(*game, 10, "Saved game", std::vector<std::uint8_t>(c.bytes, 7),
                                       [&](ServiceStatus s, auto) { status = s; });
        Settle([&] { return status.has_value(); });
        EXPECT_EQ(status, c.status);
        if (c.status == ServiceStatus::Success) {
            EXPECT_TRUE(log.Empty());
            EXPECT_EQ(Files::ReadAll("GamesServices/GPGSgame.data", limit).size(), limit);
        } else {
            EXPECT_EQ(log.Count(LogLevel::Warning, std::to_string(limit + 1) + " bytes, over the service's limit of " +
                                                       std::to_string(limit) + " bytes"),
                      1);
            // In this round before holds the 3145728 bytes stored by the first one.
            EXPECT_EQ(Files::ReadAll("GamesServices/GPGSgame.data", limit), before);
        }
    }
}

}  // namespace
}  // namespace engine
