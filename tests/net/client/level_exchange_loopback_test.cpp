// The game's side of the exchange against the real level server on 127.0.0.1
// (SQLite file): publish, rate, delete and check through NetClient and the
// handlers, then the server goes away and comes back on the same file.

#include <gtest/gtest.h>

#include <thread>

#include "net/client/net_client.h"
#include "net/protocol/level_exchange_packets.h"
#include "tests/net/client/net_client_fixture.h"
#include "tests/net/sample_levels.h"
#include "tools/level_server/level_server.h"
#include "tools/level_server/sqlite_level_storage.h"

namespace nettest {
namespace {

// A level server running on its own thread until it goes out of scope.
class RunningServer {
public:
    RunningServer(std::uint16_t port, const std::string& database)
        : _server(port, LevelServerLimits{}, {}, std::make_unique<SqliteLevelStorage>(database)),
          _thread([this] { _server.Run(); }) {}
    ~RunningServer() {
        _server.Stop();
        _thread.join();
    }
    std::uint16_t Port() const { return _server.Port(); }

private:
    LevelServer _server;
    std::thread _thread;
};

class LevelExchangeLoopbackTest : public NetClientTest {
protected:
    static const PlayerData& Record() { return *BaseGameData<PlayerData>::Cached(); }
    std::string Database() const { return (Folder().Path() / "levels.db").string(); }
};

TEST_F(LevelExchangeLoopbackTest, PublishRateDeleteAndCheckThenTheServerComesBackOnTheSameFile) {
    auto server = std::make_unique<RunningServer>(0, Database());
    const std::uint16_t port = server->Port();
    Folder().Write("level_server.json", "{\"port\": " + std::to_string(port) + "}");
    std::vector<std::string> deleted;
    LevelExchangeHooks hooks;
    hooks.DeleteLocalLevel = [&](const std::string& name) { deleted.push_back(name); };
    SetLevelExchangeHooks(hooks);
    int disconnected = 0;
    auto onDisconnected = NetClient::Disconnected.Add([&] { ++disconnected; });

    NetClient::CreateKept();
    NetClient::Connect();
    ASSERT_TRUE(StepUntil([] { return NetClient::IsConnected(); }));
    NetClient::SendAsync(SaveLevelClient("Ana", MakeSampleLevel("Hill")));
    NetClient::SendAsync(SaveLevelClient("Ana", MakeSampleLevel("Pit")));
    ASSERT_TRUE(StepUntil([] { return Record().GetMyOnlineLevelsIds().size() == 2; }));
    EXPECT_EQ(deleted, (std::vector<std::string>{"Hill", "Pit"}));
    const std::int32_t hill = Record().GetMyOnlineLevelsIds()[0];
    const std::int32_t pit = Record().GetMyOnlineLevelsIds()[1];

    NetClient::SendAsync(RateLevelClient(hill, 0, 4));
    NetClient::SendAsync(RemoveLevelClient(pit, "Ana"));
    ASSERT_TRUE(StepUntil([&] { return Record().GetOnlineLevelRate(hill) == 4 && Record().GetMyOnlineLevelsIds().size() == 1; }));
    BaseGameData<PlayerData>::Save([&](PlayerData& data) {
        data.AddFavoriteOnlineLevelsIds(hill);
        data.AddFavoriteOnlineLevelsIds(pit);
    });
    NetClient::SendAsync(CheckLevelsClient(std::vector<std::int32_t>{hill, pit}));
    ASSERT_TRUE(StepUntil([&] { return Record().GetFavoriteOnlineLevelsIds() == std::vector<std::int32_t>{hill}; }));

    // The server goes; requests meanwhile are dropped with a log line.
    server.reset();
    ASSERT_TRUE(StepUntil([&] { return disconnected == 1; }));
    NetClient::SendAsync(PlayLevelClient(hill));
    EXPECT_GE(Logs().Count(engine::LogLevel::Info, "Client is not connected"), 1);
    Step(30);
    server = std::make_unique<RunningServer>(port, Database());
    int steps = 0;
    ASSERT_TRUE(StepUntil([&] {
        ++steps;
        return NetClient::IsConnected();
    }));
    EXPECT_LE(steps, 3 * 60 + 10);  // within 3 s (and a few frames) of its return

    // Everything acknowledged before is still there.
    std::vector<std::shared_ptr<LevelInfo>> listed;
    const OnProcessed<GetLevelInfosServer> onPage([&](const GetLevelInfosServer& page) {
        listed = page.LevelInfos.value_or(std::vector<std::shared_ptr<LevelInfo>>{});
    });
    NetClient::SendAsync(GetLevelInfosClient(std::vector<std::int32_t>{hill, pit}));
    ASSERT_TRUE(StepUntil([&] { return !listed.empty(); }));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]->LevelName, "Hill");
    EXPECT_EQ(listed[0]->Rate, 4.0f);
    EXPECT_EQ(listed[0]->PlayerName, "Ana");
}

}  // namespace
}  // namespace nettest
