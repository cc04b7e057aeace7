// The level server over real TCP on 127.0.0.1, once over each storage: the
// exchange itself, then the ways a peer can break the stream.

#include "tools/level_server/level_server.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "net/protocol/level_exchange_packets.h"
#include "net/protocol/serializer.h"
#include "tests/net/hex_bytes.h"
#include "tests/net/loopback_client.h"
#include "tests/net/sample_levels.h"
#include "tests/support/temp_folder.h"
#include "tools/level_server/memory_level_storage.h"
#include "tools/level_server/sqlite_level_storage.h"

namespace {

// Runs a real server on a background thread for each test and talks to it through loopback
// clients, with the whole suite repeated for memory and SQLite storage. The first tests send
// well-formed requests and check the answers and the state seen by later listings. The later ones
// write raw bytes to separate two kinds of damage: a bad body costs one failure answer, while bad
// framing ends the connection. Each test gets its own server and folder, so ids and listings start
// from nothing.
enum class Backend { Memory, Sqlite };

// The folder is used only for SQLite, whose file lives inside it, so it has to outlive the
// returned storage.
std::unique_ptr<LevelStorage> MakeStorage(Backend backend, const enginetest::TempFolder& folder) {
    if (backend == Backend::Sqlite) {
        return std::make_unique<SqliteLevelStorage>((folder.Path() / "levels.db").string());
    }
    return std::make_unique<MemoryLevelStorage>();
}

// Member order matters here: the folder is built first because the storage needs its path, and the
// thread last because it runs the server at once. Destruction goes the other way, so the database
// is closed before its folder goes.
class LevelServerTest : public ::testing::TestWithParam<Backend> {
protected:
    // Port 0 lets the system pick a free port, so tests can run side by side; clients must ask
    // Port() for the real one.
    LevelServerTest()
        : _server(0, LevelServerLimits{}, {}, MakeStorage(GetParam(), _folder)), _thread([this] { _server.Run(); }) {}
    // Run() occupies the thread until Stop() ends it, so joining first would hang, and leaving the
    // thread unjoined would terminate the program when it is destroyed.
    ~LevelServerTest() override {
        _server.Stop();
        _thread.join();
    }

    std::uint16_t Port() const { return _server.Port(); }

    // Uses EXPECT because gtest's ASSERT macros need a function returning void; after a refusal
    // the caller still goes on with the id from the answer.
    static std::int32_t Publish(LoopbackClient& client, const std::string& name, const std::string& player = "Ana") {
        const auto answer = client.Ask<SaveLevelServer>(SaveLevelClient(player, MakeSampleLevel(name)));
        EXPECT_TRUE(answer.IsSuccess) << name;
        return answer.Id;
    }

