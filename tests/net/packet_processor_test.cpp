/*
 * Checks how a received frame travels through the packet processor: its type number picks a
 * registered handler, the body is decoded into one packet object, the handler sees that object
 * first and the Processed subscribers of the packet type come after it. The packets carry a single
 * integer, and the recording handlers append to one shared call log, so a test can compare the
 * exact order of calls. Tests that compare the log clear it first, because it outlives them.
 */
#include "net/protocol/packet_processor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "net/protocol/packet_class.h"
#include "tests/net/hex_bytes.h"

namespace {

// Each test uses its own packet type so that the process-wide registry does not
// carry one test's handlers into another.
template <std::int32_t TypeNumber>
class TestServer final : public PacketClass<TestServer<TypeNumber>, ServerPacket> {
public:
    static constexpr BasePacketTypeAttribute TypeAttribute{TypeNumber};
    std::int32_t Value = 0;
    FLING_FIELDS(TestServer, Value)
};

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Name is the letter written to the log and also makes every instantiation a separate handler
// class with its own Seen. Value 3 through handler 'a' is logged as a3.
template <class TPacket, char Name>
class RecordingProcessor final : public PacketProcessor<TPacket> {
public:
    // Meant for comparing addresses after Process has returned; the handler does not own the
    // packet, so do not read through it.
    static inline const TPacket* Seen = nullptr;

protected:
    void OnProcess(const TPacket& packet) override {
        Seen = &packet;
        Calls().push_back(std::string(1, Name) + std::to_string(packet.Value));
    }
};

class ThrowingProcessor final : public PacketProcessor<TestServer<204>> {
protected:
    void OnProcess(const TestServer<204>&) override { throw std::runtime_error("handler failed"); }
};

const Guid Peer{};

TEST(PacketProcessor, FrameWithoutHandlerIsDropped) {
    Calls().clear();
    PacketProcessor<>::Register<RecordingProcessor<TestServer<200>, 'a'>>();
    EXPECT_TRUE(PacketProcessor<>::Process(Peer, PacketInfo(100, Hex("02"), 4)).empty());
    // A negative type number without a handler is dropped like a positive one: empty result, no
    // exception.
    EXPECT_TRUE(PacketProcessor<>::Process(Peer, PacketInfo(-7, {}, 3)).empty());
    EXPECT_TRUE(Calls().empty());
}

TEST(PacketProcessor, FirstHandlerRegisteredForATypeWins) {
    Calls().clear();
    PacketProcessor<>::Register<RecordingProcessor<TestServer<201>, 'a'>>();
    PacketProcessor<>::Register<RecordingProcessor<TestServer<201>, 'b'>>();
    // 06 is the zigzag form of 3, hence a3. Registering handler b was accepted but had no effect.
    PacketProcessor<>::Process(Peer, PacketInfo(201, Hex("06"), 4));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a3"}));
}

TEST(PacketProcessor, HandlerActsBeforeSubscribersOnTheSameObject) {
    using Packet202 = TestServer<202>;
    using Handler = RecordingProcessor<Packet202, 'h'>;
    Calls().clear();
    PacketProcessor<>::Register<Handler>();
    auto& processed = PacketProcessor<Packet202>::Processed;
    const Packet202* seenBySubscriber = nullptr;
    const int first = processed.Add([&](const Packet202& packet) {
        seenBySubscriber = &packet;
        Calls().push_back("s1");
    });
    const int second = processed.Add([&](const Packet202&) { Calls().push_back("s2"); });

    // Bytes after the last field are ignored.
    PacketProcessor<>::Process(Peer, PacketInfo(202, Hex("0E FF FF"), 6));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"h7", "s1", "s2"}));
    // Equal addresses show that the body is decoded once and the subscriber gets the handler's
    // object, not a copy.
    EXPECT_EQ(seenBySubscriber, Handler::Seen);

    processed.Remove(first);
    Calls().clear();
    PacketProcessor<>::Process(Peer, PacketInfo(202, Hex("02"), 4));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"h1", "s2"}));
    processed.Remove(second);
    EXPECT_FALSE(processed.HasSubscribers());
}

TEST(PacketProcessor, LogsTheDecodedPacketWhenPacketLoggingIsOn) {
    PacketProcessor<>::Register<RecordingProcessor<TestServer<205>, 'l'>>();
    std::vector<std::string> lines;
    Packet::LogWriter = [&](const std::string& line) { lines.push_back(line); };
    // The writer is set but the flag is still off, so Value 1 leaves no line.
    PacketProcessor<>::Process(Peer, PacketInfo(205, Hex("02"), 4));
    Packet::IsLogPackets = true;
    PacketProcessor<>::Process(Peer, PacketInfo(205, Hex("04"), 4));
    Packet::IsLogPackets = false;
    // The writer refers to the local lines, so it must be cleared before they go out of scope.
    Packet::LogWriter = nullptr;
    EXPECT_EQ(lines, std::vector<std::string>{"<< 4b TestServer {Value:2}"});
}

TEST(PacketProcessor, ErrorsReachTheCallerAndStopTheEvent) {
    PacketProcessor<>::Register<RecordingProcessor<TestServer<203>, 'c'>>();
    EXPECT_THROW(PacketProcessor<>::Process(Peer, PacketInfo(203, {}, 3)), SerializerError);  // body cut short
    // Five bytes with the continuation bit set are already too long for a 32-bit integer, even
    // though the sixth would end it.
    EXPECT_THROW(PacketProcessor<>::Process(Peer, PacketInfo(203, Hex("FF FF FF FF FF 00"), 9)), SerializerError);

    PacketProcessor<>::Register<ThrowingProcessor>();
    bool isRaised = false;
    const int token = PacketProcessor<TestServer<204>>::Processed.Add([&](const TestServer<204>&) { isRaised = true; });
    EXPECT_THROW(PacketProcessor<>::Process(Peer, PacketInfo(204, Hex("02"), 4)), std::runtime_error);
    EXPECT_FALSE(isRaised);
    // The subscriber refers to the local isRaised, so it may not stay registered after the test.
    PacketProcessor<TestServer<204>>::Processed.Remove(token);
}

}  // namespace
