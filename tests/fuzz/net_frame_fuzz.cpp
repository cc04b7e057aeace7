// Frame gathering and packet decoding on arbitrary bytes. The first byte picks
// the size of the chunks the rest is fed in (0: one chunk); every whole frame
// is decoded as the request and as the response of its packet type. Whatever
// decodes must encode again, and that encoding must decode to the same bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "net/protocol/level_exchange_packets.h"
#include "net/protocol/serializer.h"
#include "net/protocol/utilites.h"
#include "tests/fuzz/fuzz_frames.h"

namespace {

template <class T>
void DecodeAndReencode(const std::vector<std::uint8_t>& body) {
    T packet;
    try {
        packet = Serializer::Deserialize<T>(body);
    } catch (const SerializerError&) {
        return;  // a damaged body is refused with a typed error: fine
    }
    const std::vector<std::uint8_t> encoded = Serializer::Serialize(packet);
    if (Serializer::Serialize(Serializer::Deserialize<T>(encoded)) != encoded) {
        __builtin_trap();
    }
    (void)Utilites::ToJson(packet);
}

template <class TRequest, class TResponse>
void DecodeBoth(const std::vector<std::uint8_t>& body) {
    DecodeAndReencode<TRequest>(body);
    DecodeAndReencode<TResponse>(body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<PacketInfo> frames = GatherFuzzFrames(data, size);
    for (const PacketInfo& frame : frames) {
        switch (static_cast<PacketType>(frame.Type())) {
            case PacketType::SaveLevel: DecodeBoth<SaveLevelClient, SaveLevelServer>(frame.Body()); break;
            case PacketType::RemoveLevel: DecodeBoth<RemoveLevelClient, RemoveLevelServer>(frame.Body()); break;
            case PacketType::GetLevelInfos: DecodeBoth<GetLevelInfosClient, GetLevelInfosServer>(frame.Body()); break;
            case PacketType::GetLevels: DecodeBoth<GetLevelsClient, GetLevelsServer>(frame.Body()); break;
            case PacketType::PlayLevel: DecodeBoth<PlayLevelClient, PlayLevelServer>(frame.Body()); break;
            case PacketType::RateLevel: DecodeBoth<RateLevelClient, RateLevelServer>(frame.Body()); break;
            case PacketType::CheckLevels: DecodeBoth<CheckLevelsClient, CheckLevelsServer>(frame.Body()); break;
            default: break;
        }
    }
    return 0;
}