    // Keeps the order of the answer, which the sorting tests depend on. An absent list throws from
    // value(), while an absent name becomes an empty string.
    static std::vector<std::string> Names(const GetLevelInfosServer& answer) {
        std::vector<std::string> names;
        for (const auto& info : answer.LevelInfos.value()) {
            names.push_back(info->LevelName.value_or(""));
        }
        return names;
    }

private:
    enginetest::TempFolder _folder;
    LevelServer _server;
    std::thread _thread;
};

TEST_P(LevelServerTest, PublishGivesNewIdsAndAListingByThePlayer) {
    LoopbackClient client(Port());
    // Server and test share one process and clock, so the creation time must fall between these
    // two readings, ends included.
    const DateTime before = DateTime::UtcNow();
    const auto hill = client.Ask<SaveLevelServer>(SaveLevelClient("Ana", MakeSampleLevel("Hill")));
    const auto pit = client.Ask<SaveLevelServer>(SaveLevelClient("Ana", MakeSampleLevel("Pit")));
    const DateTime after = DateTime::UtcNow();
    EXPECT_TRUE(hill.IsSuccess);
    EXPECT_EQ(hill.LevelName, "Hill");
    EXPECT_GT(hill.Id, 0);
    EXPECT_GT(pit.Id, 0);
    EXPECT_NE(pit.Id, hill.Id);

    // Asked for in reverse order of publication, to show that a listing by ids follows the request
    // and not the ids; Hill is therefore at index 1 below.
    const auto listing = client.Ask<GetLevelInfosServer>(GetLevelInfosClient(std::vector<std::int32_t>{pit.Id, hill.Id}));
    ASSERT_TRUE(listing.IsSuccess);
    EXPECT_EQ(Names(listing), (std::vector<std::string>{"Pit", "Hill"}));
    EXPECT_TRUE(listing.IsNextPageEmpty);
    const LevelInfo& info = *(*listing.LevelInfos)[1];
    EXPECT_EQ(info.Id, hill.Id);
    EXPECT_EQ(info.PlayerName, "Ana");
    EXPECT_EQ(info.CreatedTime.Kind(), DateTimeKind::Utc);
    EXPECT_GE(info.CreatedTime.Ticks(), before.Ticks());
    EXPECT_LE(info.CreatedTime.Ticks(), after.Ticks());
    // A level nobody has played carries its creation time as its last played time.
    EXPECT_EQ(info.LastPlayedTime, info.CreatedTime);
    EXPECT_EQ(info.Rate, 0.0f);
    EXPECT_EQ(info.RateTimes, 0);
    EXPECT_EQ(info.PlayedTimes, 0);

    // A save without a level is answered with a failure, not met with silence.
    EXPECT_FALSE(client.Ask<SaveLevelServer>(SaveLevelClient("Ana", nullptr)).IsSuccess);
}

TEST_P(LevelServerTest, ListingsSortByEachOrderAndPage) {
    LoopbackClient client(Port());
    std::map<std::string, std::int32_t> ids;
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        ids[name] = Publish(client, name);
    }
    // Leaves C with 3 plays, E with 2, A with 1, and B and D tied at 0.
    for (const char* name : {"C", "C", "C", "E", "E", "A"}) {
        ASSERT_TRUE(client.Ask<PlayLevelServer>(PlayLevelClient(ids[name])).IsSuccess);
    }
    for (const auto& [name, rate] : std::vector<std::pair<std::string, std::uint8_t>>{{"B", 5}, {"D", 4}, {"A", 4}}) {
        ASSERT_TRUE(client.Ask<RateLevelServer>(RateLevelClient(ids[name], 0, rate)).IsSuccess);
    }

    // Pages count from 0 and skip page * count levels: Date with count 2 and page 1 skips E and D
    // and gives C and B. By rate, B leads with 5, D beats A at 4 by its higher id, and the unrated
    // E and C follow. With count 5 the first page is full, yet the next is reported empty because
    // no sixth level exists.
    struct Case {
        LevelsSortType sort;
        std::uint8_t count;
        std::uint8_t page;
        std::vector<std::string> names;
        bool isNextPageEmpty;
    };
    // Ties go to the newer level (the higher id).
    for (const Case& c : std::vector<Case>{
             {LevelsSortType::Date, 2, 0, {"E", "D"}, false},
             {LevelsSortType::Date, 2, 1, {"C", "B"}, false},
             {LevelsSortType::Date, 2, 2, {"A"}, true},
             {LevelsSortType::Date, 2, 3, {}, true},
             {LevelsSortType::Date, 5, 0, {"E", "D", "C", "B", "A"}, true},
             {LevelsSortType::PlayedTimes, 3, 0, {"C", "E", "A"}, false},
             {LevelsSortType::PlayedTimes, 3, 1, {"D", "B"}, true},
             {LevelsSortType::Rate, 5, 0, {"B", "D", "A", "E", "C"}, true},
             {LevelsSortType::Rate, 4, 1, {"C"}, true},
         }) {
        SCOPED_TRACE(ToString(c.sort) + " page " + std::to_string(c.page) + " of " + std::to_string(c.count));
        const auto page = client.Ask<GetLevelInfosServer>(GetLevelInfosClient(c.sort, c.count, c.page));
        EXPECT_TRUE(page.IsSuccess);
        EXPECT_EQ(Names(page), c.names);
        EXPECT_EQ(page.IsNextPageEmpty, c.isNextPageEmpty);
    }
}

