// The level server against hostile peers, over real TCP on 127.0.0.1: requests
// built to kill it, clients that never read, floods of connections and of
// unfinished frames. Each time the server stays up, keeps answering a normal
// client, and keeps its memory under a stated bound.

#include "tools/level_server/level_server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "net/protocol/level_exchange_packets.h"
#include "net/protocol/serializer.h"
#include "net/protocol/utilites.h"
#include "tests/net/loopback_client.h"
#include "tests/net/sample_levels.h"
#include "tests/net/send_all.h"

namespace {

using namespace std::chrono_literals;

constexpr std::size_t MiB = std::size_t{1} << 20;

// In a sanitizer build the resident size says little: shadow memory and the
// quarantine that keeps freed blocks poisoned for a while swell it by far more
// than the bounds below. There the sanitizer's allocator counts the live heap
// bytes exactly, and hooks on every allocation keep their peak.
#if defined(__SANITIZE_ADDRESS__)
#define HEAP_COUNTED_BY_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_COUNTED_BY_SANITIZER 1
#endif
#endif

#ifdef HEAP_COUNTED_BY_SANITIZER
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                              void (*free_hook)(const volatile void*));
std::size_t __sanitizer_get_current_allocated_bytes();
std::size_t __sanitizer_get_allocated_size(const volatile void* pointer);
}

std::atomic<std::int64_t> g_liveHeap{0};
std::atomic<std::int64_t> g_peakHeap{0};

void CountAllocation(const volatile void*, std::size_t size) {
    const std::int64_t live = g_liveHeap.fetch_add(static_cast<std::int64_t>(size)) + static_cast<std::int64_t>(size);
    std::int64_t peak = g_peakHeap.load();
    while (live > peak && !g_peakHeap.compare_exchange_weak(peak, live)) {
    }
}

// Runs before the block is released, while its size can still be asked.
void CountRelease(const volatile void* pointer) {
    if (pointer) g_liveHeap.fetch_sub(static_cast<std::int64_t>(__sanitizer_get_allocated_size(pointer)));
}
#else
std::size_t StatusLine(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name, 0) == 0) {
            return std::stoul(line.substr(std::string_view(name).size())) * 1024;
        }
    }
    return 0;
}
#endif

// How far this process's memory peaks above what it held when the watch began:
// the resident size (VmHWM over VmRSS), or in a sanitizer build the live heap.
class MemoryWatch {
public:
    MemoryWatch() {
#ifdef HEAP_COUNTED_BY_SANITIZER
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(&CountAllocation, &CountRelease) != 0;
        EXPECT_TRUE(installed) << "the sanitizer took no allocation hooks";
        const auto start = static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
        g_liveHeap = start;
        g_peakHeap = start;
        _start = start;
#else
        _start = static_cast<std::int64_t>(StatusLine("VmRSS:"));
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
#endif
    }

    std::size_t PeakGrowth() const {
#ifdef HEAP_COUNTED_BY_SANITIZER
        const std::int64_t peak = g_peakHeap.load();
#else
        const auto peak = static_cast<std::int64_t>(StatusLine("VmHWM:"));
#endif
        return static_cast<std::size_t>(std::max<std::int64_t>(0, peak - _start));
    }

private:
    std::int64_t _start = 0;
};

