// NetClient against a level server that answers with damaged, oversized, late,
// unasked and out-of-order frames, or floods it: the game keeps running, says
// what happened in the log, and talks normally again afterwards.

#include <gtest/gtest.h>

#include "net/client/net_client.h"
#include "net/protocol/level_exchange_packets.h"
#include "net/protocol/utilites.h"
#include "tests/net/client/net_client_fixture.h"
#include "tests/net/hex_bytes.h"

namespace nettest {
namespace {

using namespace std::chrono_literals;

class HostileServerTest : public NetClientTest {
protected:
    // After a case: the connection the client holds (a new one when it closed
    // the last) answers a normal exchange.
    void ExpectTalksAgain(std::unique_ptr<ScriptedConnection>& connection, bool isClosedByClient) {
        if (isClosedByClient) {
            ASSERT_TRUE(connection->IsClosedByClient(2000ms));
            ASSERT_TRUE(StepUntil([] { return !NetClient::IsConnected(); }));
            // The client comes back after its pause: keep its frames running while waiting,
            // however slowly the machine lets the pause pass.
            connection = nullptr;
            const auto deadline = std::chrono::steady_clock::now() + 15s;
            while (!connection && std::chrono::steady_clock::now() < deadline) {
                Step(10);
                connection = Server().Accept(20ms);
            }
            ASSERT_TRUE(connection);
            ASSERT_TRUE(StepUntil([] { return NetClient::IsConnected(); }));
        }
        std::vector<std::int32_t> gone;
        const OnProcessed<CheckLevelsServer> subscription(
            [&](const CheckLevelsServer& packet) { gone = packet.DeletedIds.value_or(std::vector<std::int32_t>{}); });
        NetClient::SendAsync(CheckLevelsClient(std::vector<std::int32_t>{5}));
        ASSERT_EQ(connection->Frames(1).size(), 1u);
        CheckLevelsServer answer;
        answer.DeletedIds = std::vector<std::int32_t>{5};
        connection->Answer(answer);
        EXPECT_TRUE(StepUntil([&] { return gone == std::vector<std::int32_t>{5}; }));
    }
};

TEST_F(HostileServerTest, DamagedOversizedAndUnaskedFramesAreLoggedAndTheClientGoesOn) {
    auto connection = Connected();
    ASSERT_TRUE(connection);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        engine::LogLevel level;
        const char* line;
        bool isClosedByClient;
    };
    const std::uint32_t over = Utilites::MaxBodyLength + 1;
    auto oversized = Utilites::GetDynamicBytes(static_cast<std::int32_t>(over));
    oversized.insert(oversized.end(), {1, 3});
    PlayLevelServer play;
    RateLevelServer unaskedRate;
    unaskedRate.IsSuccess = true;
    unaskedRate.Id = 44;
    unaskedRate.Rate = 200;
    SaveLevelServer unaskedSave;
    unaskedSave.IsSuccess = true;
    unaskedSave.Id = 9;
    unaskedSave.LevelName = "Somebody Else's Level";
    const Case cases[] = {
        {"a header count of six bytes", Hex("80 80 80 80 80 01 01 04"), engine::LogLevel::Exception, "", true},
        {"a body over the frame limit", oversized, engine::LogLevel::Exception, "", true},
        {"a body that does not decode", Hex("00 01 04"), engine::LogLevel::Exception, "", false},
        {"a type without a handler", Hex("01 01 64 00"), engine::LogLevel::Info, "", false},
        {"a rating nobody asked for", Packet::Serialize(&unaskedRate, 1), engine::LogLevel::Exception,
         "a rating answer names level 44, which this player did not rate; ignored", false},
        {"a publication of another level", Packet::Serialize(&unaskedSave, 1), engine::LogLevel::Exception,
         "names 'Somebody Else's Level', which is not the level this player published; nothing is deleted", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Logs().Clear();
        connection->Send(c.bytes);
        if (*c.line) {
            EXPECT_TRUE(StepUntil([&] { return Logs().Count(c.level, c.line) == 1; }));
        } else if (c.level == engine::LogLevel::Exception) {
            EXPECT_TRUE(StepUntil([&] { return Logs().Count(c.level, "") >= 1; }));
        }
        ExpectTalksAgain(connection, c.isClosedByClient);
    }
    EXPECT_TRUE(BaseGameData<PlayerData>::Cached()->GetMyOnlineLevelsIds().empty());
    EXPECT_EQ(BaseGameData<PlayerData>::Cached()->GetOnlineLevelRate(44), 0);
}

TEST_F(HostileServerTest, LateAndOutOfOrderAnswersChangeOnlyWhatWasAsked) {
    auto connection = Connected();
    ASSERT_TRUE(connection);
    BaseGameData<PlayerData>::Save([](PlayerData& data) {
        data.AddFavoriteOnlineLevelsIds(7);
        data.AddFavoriteOnlineLevelsIds(8);
    });
    // Checks of 7 and 8 asked; the answers come late, swapped with a rating
    // answer nobody asked for, and name more ids than were checked.
    NetClient::SendAsync(CheckLevelsClient(std::vector<std::int32_t>{7}));
    NetClient::SendAsync(CheckLevelsClient(std::vector<std::int32_t>{8}));
    ASSERT_EQ(connection->Frames(2).size(), 2u);
    Step(600);  // ten seconds of nothing: nothing waits on the answer
    RateLevelServer rate;
    rate.IsSuccess = true;
    rate.Id = 7;
    rate.Rate = 3;
    connection->Answer(rate);
    CheckLevelsServer first;
    first.DeletedIds = std::vector<std::int32_t>{7, 8, 9};  // only 7 was checked by the first
    connection->Answer(first);
    ASSERT_TRUE(StepUntil([] { return BaseGameData<PlayerData>::Cached()->GetFavoriteOnlineLevelsIds().size() == 1; }));
    EXPECT_EQ(BaseGameData<PlayerData>::Cached()->GetFavoriteOnlineLevelsIds(), std::vector<std::int32_t>{8});
    EXPECT_EQ(BaseGameData<PlayerData>::Cached()->GetOnlineLevelRate(7), 0);
    EXPECT_EQ(Logs().Count(engine::LogLevel::Exception, "which this player did not rate"), 1);

    // A duplicate of the second answer: the first copy acts, the second is refused.
    CheckLevelsServer second;
    second.DeletedIds = std::vector<std::int32_t>{8};
    connection->Answer(second);
    connection->Answer(second);
    ASSERT_TRUE(StepUntil([] { return BaseGameData<PlayerData>::Cached()->GetFavoriteOnlineLevelsIds().empty(); }));
    EXPECT_TRUE(StepUntil([&] { return Logs().Count(engine::LogLevel::Exception, "a check answer arrived that was not asked for") == 1; }));
    ExpectTalksAgain(connection, false);
}

TEST_F(HostileServerTest, AFloodOfFramesClosesTheConnectionInsteadOfFillingMemory) {
    auto connection = Connected();
    ASSERT_TRUE(connection);
    // Far more answers than one per frame can take: 1000 frames of 64 KiB.
    PlayLevelServer play;
    const auto frame = Packet::Serialize(&play, 1);
    std::vector<std::uint8_t> padded = Utilites::GetDynamicBytes(64 * 1024);
    padded.insert(padded.end(), {1, 4, 0});
    padded.resize(padded.size() + 64 * 1024 - 1, 0);
    std::vector<std::uint8_t> flood;
    for (int i = 0; i < 1000; ++i) {
        flood.insert(flood.end(), padded.begin(), padded.end());
    }
    std::thread sender([&] { connection->Send(flood); });
    const bool isClosed = connection->IsClosedByClient(5000ms);
    sender.join();
    EXPECT_TRUE(isClosed);
    EXPECT_EQ(Logs().Count(engine::LogLevel::Error, "more frames than wait to be handled"), 1);
    ExpectTalksAgain(connection, true);
}

}  // namespace
}  // namespace nettest