TEST_P(LevelServerTest, GetLevelsReturnsEachExistingLevelOnceAndWhole) {
    LoopbackClient client(Port());
    const auto hill = MakeSampleLevel("Hill", 5, 200);
    const std::int32_t hillId = client.Ask<SaveLevelServer>(SaveLevelClient("Ana", hill)).Id;
    const std::int32_t pitId = Publish(client, "Pit");

    // Four ids give two levels: the repeated one collapses into a single map entry and the unknown
    // 999 is left out without failing the request.
    const auto answer = client.Ask<GetLevelsServer>(GetLevelsClient(std::vector<std::int32_t>{pitId, 999, hillId, pitId}));
    ASSERT_TRUE(answer.IsSuccess);
    ASSERT_EQ(answer.Levels->size(), 2u);
    EXPECT_EQ(answer.Levels->at(pitId)->Name, "Pit");
    // Comparing the encoded bytes covers every serialized field at once, nested ones included.
    EXPECT_EQ(ToHex(Serializer::Serialize(*answer.Levels->at(hillId))), ToHex(Serializer::Serialize(*hill)));

    // A request that carries no id list is refused.
    EXPECT_FALSE(client.Ask<GetLevelsServer>(GetLevelsClient()).IsSuccess);
}

TEST_P(LevelServerTest, PlayCountsAndStampsTheTime) {
    LoopbackClient client(Port());
    const std::int32_t id = Publish(client, "Hill");
    EXPECT_TRUE(client.Ask<PlayLevelServer>(PlayLevelClient(id)).IsSuccess);
    // Only one level was published, so the next id up does not exist.
    EXPECT_FALSE(client.Ask<PlayLevelServer>(PlayLevelClient(id + 1)).IsSuccess);
    const auto listing = client.Ask<GetLevelInfosServer>(GetLevelInfosClient(std::vector<std::int32_t>{id}));
    const LevelInfo& info = *listing.LevelInfos->at(0);
    EXPECT_EQ(info.PlayedTimes, 1);
    // Equality is allowed, since publishing and playing can fall within one clock reading.
    EXPECT_GE(info.LastPlayedTime.Ticks(), info.CreatedTime.Ticks());
    EXPECT_EQ(info.LastPlayedTime.Kind(), DateTimeKind::Utc);
}

TEST_P(LevelServerTest, RatingReplacesThePlayersOldRating) {
    LoopbackClient client(Port());
    const std::int32_t id = Publish(client, "Hill");
    struct Step {
        std::uint8_t oldRate;
        std::uint8_t newRate;
        float average;
    };
    // An old rate of 0 means no earlier rating, and a new rate of 0 withdraws one. The ratings
    // held go {4}, {4, 2}, {5, 2}, {5}, giving averages of 4, 3, 3.5 and 5.
    for (const Step& step : {Step{0, 4, 4.0f}, Step{0, 2, 3.0f}, Step{4, 5, 3.5f}, Step{2, 0, 5.0f}}) {
        const auto answer = client.Ask<RateLevelServer>(RateLevelClient(id, step.oldRate, step.newRate));
        EXPECT_TRUE(answer.IsSuccess);
        EXPECT_EQ(answer.Id, id);
        EXPECT_EQ(answer.Rate, step.newRate);
        EXPECT_EQ(answer.TotalRate, step.average) << int(step.oldRate) << " -> " << int(step.newRate);
    }
    const auto listing = client.Ask<GetLevelInfosServer>(GetLevelInfosClient(std::vector<std::int32_t>{id}));
    EXPECT_EQ(listing.LevelInfos->at(0)->Rate, 5.0f);
    EXPECT_EQ(listing.LevelInfos->at(0)->RateTimes, 1);
    EXPECT_FALSE(client.Ask<RateLevelServer>(RateLevelClient(id + 1, 0, 3)).IsSuccess);
}

