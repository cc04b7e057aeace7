// The level_server program itself, killed with SIGKILL while it is being sent
// requests and started again on the same database file: everything it
// acknowledged is still there.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "net/protocol/level_exchange_packets.h"
#include "tests/net/loopback_client.h"
#include "tests/net/server_process.h"
#include "tests/net/sample_levels.h"
#include "tests/support/temp_folder.h"

namespace {

using nettest::ServerProcess;
using nettest::ServerProgram;

using namespace std::chrono_literals;

// Publishes, plays and rates through one server process, kills it while a burst of saves is still
// being answered, then starts a second process on the same database path. The map of ids to names,
// filled only from answers that were read, links the two halves: the second server must return
// every entry in it. Saves whose answer was not read before the kill may or may not have been
// stored, and the test accepts both.
TEST(LevelServerRestartTest, KilledMidStreamLosesNothingItAcknowledged) {
    ASSERT_TRUE(std::filesystem::exists(ServerProgram())) << ServerProgram();
    enginetest::TempFolder folder;
    const std::string database = (folder.Path() / "levels.db").string();

    std::map<std::int32_t, std::string> published;
    std::int32_t played = 0;
    std::int32_t rated = 0;
    {
        // The inner scope ends the first process and its connection before the second server opens
        // the same file.
        ServerProcess server(database);
        LoopbackClient client(server.Port());
        played = client.Ask<SaveLevelServer>(SaveLevelClient("Ana", MakeSampleLevel("Played"))).Id;
        rated = client.Ask<SaveLevelServer>(SaveLevelClient("Bob", MakeSampleLevel("Rated"))).Id;
        published[played] = "Played";
        published[rated] = "Rated";
        ASSERT_TRUE(client.Ask<PlayLevelServer>(PlayLevelClient(played)).IsSuccess);
        ASSERT_TRUE(client.Ask<RateLevelServer>(RateLevelClient(rated, 0, 4)).IsSuccess);

        // Forty publications in one burst; the kill comes after the tenth answer,
        // with the rest in flight.
        std::vector<std::uint8_t> burst;
        for (int i = 0; i < 40; ++i) {
            const auto frame = client.FrameOf(SaveLevelClient("Ana", MakeSampleLevel("Burst " + std::to_string(i))));
            burst.insert(burst.end(), frame.begin(), frame.end());
        }
        client.SendBytes(burst);
        for (int i = 0; i < 10; ++i) {
            const auto answer = client.Receive<SaveLevelServer>();
            ASSERT_TRUE(answer.IsSuccess);
            // Keyed by the id the server answered with, so the check after the restart relies on
            // its own words and not on the order of the burst.
            published[answer.Id] = answer.LevelName.value_or("");
        }
        server.Kill();
    }

    ServerProcess again(database);
    LoopbackClient client(again.Port());
    std::vector<std::int32_t> ids;
    for (const auto& [id, name] : published) {
        ids.push_back(id);
    }
    const auto listing = client.Ask<GetLevelInfosServer>(GetLevelInfosClient(ids));
    ASSERT_TRUE(listing.IsSuccess);
    // Two early levels and ten burst answers make twelve entries when every id is distinct; a lost
    // level would shorten the listing.
    ASSERT_EQ(listing.LevelInfos->size(), published.size());
    for (const auto& info : *listing.LevelInfos) {
        EXPECT_EQ(info->LevelName, published.at(info->Id));
        if (info->Id == played) {
            EXPECT_EQ(info->PlayedTimes, 1);
        }
        if (info->Id == rated) {
            EXPECT_EQ(info->Rate, 4.0f);
            EXPECT_EQ(info->RateTimes, 1);
        }
    }
    const auto levels = client.Ask<GetLevelsServer>(GetLevelsClient(std::vector<std::int32_t>{played}));
    EXPECT_EQ(levels.Levels->at(played)->Image, MakeSampleLevel("Played")->Image);
    // New ids never repeat one handed out before the kill.
    const auto next = client.Ask<SaveLevelServer>(SaveLevelClient("Ana", MakeSampleLevel("After")));
    // The map is sorted by id, so its last key is the highest acknowledged one. Saves in flight
    // may have used up higher ids, hence greater than and not exactly one more.
    EXPECT_GT(next.Id, published.rbegin()->first);
}

}  // namespace
