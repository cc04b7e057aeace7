/*
 * Checks that a byte stream is cut into the same packets however it arrives. Feed() appends
 * finished frames to the caller's list and keeps an unfinished one for the next call. A frame is a
 * body length, a second number and the packet type, followed by the body. A refused header throws
 * FramingError, and the gatherer then refuses all further bytes until Reset(), which also drops a
 * partial frame.
 */
#include "net/protocol/frame_gatherer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "net/protocol/level_exchange_packets.h"
#include "net/protocol/packet.h"
#include "tests/net/hex_bytes.h"

namespace {

// Three frames back to back: a one-byte body, an empty body, a 300-byte body
// (two-byte length).
std::vector<std::uint8_t> ThreeFrames() {
    // The temporary packet lives until the end of the statement, so the raw pointer stays valid
    // during the call.
    std::vector<std::uint8_t> stream = Packet::Serialize(std::make_unique<PlayLevelClient>(5).get(), 1);
    const auto empty = Hex("00 02 06");
    stream.insert(stream.end(), empty.begin(), empty.end());
    // AC 02 is the varint for 300: 0x2C plus 2 x 128.
    std::vector<std::uint8_t> big = Hex("AC 02 03 03");
    big.resize(big.size() + 300, 0x5A);
    stream.insert(stream.end(), big.begin(), big.end());
    return stream;
}

void ExpectThreeFrames(const std::vector<PacketInfo>& frames) {
    // Ends this helper when the number is wrong, so the indexing below stays in range.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].Type(), 4);
    EXPECT_EQ(ToHex(frames[0].Body()), "0A");
    EXPECT_EQ(frames[0].TotalLength(), 4);
    EXPECT_EQ(frames[1].Type(), 6);
    EXPECT_TRUE(frames[1].Body().empty());
    EXPECT_EQ(frames[1].TotalLength(), 3);
    EXPECT_EQ(frames[2].Type(), 3);
    EXPECT_EQ(frames[2].Body(), std::vector<std::uint8_t>(300, 0x5A));
    // The total counts the header too: two length bytes, two more numbers and the body, 4 + 300.
    EXPECT_EQ(frames[2].TotalLength(), 304);
}

TEST(FrameGatherer, SameFramesWhateverTheChunks) {
    const auto stream = ThreeFrames();
    // The stream has 4 + 3 + 304 = 311 bytes, so the sizes run from single bytes to everything at
    // once. Each header and body is thus split at every possible place.
    for (std::size_t chunkSize = 1; chunkSize <= stream.size(); ++chunkSize) {
        SCOPED_TRACE("chunks of " + std::to_string(chunkSize));
        FrameGatherer gatherer;
        std::vector<PacketInfo> frames;
        for (std::size_t i = 0; i < stream.size(); i += chunkSize) {
            // The last chunk is cut to what is left, as subspan must not reach past the end.
            gatherer.Feed(std::span(stream).subspan(i, std::min(chunkSize, stream.size() - i)), frames);
        }
        ExpectThreeFrames(frames);
        EXPECT_FALSE(gatherer.IsInFrame());
    }
}

TEST(FrameGatherer, BodyOverTheLimitBreaksTheStreamUntilReset) {
    FrameGatherer gatherer(16);
    std::vector<PacketInfo> frames;
    gatherer.Feed(Hex("10 01 04"), frames);  // 16 bytes: at the limit, accepted
    EXPECT_TRUE(gatherer.IsInFrame());
    gatherer.Reset();
    EXPECT_FALSE(gatherer.IsInFrame());

    // A good frame, then a header claiming 17 bytes: the good one is delivered,
    // the stream is refused from there on, also for well-formed bytes.
    EXPECT_THROW(gatherer.Feed(Hex("01 01 04 0A 11 01 04 00 00"), frames), FramingError);
    // Frames finished before the bad header stay in the list although Feed() threw, so a caller
    // can still handle them.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(ToHex(frames[0].Body()), "0A");
    EXPECT_THROW(gatherer.Feed(Hex("01 01 04 0A"), frames), FramingError);
    EXPECT_EQ(frames.size(), 1u);

    gatherer.Reset();
    // The list belongs to the caller and Reset() does not touch it, so the new frame becomes the
    // second entry.
    gatherer.Feed(Hex("01 01 04 0A"), frames);
    EXPECT_EQ(frames.size(), 2u);
}

TEST(FrameGatherer, HugeDeclaredLengthFailsWithoutWaitingForTheBody) {
    FrameGatherer gatherer;
    std::vector<PacketInfo> frames;
    // The refusal must come from the header alone, before a body of that size is waited for. The
    // second case shows that the default limit lies no higher than 2^28.
    EXPECT_THROW(gatherer.Feed(Hex("FF FF FF FF 07"), frames), FramingError);  // 2^31 - 1
    gatherer.Reset();
    EXPECT_THROW(gatherer.Feed(Hex("81 80 80 80 01"), frames), FramingError);  // 2^28 + 1
}

TEST(FrameGatherer, HeaderCountsOverFiveBytesAreFramingErrors) {
    // A 32-bit number needs at most five groups of seven bits, so a sixth byte is an error. The
    // overlong number stands first in the length, then in the packet type.
    for (const char* header : {"80 80 80 80 80 00", "01 01 80 80 80 80 80 00"}) {
        FrameGatherer gatherer;
        std::vector<PacketInfo> frames;
        EXPECT_THROW(gatherer.Feed(Hex(header), frames), FramingError) << header;
        EXPECT_TRUE(frames.empty());
    }
}

TEST(FrameGatherer, ResetDropsAPartialFrame) {
    FrameGatherer gatherer;
    std::vector<PacketInfo> frames;
    gatherer.Feed(Hex("05 01 04 0A"), frames);  // four body bytes still missing
    EXPECT_TRUE(gatherer.IsInFrame());
    gatherer.Reset();
    // These are exactly the four bytes the old frame was waiting for. Had it survived, they would
    // complete it as the body 0A 01 01 04 0C instead of forming a frame of their own.
    gatherer.Feed(Hex("01 01 04 0C"), frames);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(ToHex(frames[0].Body()), "0C");
}

}  // namespace