TEST_P(LevelServerTest, CheckAndRemove) {
    LoopbackClient client(Port());
    const std::int32_t id = Publish(client, "Hill", "Ana");

    auto check = client.Ask<CheckLevelsServer>(CheckLevelsClient(std::vector<std::int32_t>{id, 50, 51, 50}));
    // Missing ids come back once each, in the order they were first asked about, though 50 was
    // sent twice.
    EXPECT_EQ(check.DeletedIds, (std::vector<std::int32_t>{50, 51}));

    // Only the player who published a level may remove it; the refusal still names the id, and the
    // check that follows shows the level is still there.
    auto removed = client.Ask<RemoveLevelServer>(RemoveLevelClient(id, "Bob"));
    EXPECT_FALSE(removed.IsSuccess);
    EXPECT_EQ(removed.Id, id);
    check = client.Ask<CheckLevelsServer>(CheckLevelsClient(std::vector<std::int32_t>{id}));
    EXPECT_EQ(check.DeletedIds, std::vector<std::int32_t>{});

    EXPECT_TRUE(client.Ask<RemoveLevelServer>(RemoveLevelClient(id, "Ana")).IsSuccess);
    check = client.Ask<CheckLevelsServer>(CheckLevelsClient(std::vector<std::int32_t>{id}));
    EXPECT_EQ(check.DeletedIds, std::vector<std::int32_t>{id});
    // A second removal fails, because the level is already gone.
    EXPECT_FALSE(client.Ask<RemoveLevelServer>(RemoveLevelClient(id, "Ana")).IsSuccess);
}

TEST_P(LevelServerTest, CoalescedAndByteByByteFramesAreAnsweredOnceInOrder) {
    for (const bool isByteByByte : {false, true}) {
        SCOPED_TRACE(isByteByByte ? "byte by byte" : "coalesced");
        LoopbackClient client(Port());
        std::vector<std::uint8_t> stream;
        // The server holds no levels, so play and rate fail and 7 is reported as deleted; three
        // different answer types make a swapped or repeated answer visible.
        for (const auto& frame : {client.FrameOf(PlayLevelClient(1)),
                                  client.FrameOf(CheckLevelsClient(std::vector<std::int32_t>{7})),
                                  client.FrameOf(RateLevelClient(1, 0, 3))}) {
            stream.insert(stream.end(), frame.begin(), frame.end());
        }
        if (isByteByByte) {
            for (const std::uint8_t byte : stream) {
                // One write per byte makes the server likely to see partial frames, though TCP may
                // still join neighbouring bytes.
                client.SendBytes(std::span(&byte, 1));
            }
        } else {
            client.SendBytes(stream);
        }
        EXPECT_FALSE(client.Receive<PlayLevelServer>().IsSuccess);
        EXPECT_EQ(client.Receive<CheckLevelsServer>().DeletedIds, std::vector<std::int32_t>{7});
        EXPECT_FALSE(client.Receive<RateLevelServer>().IsSuccess);
    }
}

TEST_P(LevelServerTest, BrokenFramingDropsTheConnectionAfterEarlierAnswers) {
    // A frame is a body length, a number and a packet type, each in groups of seven bits with the
    // lowest first, then the body. The second header reads as 1 + 64 * 2^21 = 134217729 bytes. A
    // 32-bit value fits in five groups, so a sixth byte is malformed whatever it holds.
    for (const char* header : {"FF FF FF FF 07 01 04",          // a body of 2^31 - 1 bytes
                               "81 80 80 40 01 04",             // over the frame limit
                               "80 80 80 80 80 01 01 04 0A",    // body length in six bytes
                               "01 01 80 80 80 80 80 01 0A"}) { // packet type in six bytes
        SCOPED_TRACE(header);
        LoopbackClient client(Port());
        auto stream = client.FrameOf(PlayLevelClient(1));
        const auto broken = Hex(header);
        stream.insert(stream.end(), broken.begin(), broken.end());
        client.SendBytes(stream);
        // The sound frame sent ahead of the broken one must be answered before the connection is
        // dropped.
        EXPECT_FALSE(client.Receive<PlayLevelServer>().IsSuccess);
        EXPECT_TRUE(client.IsDroppedByServer());
    }
    // The server itself survives: a fresh connection is still served after all four drops.
    LoopbackClient next(Port());
    EXPECT_FALSE(next.Ask<PlayLevelServer>(PlayLevelClient(1)).IsSuccess);
}

