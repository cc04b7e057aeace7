// NetClient against a scripted level server on 127.0.0.1: numbering, the
// hand-off to the main thread, reconnection, and the copies of the component.

#include "net/client/net_client.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "net/protocol/level_exchange_packets.h"
#include "tests/net/client/net_client_fixture.h"

namespace nettest {
namespace {

using namespace std::chrono_literals;

// A port on 127.0.0.1 where nothing listens.
std::uint16_t ClosedPort() {
    // The server takes a free port and closes its listening socket on return. The port number is
    // copied out first, so the caller gets a port that was just given up.
    ScriptedServer gone;
    return gone.Port();
}

TEST_F(NetClientTest, PacketIdsRunFrom1To254Then0AndRestartWithEachConnection) {
    auto connection = Connected();
    ASSERT_TRUE(connection);
    // 256 sends are just enough to show the wrap: ids 1 to 254, then 0, then 1 again. The id 255
    // does not appear.
    for (int i = 0; i < 256; ++i) {
        NetClient::SendAsync(PlayLevelClient(i));
    }
    // Ids() fills up only while Frames() reads the socket, so the frames have to be read before
    // the ids are looked at.
    ASSERT_EQ(connection->Frames(256).size(), 256u);
    const std::vector<std::uint8_t>& ids = connection->Ids();
    for (int i = 0; i < 254; ++i) {
        EXPECT_EQ(ids[static_cast<std::size_t>(i)], i + 1);
    }
    EXPECT_EQ(ids[254], 0);
    EXPECT_EQ(ids[255], 1);

    connection->Close();
    // The client has to notice the loss before the delay is stepped through. The 200 frames that
    // follow are 3.33 s of engine time.
    ASSERT_TRUE(StepUntil([] { return !NetClient::IsConnected(); }));
    Step(200);  // past the 3 s reconnect delay
    auto again = Server().Accept();
    ASSERT_TRUE(again);
    ASSERT_TRUE(StepUntil([] { return NetClient::IsConnected(); }));
    NetClient::SendAsync(PlayLevelClient(7));
    ASSERT_EQ(again->Frames(1).size(), 1u);
    // The new ScriptedConnection has its own gatherer, so front() is the first id of this
    // connection and not the 1 seen on the old one.
    EXPECT_EQ(again->Ids().front(), 1);
}

TEST_F(NetClientTest, ASendWhileDisconnectedIsDroppedWithALogLineAndTakesNoId) {
    NetClient::CreateKept();
    NetClient::SendAsync(PlayLevelClient(1));
    EXPECT_EQ(Logs().Count(engine::LogLevel::Info, "<color=#FF8000FF>Client is not connected</color>"), 1);
    EXPECT_FALSE(NetClient::IsConnected());

    NetClient::Connect();
    // Accept() waits without stepping frames, so the connection attempt has to get this far
    // without the main loop.
    auto connection = Server().Accept();
    ASSERT_TRUE(connection);
    ASSERT_TRUE(StepUntil([] { return NetClient::IsConnected(); }));
    NetClient::SendAsync(PlayLevelClient(2));
    ASSERT_EQ(connection->Frames(1).size(), 1u);
    EXPECT_EQ(connection->Ids().front(), 1);
}

TEST_F(NetClientTest, FramesReachTheHandlersOnePerFrameInStreamOrder) {
    auto connection = Connected();
    ASSERT_TRUE(connection);
    std::vector<bool> handled;
    // Declared after the vector, so it unsubscribes before the vector its lambda writes to is
    // destroyed. The true and false values serve as marks that tell the frames apart.
    const OnProcessed<PlayLevelServer> subscription(
        [&](const PlayLevelServer& packet) { handled.push_back(packet.IsSuccess); });
    PlayLevelServer yes;
    yes.IsSuccess = true;
    const PlayLevelServer no;
    // Two frames in one chunk, then a third whose header is cut after its length.
    std::vector<std::uint8_t> stream = Packet::Serialize(&yes, 1);
    const auto second = Packet::Serialize(&no, 2);
    stream.insert(stream.end(), second.begin(), second.end());
    const auto third = Packet::Serialize(&yes, 3);
    stream.push_back(third[0]);
    connection->Send(stream);
    // The condition is checked after every step. If one step handled both complete frames, the
    // size would jump from 0 to 2 and this wait would time out.
    ASSERT_TRUE(StepUntil([&] { return handled.size() == 1; }));
    std::this_thread::sleep_for(50ms);  // the second frame is queued by now
    Step();
    EXPECT_EQ(handled, (std::vector<bool>{true, false}));
    // Sends the rest of the third frame without its first byte, which went out with the earlier
    // chunk. The gathered pieces must join into one frame.
    connection->Send(std::span(third).subspan(1));
    ASSERT_TRUE(StepUntil([&] { return handled.size() == 3; }));
    EXPECT_EQ(handled, (std::vector<bool>{true, false, true}));
}

// Reads nothing: the delay settings are plain values.
class NoReferences : public engine::RefResolver {
public:
    engine::Object* Resolve(const engine::Json&) const override { return nullptr; }
};

// With the emulated delay on, frames still leave the queue one per frame step, and
// each reaches the handlers the set delay of real time after it left.
TEST_F(NetClientTest, AnEmulatedDelayHandsEachFrameOverThatLongAfterItLeavesTheQueue) {
    auto connection = Connected();
    ASSERT_TRUE(connection);
    // Registration comes before the lookup by instance. The two delay settings are then set by
    // field name through reflection, so renaming either field in NetClient fails the assertion
    // below.
    RegisterNetTypes();
    NetClient* client = NetClient::Instance();
    const engine::TypeInfo* type = engine::Types::FindByInstance(*client);
    ASSERT_NE(type, nullptr);
    for (const auto& [field, value] : {std::pair{"_emulateNetworkDelay", engine::Json(true)},
                                       std::pair{"_networkDelay", engine::Json(0.5)}}) {
        const engine::FieldInfo* info = type->FindField(field);
        ASSERT_NE(info, nullptr) << field;
        info->read(*client, value, NoReferences());
    }
    std::vector<std::pair<bool, int>> handled;  // each answer, and the frame step it came in
    // The loop below counts in this same variable, which the handler captures by reference. A
    // separate loop counter would leave every recorded step at 0.
    int step = 0;
    const OnProcessed<PlayLevelServer> subscription(
        [&](const PlayLevelServer& packet) { handled.emplace_back(packet.IsSuccess, step); });
    PlayLevelServer yes;
    yes.IsSuccess = true;
    const PlayLevelServer no;
    std::vector<std::uint8_t> stream = Packet::Serialize(&yes, 1);
    const auto second = Packet::Serialize(&no, 2);
    stream.insert(stream.end(), second.begin(), second.end());
    connection->Send(stream);
    std::this_thread::sleep_for(100ms);  // both frames are queued by now

    // Step 1 takes the first frame, step 2 the second; 0.5 s is 30 steps of 1/60 s.
    for (step = 1; step <= 40; ++step) {
        Step();
        if (step <= 29) {
            ASSERT_TRUE(handled.empty()) << "handed over at step " << step << ", before the delay";
        }
    }
    ASSERT_EQ(handled.size(), 2u);
    EXPECT_TRUE(handled[0].first);
    EXPECT_FALSE(handled[1].first);
    // Taken at step 1 and held for 30 steps, the first answer is due at step 31. Step 32 is
    // accepted too, since thirty added frame times may fall just short of 0.5 s.
    EXPECT_GE(handled[0].second, 31);
    EXPECT_LE(handled[0].second, 32);
    // The delays overlap: the second answer comes one step after the first, not another 30 steps
    // later.
    EXPECT_EQ(handled[1].second, handled[0].second + 1) << "one frame leaves the queue per step";
}

TEST_F(NetClientTest, ALostConnectionIsAnnouncedOnceAndRetriedAfterThreeSeconds) {
    int connected = 0;
    int disconnected = 0;
    // Both subscriptions are made before Connected(), so the first connection is counted as well.
    auto onConnected = NetClient::Connected.Add([&] { ++connected; });
    auto onDisconnected = NetClient::Disconnected.Add([&] { ++disconnected; });
    auto connection = Connected();
    ASSERT_TRUE(connection);
    EXPECT_EQ(connected, 1);

    connection->Close();
    ASSERT_TRUE(StepUntil([&] { return disconnected == 1; }));
    Step(170);  // 2.8 s: no attempt yet
    // Waits 200 ms of real time without stepping, so the engine's clock stays at 2.83 s after the
    // loss. The 15 steps that follow bring it to 185 frames, or 3.08 s.
    EXPECT_FALSE(Server().Accept(200ms));
    Step(15);  // past 3 s
    auto again = Server().Accept();
    ASSERT_TRUE(again);
    ASSERT_TRUE(StepUntil([&] { return connected == 2; }));
    EXPECT_EQ(disconnected, 1);
}

TEST_F(NetClientTest, AnUnreachableServerIsRetriedEveryThreeSecondsWithoutADisconnectedEvent) {
    // Replaces the file SetUp wrote, before the client is created, so it tries the closed port
    // instead of the scripted server.
    Folder().Write("level_server.json", "{\"port\": " + std::to_string(ClosedPort()) + "}");
    int disconnected = 0;
    auto onDisconnected = NetClient::Disconnected.Add([&] { ++disconnected; });
    NetClient::CreateKept();
    NetClient::Connect();
    // A failed attempt raises no Disconnected event, so attempts are counted by their log line.
    const auto attempts = [&] { return Logs().Count(engine::LogLevel::Info, "Client disconnected"); };
    ASSERT_TRUE(StepUntil([&] { return attempts() == 1; }));
    for (int attempt = 2; attempt <= 3; ++attempt) {
        Step(170);
        // Gives an attempt started too early real time to fail and be logged, so the count check
        // after it would catch it.
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(attempts(), attempt - 1);
        ASSERT_TRUE(StepUntil([&] { return attempts() == attempt; }));
    }
    EXPECT_EQ(disconnected, 0);
    NetClient::Disconnect();
    // 400 frames are 6.67 s, more than two retry periods, so a retry still pending after
    // Disconnect would show up.
    Step(400);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(attempts(), 3);  // no attempt after Disconnect
}

TEST_F(NetClientTest, ASecondCopyRemovesItsComponentAndTheFirstKeepsTheConnection) {
    auto connection = Connected();
    ASSERT_TRUE(connection);
    NetClient* first = NetClient::Instance();
    engine::GameObject* other = engine::GameObject::Create("Other");
    other->AddComponent<NetClient>();
    Step();
    EXPECT_EQ(NetClient::Instance(), first);
    EXPECT_EQ(other->GetComponent<NetClient>(), nullptr);
    EXPECT_TRUE(NetClient::IsConnected());
    // A frame arriving on the original server end shows that the connection still carries data,
    // beyond what IsConnected() reports.
    NetClient::SendAsync(PlayLevelClient(3));
    EXPECT_EQ(connection->Frames(1).size(), 1u);
}

TEST_F(NetClientTest, TheFacadeWithoutAnInstanceWarnsAndDoesNothing) {
    NetClient::Connect();
    NetClient::SendAsync(PlayLevelClient(1));
    // This call warns too, so it has to come before the count: Connect, SendAsync and IsConnected
    // make the three warnings.
    EXPECT_FALSE(NetClient::IsConnected());
    EXPECT_EQ(Logs().Count(engine::LogLevel::Warning, "NetClient has no instance!"), 3);
}

}  // namespace
}  // namespace nettest
