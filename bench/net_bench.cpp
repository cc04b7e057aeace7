// The level server protocol: encoding and decoding a GetLevelsServer reply of
// 10 levels (200 items and a 240x180 PNG thumbnail each), goal above 300 MB/s;
// and the level server answering 10,000 GetLevelInfosClient requests on one
// connection, goal under 1 s.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "net/protocol/frame_gatherer.h"
#include "net/protocol/level_exchange_packets.h"
#include "net/protocol/serializer.h"
#include "tests/net/loopback_client.h"
#include "tools/level_server/level_server.h"

namespace {

// Builds level replies and requests in memory, then times them through the packet code and through
// a live server. The first helpers assemble a PNG by hand, from checksum to chunk to whole image,
// and MakeReply puts it, or filler bytes, into ten levels for the encode and decode benchmarks.
// The two server benchmarks share RunningServer, whose constructor fills the server before timing
// starts, and PageRequest, so both put the same questions to the same data. All of this setup
// stays outside the timed loops.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFF'FFFFu;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            // The subtraction turns the low bit into a mask, all ones for 1 and zero for 0, so the
            // polynomial is applied without a branch. This is the bit-reversed form of CRC-32 that
            // PNG uses, hence the right shift.
            crc = (crc >> 1) ^ (0xEDB8'8320u & (0u - (crc & 1)));
        }
    }
    return ~crc;
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// The length field counts the data alone, but the CRC covers the type as well, so the two are
// joined before the checksum is taken. The type must have at least four characters. Empty data
// gives a 12-byte chunk, as for IEND.
void PutChunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
    PutBigEndian(png, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    PutBigEndian(png, Crc32(typed));
}

// A valid 240x180 RGB PNG of a gradient, its deflate stream in stored blocks
// (the largest such a thumbnail gets: about 130 KB).
std::vector<std::uint8_t> MakeThumbnail() {
    constexpr std::uint32_t width = 240;
    constexpr std::uint32_t height = 180;
    std::vector<std::uint8_t> raw;
    for (std::uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        for (std::uint32_t x = 0; x < width; ++x) {
            raw.push_back(static_cast<std::uint8_t>(x));
            raw.push_back(static_cast<std::uint8_t>(y));
            raw.push_back(static_cast<std::uint8_t>(x ^ y));
        }
    }
    std::vector<std::uint8_t> zlib = {0x78, 0x01};
    // A stored block holds at most 65,535 bytes because its length field has 16 bits. The 180 rows
    // of 721 bytes make 129,780 bytes, so there are two blocks: 65,535 bytes, then 64,245.
    for (std::size_t i = 0; i < raw.size(); i += 65535) {
        const auto length = static_cast<std::uint16_t>(std::min<std::size_t>(65535, raw.size() - i));
        // Each block starts with its final flag, then the length and its complement, low byte
        // first. The last block, 64,245 or 0xFAF5 long, gives 01 F5 FA 0A 05.
        zlib.push_back(i + length == raw.size() ? 1 : 0);
        zlib.push_back(static_cast<std::uint8_t>(length));
        zlib.push_back(static_cast<std::uint8_t>(length >> 8));
        zlib.push_back(static_cast<std::uint8_t>(~length));
        zlib.push_back(static_cast<std::uint8_t>(~length >> 8));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(i),
                    raw.begin() + static_cast<std::ptrdiff_t>(i + length));
    }
    // Adler-32 is taken over the uncompressed bytes, not over the blocks. Both sums stay below
    // 65,521, so each fits its 16-bit half of the trailer, which is big-endian unlike the block
    // lengths.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(zlib, b << 16 | a);

    std::vector<std::uint8_t> png = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<std::uint8_t> header;
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", {});
    return png;
}