TEST_P(LevelServerTest, BodyThatDoesNotDecodeGetsTheFailureAnswer) {
    LoopbackClient client(Port());
    // The body length is 0 and the frame is complete, so the server knows where the next one
    // starts and can answer and carry on.
    client.SendBytes(Hex("00 01 04"));                    // PlayLevel without its id
    EXPECT_FALSE(client.Receive<PlayLevelServer>().IsSuccess);
    client.SendBytes(Hex("06 02 04 FF FF FF FF FF 00"));  // an id in six bytes
    EXPECT_FALSE(client.Receive<PlayLevelServer>().IsSuccess);
    auto save = Serializer::Serialize(SaveLevelClient("Ana", MakeSampleLevel("Hill")));
    save.resize(save.size() / 2);  // the level cut in half, in a well-framed body
    // The length is computed from the shortened body, so the framing is right and only decoding
    // can fail. The frame number 3 and packet type 0 follow it.
    auto frame = Utilites::GetDynamicBytes(static_cast<std::int32_t>(save.size()));
    frame.push_back(3);
    frame.push_back(0);
    frame.insert(frame.end(), save.begin(), save.end());
    client.SendBytes(frame);
    EXPECT_FALSE(client.Receive<SaveLevelServer>().IsSuccess);

    // The stream is still sound, and nothing was stored.
    const auto listing = client.Ask<GetLevelInfosServer>(GetLevelInfosClient(LevelsSortType::Date, 8, 0));
    EXPECT_TRUE(listing.LevelInfos->empty());
}

TEST_P(LevelServerTest, UnknownPacketTypeIsSkipped) {
    LoopbackClient client(Port());
    // The first frame has a one-byte body that must be stepped over to find the second, which has
    // none.
    auto stream = Hex("01 01 64 00  00 02 07");  // types 100 and 7 have no request
    const auto check = client.FrameOf(CheckLevelsClient(std::vector<std::int32_t>{3}));
    stream.insert(stream.end(), check.begin(), check.end());
    client.SendBytes(stream);
    // The first answer to arrive belongs to the check, so the unknown types got no reply at all.
    EXPECT_EQ(client.Receive<CheckLevelsServer>().DeletedIds, std::vector<std::int32_t>{3});
}

TEST_P(LevelServerTest, ConnectionClosedMidFrameLeavesNothingBehind) {
    {
        // Leaving this scope ends the first connection with half a save delivered.
        LoopbackClient first(Port());
        const auto frame = first.FrameOf(SaveLevelClient("Ana", MakeSampleLevel("Half")));
        first.SendBytes(std::span(frame).first(frame.size() / 2));
    }
    LoopbackClient second(Port());
    const std::int32_t id = Publish(second, "Whole");
    const auto listing = second.Ask<GetLevelInfosServer>(GetLevelInfosClient(LevelsSortType::Date, 8, 0));
    // Half would be listed here if the partial frame had been acted on.
    EXPECT_EQ(Names(listing), std::vector<std::string>{"Whole"});
    EXPECT_EQ(listing.LevelInfos->at(0)->Id, id);
}

// The lambda names each run after its storage, so a failure report shows which one broke.
INSTANTIATE_TEST_SUITE_P(EachStorage, LevelServerTest, ::testing::Values(Backend::Memory, Backend::Sqlite),
                         [](const auto& info) { return info.param == Backend::Memory ? "Memory" : "Sqlite"; });

}  // namespace