// A frame of `type` around `body`, as a client would send it.
std::vector<std::uint8_t> Frame(PacketType type, const std::vector<std::uint8_t>& body) {
    auto frame = Utilites::GetDynamicBytes(static_cast<std::int32_t>(body.size()));
    frame.push_back(1);
    frame.push_back(static_cast<std::uint8_t>(type));
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

// A SaveLevel body whose level name is `length` bytes of `byte`: written with a
// placeholder and patched, since the writer itself refuses invalid UTF-8.
std::vector<std::uint8_t> SaveBodyWithName(std::size_t length, std::uint8_t byte) {
    const std::string placeholder(length, 'Q');
    auto body = Serializer::Serialize(SaveLevelClient("Ana", MakeSampleLevel(placeholder)));
    const auto start = std::search(body.begin(), body.end(), placeholder.begin(), placeholder.end());
    std::fill_n(start, length, byte);
    return body;
}

// A raw connection that sends and never reads unless asked.
class RawPeer {
public:
    explicit RawPeer(std::uint16_t port) : _socket(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        _isConnected = ::connect(_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawPeer() { ::close(_socket); }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool IsConnected() const { return _isConnected; }

    // Sends what the kernel takes without blocking for long.
    void Send(const std::vector<std::uint8_t>& bytes) {
        const timeval wait{0, 200'000};
        ::setsockopt(_socket, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        SendAll(_socket, bytes);
    }

    // Whether the server closes the connection within `patience` (reading and
    // dropping whatever comes before).
    bool IsClosedWithin(std::chrono::milliseconds patience) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd poll{_socket, POLLIN, 0};
            if (::poll(&poll, 1, 20) > 0) {
                std::uint8_t buffer[64 * 1024];
                if (::recv(_socket, buffer, sizeof buffer, 0) <= 0) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    int _socket;
    bool _isConnected = false;
};

class LevelServerHostileTest : public ::testing::Test {
protected:
    ~LevelServerHostileTest() override { StopServer(); }

    void StartServer(const LevelServerLimits& limits = {}) {
        _log.clear();
        _server = std::make_unique<LevelServer>(0, limits, [this](const std::string& line) {
            std::lock_guard lock(_logMutex);
            _log.push_back(line);
        });
        _thread = std::thread([this] { _server->Run(); });
    }

    void StopServer() {
        if (_server) {
            _server->Stop();
            _thread.join();
            _server.reset();
        }
    }

    std::uint16_t Port() const { return _server->Port(); }

    std::size_t LogLinesWith(const std::string& part) {
        std::lock_guard lock(_logMutex);
        return static_cast<std::size_t>(
            std::count_if(_log.begin(), _log.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; }));
    }

    // A normal client's round trip: a listing comes back, sound.
    static void ExpectServed(LoopbackClient& client) {
        const auto listing = client.Ask<GetLevelInfosServer>(GetLevelInfosClient(LevelsSortType::Date, 8, 0));
        EXPECT_TRUE(listing.IsSuccess);
    }

    static std::int32_t Publish(LoopbackClient& client, std::shared_ptr<CustomLevel> level) {
        const auto answer = client.Ask<SaveLevelServer>(SaveLevelClient("Ana", std::move(level)));
        EXPECT_TRUE(answer.IsSuccess);
        return answer.Id;
    }

private:
    std::unique_ptr<LevelServer> _server;
    std::thread _thread;
    std::mutex _logMutex;
    std::vector<std::string> _log;
};

TEST_F(LevelServerHostileTest, OverlongNamesAreRefusedAndTheServerKeepsItsLevels) {
    StartServer();
    LoopbackClient normal(Port());
    const std::int32_t kept = Publish(normal, MakeSampleLevel("Kept"));

    struct Case {
        const char* what;
        std::vector<std::uint8_t> body;
    };
    // 2,796,201 malformed bytes read as as many U+FFFD: an echo of 8 MiB and more.
    const std::vector<Case> cases = {
        {"0xFF name", SaveBodyWithName(2'796'201, 0xFF)},
        {"3 MiB name", SaveBodyWithName(3 * MiB, 'n')},
        {"one byte over the cap", SaveBodyWithName(257, 'n')},
        {"3 MiB player", Serializer::Serialize(SaveLevelClient(std::string(3 * MiB, 'p'), MakeSampleLevel("Hill")))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackClient hostile(Port());
        hostile.SendBytes(Frame(PacketType::SaveLevel, c.body));
        const auto answer = hostile.Receive<SaveLevelServer>();
        EXPECT_FALSE(answer.IsSuccess);
        EXPECT_FALSE(answer.LevelName.has_value());  // a refused name is not echoed
        ExpectServed(hostile);
        ExpectServed(normal);
    }
    EXPECT_GE(LogLinesWith("refused: a name is over 256 bytes"), cases.size());

    const auto atCap = normal.Ask<SaveLevelServer>(SaveLevelClient(std::string(256, 'p'), MakeSampleLevel(std::string(256, 'n'))));
    EXPECT_TRUE(atCap.IsSuccess);
    EXPECT_EQ(atCap.LevelName, std::string(256, 'n'));
    const auto listing = normal.Ask<GetLevelInfosServer>(GetLevelInfosClient(std::vector<std::int32_t>{kept, atCap.Id}));
    ASSERT_EQ(listing.LevelInfos->size(), 2u);
}

TEST_F(LevelServerHostileTest, AnAnswerThatCannotBeSentGetsTheFailureAnswer) {
    // With the name cap lifted, the echo of the 0xFF name is over the frame
    // limit: that one request fails, the connection and the server carry on.
    LevelServerLimits limits;
    limits.Store.MaxNameBytes = 64 * MiB;
    StartServer(limits);
    LoopbackClient normal(Port());
    LoopbackClient hostile(Port());
    hostile.SendBytes(Frame(PacketType::SaveLevel, SaveBodyWithName(2'796'201, 0xFF)));
    const auto answer = hostile.Receive<SaveLevelServer>();
    EXPECT_FALSE(answer.IsSuccess);
    EXPECT_EQ(LogLinesWith("answer failed, sending the failure answer"), 1u);
    ExpectServed(hostile);
    ExpectServed(normal);

    // Three levels with 3 MiB names: a listing of all three would pass the frame
    // limit, so it holds as many as fit, by ids and by page alike.
    std::vector<std::int32_t> ids;
    for (const char letter : {'x', 'y', 'z'}) {
        ids.push_back(Publish(normal, MakeSampleLevel(std::string(3 * MiB, letter))));
    }
    EXPECT_EQ(normal.Ask<GetLevelInfosServer>(GetLevelInfosClient(ids)).LevelInfos->size(), 2u);
    const auto page = normal.Ask<GetLevelInfosServer>(GetLevelInfosClient(LevelsSortType::Date, 8, 0));
    EXPECT_TRUE(page.IsSuccess);
    EXPECT_EQ(page.LevelInfos->size(), 2u);
    ExpectServed(hostile);
}

TEST_F(LevelServerHostileTest, AClientThatNeverReadsHoldsOnlyItsCapOfAnswers) {
    StartServer();
    LoopbackClient normal(Port());
    const std::int32_t id = Publish(normal, MakeSampleLevel("Big", 3, MiB));

    // 500 downloads of a 1 MiB level asked in a few kilobytes, never read.
    RawPeer hostile(Port());
    ASSERT_TRUE(hostile.IsConnected());
    const auto ask = Frame(PacketType::GetLevels, Serializer::Serialize(GetLevelsClient(std::vector<std::int32_t>{id})));
    std::vector<std::uint8_t> stream;
    for (int i = 0; i < 500; ++i) {
        stream.insert(stream.end(), ask.begin(), ask.end());
    }
    const MemoryWatch memory;
    hostile.Send(stream);
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(20ms);
        ExpectServed(normal);
    }
    // The cap of 16 MiB of unsent answers, one more answer, and some slack.
    EXPECT_LT(memory.PeakGrowth(), 32 * MiB);

    // Once it reads, the held requests are answered after all, in order.
    LoopbackClient reader(Port());
    const auto a = reader.FrameOf(GetLevelsClient(std::vector<std::int32_t>{id}));
    std::vector<std::uint8_t> twenty;
    for (int i = 0; i < 20; ++i) {
        twenty.insert(twenty.end(), a.begin(), a.end());
    }
    reader.SendBytes(twenty);
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(reader.Receive<GetLevelsServer>().Levels->at(id)->Image->size(), MiB) << i;
    }
}

TEST_F(LevelServerHostileTest, ClientsThatNeverReadShareOneBoundAndTheGreediestIsDropped) {
    LevelServerLimits limits;
    limits.MaxUnsentAnswers = 24 * MiB;
    StartServer(limits);
    LoopbackClient normal(Port());
    const std::int32_t id = Publish(normal, MakeSampleLevel("Big", 3, MiB));
    const auto ask = Frame(PacketType::GetLevels, Serializer::Serialize(GetLevelsClient(std::vector<std::int32_t>{id})));

    const MemoryWatch memory;
    std::vector<std::unique_ptr<RawPeer>> hostile;
    for (int peer = 0; peer < 4; ++peer) {
        hostile.push_back(std::make_unique<RawPeer>(Port()));
        std::vector<std::uint8_t> stream;
        for (int i = 0; i < 100; ++i) {
            stream.insert(stream.end(), ask.begin(), ask.end());
        }
        hostile.back()->Send(stream);
        std::this_thread::sleep_for(50ms);
        ExpectServed(normal);
    }
    // Four connections of 16 MiB each would hold 64 MiB; the server holds 24 in all
    // (and one more answer before it drops the greediest).
    EXPECT_LT(memory.PeakGrowth(), 36 * MiB);
    EXPECT_GE(LogLinesWith("dropped: the most unsent answers while all connections' are over"), 1u);
    const auto download = normal.Ask<GetLevelsServer>(GetLevelsClient(std::vector<std::int32_t>{id}));
    EXPECT_EQ(download.Levels->at(id)->Image->size(), MiB);
}

TEST_F(LevelServerHostileTest, WhenFullTheConnectionThatDidLeastMakesRoomAndIdleOnesTimeOut) {
    LevelServerLimits limits;
    limits.MaxConnections = 8;
    // Long enough that a loaded machine still fills every slot before anyone idles out.
    limits.IdleTimeout = 1500ms;
    StartServer(limits);
    LoopbackClient normal(Port());

    std::vector<std::unique_ptr<RawPeer>> idle;
    for (int i = 0; i < 7; ++i) {
        idle.push_back(std::make_unique<RawPeer>(Port()));
    }
    // The normal client talks once the server has taken in the silent ones.
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (LogLinesWith("opened") < 8 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_EQ(LogLinesWith("opened"), 8u);
    ExpectServed(normal);
    // All slots are taken: the newcomer is served and the silent peer that
    // opened first goes, never the normal client that was just answered.
    LoopbackClient newcomer(Port());
    ExpectServed(newcomer);
    EXPECT_TRUE(idle.front()->IsClosedWithin(2000ms));
    EXPECT_EQ(LogLinesWith("evicted for connection"), 1u);
    ExpectServed(normal);

    // The normal clients keep talking, so only the silent ones time out.
    for (int i = 0; i < 12; ++i) {
        std::this_thread::sleep_for(60ms);
        ExpectServed(normal);
        ExpectServed(newcomer);
    }
    for (auto& peer : idle) {
        EXPECT_TRUE(peer->IsClosedWithin(4000ms));
    }
    EXPECT_EQ(LogLinesWith("timed out: idle"), 6u);
    LoopbackClient later(Port());
    ExpectServed(later);
    ExpectServed(normal);
}

TEST_F(LevelServerHostileTest, SlowClientsCannotHoldEverySlot) {
    // Tricklers that send a byte just often enough never to stall, and peers
    // that send one request now and then, fill every slot; a normal client still
    // gets in, and a frame that trickles is cut off at its deadline.
    LevelServerLimits limits;
    limits.MaxConnections = 6;
    limits.StallTimeout = 2000ms;  // never reached: each byte comes within 200 ms
    limits.FrameDeadline = 500ms;
    limits.IdleTimeout = 5000ms;
    StartServer(limits);
    const auto listing = Serializer::Serialize(GetLevelInfosClient(LevelsSortType::Date, 8, 0));
    const auto request = Frame(PacketType::GetLevelInfos, listing);
    std::vector<std::unique_ptr<RawPeer>> tricklers;
    std::vector<std::unique_ptr<LoopbackClient>> rare;
    for (int i = 0; i < 3; ++i) {
        tricklers.push_back(std::make_unique<RawPeer>(Port()));
        rare.push_back(std::make_unique<LoopbackClient>(Port()));
        ExpectServed(*rare.back());
    }
    for (int step = 0; step < 5; ++step) {  // 1 s of trickling, one byte per 200 ms
        for (auto& peer : tricklers) {
            peer->Send({request[static_cast<std::size_t>(step) % request.size()]});
        }
        std::this_thread::sleep_for(200ms);
    }
    for (auto& peer : tricklers) {
        EXPECT_TRUE(peer->IsClosedWithin(1000ms));
    }
    EXPECT_EQ(LogLinesWith("timed out: a frame took longer than 500 ms"), 3u);

    // Six slots again full of peers that asked once; newcomers evict the one
    // answered longest ago, and each newcomer is served.
    for (int i = 0; i < 3; ++i) {
        rare.push_back(std::make_unique<LoopbackClient>(Port()));
        ExpectServed(*rare.back());
    }
    std::vector<std::unique_ptr<LoopbackClient>> normal;
    for (int i = 0; i < 4; ++i) {
        normal.push_back(std::make_unique<LoopbackClient>(Port()));
        ExpectServed(*normal.back());
    }
    EXPECT_EQ(LogLinesWith("evicted for connection"), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(rare[static_cast<std::size_t>(i)]->IsDroppedByServer()) << i;
    }
    for (auto& client : normal) {
        ExpectServed(*client);
    }
}

TEST_F(LevelServerHostileTest, UnfinishedFramesAreBoundedOverAllConnectionsAndTimeOut) {
    LevelServerLimits limits;
    limits.MaxBufferedInput = 16 * MiB;
    // Long enough that no peer stalls out while the twelve are still sending on a loaded
    // machine: the first drops must come from the bound.
    limits.StallTimeout = 2000ms;
    StartServer(limits);
    LoopbackClient normal(Port());

    // Each peer announces an 8 MiB body and sends 3 MiB of it, then stalls.
    auto unfinished = Utilites::GetDynamicBytes(static_cast<std::int32_t>(Utilites::MaxBodyLength));
    unfinished.push_back(1);
    unfinished.push_back(static_cast<std::uint8_t>(PacketType::SaveLevel));
    unfinished.resize(unfinished.size() + 3 * MiB, 0x41);
    const MemoryWatch memory;
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (int i = 0; i < 12; ++i) {
        peers.push_back(std::make_unique<RawPeer>(Port()));
        peers.back()->Send(unfinished);
        ExpectServed(normal);
    }
    std::size_t dropped = 0;
    for (auto& peer : peers) {
        dropped += peer->IsClosedWithin(300ms) ? 1 : 0;
    }
    EXPECT_GE(dropped, 6u);  // at most five hold their 3 MiB under the 16 MiB bound
    EXPECT_LT(memory.PeakGrowth(), 40 * MiB);
    EXPECT_GE(LogLinesWith("dropped: the most unfinished input while all connections' are over"), 6u);

    // Those holding on are dropped once they stall, and their share comes back.
    for (auto& peer : peers) {
        EXPECT_TRUE(peer->IsClosedWithin(6000ms));
    }
    EXPECT_GE(LogLinesWith("timed out: no progress while busy"), 1u);
    ExpectServed(normal);
    LoopbackClient later(Port());
    ExpectServed(later);
}

TEST_F(LevelServerHostileTest, PublishedLevelsAreCappedByCountAndBytes) {
    const std::size_t levelBytes = Serializer::Serialize(*MakeSampleLevel("L", 3, 64 * 1024)).size();
    struct Case {
        const char* what;
        std::size_t maxLevels;
        std::size_t maxBytes;
    };
    const std::size_t listingBytes = ListingHeldBytes(LevelInfo("A", "Ana"));
    for (const Case& c : {Case{"by count", 3, 512 * MiB}, Case{"by bytes", 1000, 3 * (levelBytes + listingBytes)}}) {
        SCOPED_TRACE(c.what);
        LevelServerLimits limits;
        limits.Store.MaxLevels = c.maxLevels;
        limits.Store.MaxStoredBytes = c.maxBytes;
        StartServer(limits);
        LoopbackClient client(Port());
        std::vector<std::int32_t> ids;
        for (const char* name : {"A", "B", "C"}) {
            ids.push_back(Publish(client, MakeSampleLevel(name, 3, 64 * 1024)));
        }
        EXPECT_FALSE(client.Ask<SaveLevelServer>(SaveLevelClient("Ana", MakeSampleLevel("D", 3, 64 * 1024))).IsSuccess);
        EXPECT_EQ(LogLinesWith("refused: the server holds its most levels"), 1u);
        ASSERT_TRUE(client.Ask<RemoveLevelServer>(RemoveLevelClient(ids[0], "Ana")).IsSuccess);
        Publish(client, MakeSampleLevel("E", 3, 64 * 1024));
        StopServer();
    }
}

TEST_F(LevelServerHostileTest, RefusedConnectionsBackOffInsteadOfSpinning) {
    LevelServerLimits limits;
    limits.AcceptBackoff = 100ms;
    StartServer(limits);
    LoopbackClient normal(Port());
    ExpectServed(normal);

    // Sockets made now and connected once no descriptor is left: the server's
    // accept then fails with "too many open files" until the limit is raised.
    std::vector<int> sockets;
    for (int i = 0; i < 3; ++i) {
        sockets.push_back(::socket(AF_INET, SOCK_STREAM, 0));
    }
    rlimit original{};
    ::getrlimit(RLIMIT_NOFILE, &original);
    std::size_t open = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++open;
    }
    rlimit tight = original;
    tight.rlim_cur = open;  // the listing's own descriptor is closed again by now
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (const int s : sockets) {
        ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    std::this_thread::sleep_for(600ms);
    ::setrlimit(RLIMIT_NOFILE, &original);
    const std::size_t failures = LogLinesWith("accept failed");
    EXPECT_GE(failures, 1u);
    EXPECT_LE(failures, 10u);  // about one per back-off, not thousands

    ExpectServed(normal);
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (LogLinesWith("opened") < 4 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(LogLinesWith("opened"), 4u);  // the three are served after all
    for (const int s : sockets) {
        ::close(s);
    }
}

}  // namespace