// Ten levels of 200 items each; `imageSize` 0 gives each the stored PNG,
// otherwise an image of that many bytes (the size of a compressed thumbnail).
GetLevelsServer MakeReply(std::size_t imageSize) {
    static const char* const names[] = {"Ramp", "Saw", "Bomb", "Piston", "Trampoline", "Box", "Spikes"};
    const std::vector<std::uint8_t> thumbnail = imageSize == 0 ? MakeThumbnail() : std::vector<std::uint8_t>(imageSize, 0x5A);
    GetLevelsServer reply;
    reply.IsSuccess = true;
    // Levels needs a value before the loop below can add to it through the arrow operator.
    reply.Levels.emplace();
    for (std::int32_t id = 1; id <= 10; ++id) {
        auto level = std::make_shared<CustomLevel>("Level " + std::to_string(id));
        level->Image = thumbnail;
        level->Time = DateTime(637'134'336'000'000'000 + id, DateTimeKind::Local);
        level->IsValid = true;
        // The different remainders keep the items from being copies of each other. Item 25, for
        // example, is a "Trampoline" at (9.25, -15) turned by 15 degrees, with speed 5 and not
        // kinematic.
        for (int i = 0; i < 200; ++i) {
            auto item = std::make_shared<LevelItemInfo>();
            item->Name = names[i % 7];
            item->Position = std::make_shared<CustomVector3>(0.37f * i, -1.25f * (i % 13), 0.0f);
            item->Rotation = std::make_shared<CustomVector3>(0.0f, 0.0f, 15.0f * (i % 24));
            item->Scale = std::make_shared<CustomVector3>(1.0f + 0.1f * (i % 5), 1.0f, 1.0f);
            item->Speed = i % 10;
            item->IsKinematic = i % 3 == 0;
            level->LevelItemsInfo->push_back(std::move(item));
        }
        reply.Levels->emplace(id, std::move(level));
    }
    return reply;
}

void BM_EncodeGetLevelsServer(benchmark::State& state) {
    const GetLevelsServer reply = MakeReply(static_cast<std::size_t>(state.range(0)));
    std::size_t frameSize = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> frame = Packet::Serialize(&reply, 1);
        frameSize = frame.size();
        benchmark::DoNotOptimize(frame.data());
    }
    // The reply never changes, so the size of the last frame holds for every iteration.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frameSize));
    state.counters["frame_bytes"] = static_cast<double>(frameSize);
}
// With 0 each image is the 129,853-byte PNG, so image bytes dominate the frame; with 20,000 the
// items weigh more in the result.
BENCHMARK(BM_EncodeGetLevelsServer)->ArgName("image_bytes")->Arg(0)->Arg(20'000);

// The input is the bare serialized body rather than the frame that the encode benchmark produces,
// so framing has no part in this time. Destroying the decoded reply happens inside the loop and is
// counted.
void BM_DecodeGetLevelsServer(benchmark::State& state) {
    const std::vector<std::uint8_t> body = Serializer::Serialize(MakeReply(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        const GetLevelsServer decoded = Serializer::Deserialize<GetLevelsServer>(body);
        benchmark::DoNotOptimize(decoded.Levels->size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
    state.counters["body_bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_DecodeGetLevelsServer)->ArgName("image_bytes")->Arg(0)->Arg(20'000);

// A server with 100 published levels on its own thread.
class RunningServer {
public:
    // The thread must be running before the client asks anything, since the constructor fills the
    // server through ordinary requests. Plays and ratings name level i + 1, which relies on the
    // server numbering levels from 1 in the order they are saved.
    RunningServer() : _thread([this] { _server.Run(); }) {
        LoopbackClient client(_server.Port());
        for (int i = 0; i < 100; ++i) {
            auto level = std::make_shared<CustomLevel>("Level " + std::to_string(i));
            (void)client.Ask<SaveLevelServer>(SaveLevelClient("Ana", level));
            // Plays run from 0 to 6 and ratings from 1 to 5, so sorting has differing values to
            // work on. Level index 9 gets 2 plays and a rating of 5.
            for (int play = 0; play < i % 7; ++play) {
                (void)client.Ask<PlayLevelServer>(PlayLevelClient(i + 1));
            }
            (void)client.Ask<RateLevelServer>(RateLevelClient(i + 1, 0, static_cast<std::uint8_t>(1 + i % 5)));
        }
    }
    // Run has to return before the join can finish, so Stop comes first. Destroying a thread that
    // is still joinable would end the program.
    ~RunningServer() {
        _server.Stop();
        _thread.join();
    }
    std::uint16_t Port() const { return _server.Port(); }

private:
    // Declared before the thread so that it is built before Run is called on it and destroyed
    // after the thread is gone.
    LevelServer _server{0};
    std::thread _thread;
};

constexpr int RequestCount = 10'000;

// As 3 and 13 share no factor, the requests go through all 39 combinations before repeating;
// request 40 equals request 1.
GetLevelInfosClient PageRequest(int i) {
    return GetLevelInfosClient(static_cast<LevelsSortType>(i % 3), 8, static_cast<std::uint8_t>(i % 13));
}

// All 10,000 requests written at once, then every answer read.
void BM_LevelServerAnswers10000Pipelined(benchmark::State& state) {
    RunningServer server;
    // Declared after the server, so the client is destroyed before the server is stopped.
    LoopbackClient client(server.Port());
    std::vector<std::uint8_t> requests;
    for (int i = 0; i < RequestCount; ++i) {
        const auto frame = client.FrameOf(PageRequest(i));
        requests.insert(requests.end(), frame.begin(), frame.end());
    }
    for (auto _ : state) {
        client.SendBytes(requests);
        // Exactly one answer is read per request, so none is left over to be mistaken for an
        // answer in the next iteration.
        for (int i = 0; i < RequestCount; ++i) {
            benchmark::DoNotOptimize(client.ReceiveFrame());
        }
    }
    state.SetItemsProcessed(state.iterations() * RequestCount);
}
// The server works on another thread, whose effort the benchmark thread's CPU time would miss, so
// wall-clock time is used.
BENCHMARK(BM_LevelServerAnswers10000Pipelined)->Unit(benchmark::kMillisecond)->UseRealTime();

// One request at a time, each answer awaited before the next request.
void BM_LevelServerAnswers10000OneByOne(benchmark::State& state) {
    RunningServer server;
    LoopbackClient client(server.Port());
    for (auto _ : state) {
        for (int i = 0; i < RequestCount; ++i) {
            // The request is built and sent inside the timed loop, unlike the prepared bytes of
            // the pipelined benchmark, so that cost counts here along with the wait for each
            // answer.
            client.Send(PageRequest(i));
            benchmark::DoNotOptimize(client.ReceiveFrame());
        }
    }
    state.SetItemsProcessed(state.iterations() * RequestCount);
}
BENCHMARK(BM_LevelServerAnswers10000OneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
