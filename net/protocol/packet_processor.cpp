/*
 * Routes a received frame by its packet type to the handler that Register stored in the map
 * searched here.
 */
#include "net/protocol/packet_processor.h"

std::vector<std::shared_ptr<Packet>> PacketProcessor<void>::Process(const Guid& sessionId,
                                                                    const PacketInfo& packetInfo) {
    const auto found = Processors().find(packetInfo.Type());
    if (found == Processors().end()) {
        return {};
    }
    return found->second->ProcessPacket(sessionId, packetInfo);
}

std::map<std::int32_t, std::unique_ptr<PacketProcessor<void>>>& PacketProcessor<void>::Processors() {
    // Built on the first call, so registration does not depend on static initialization order
    // across source files.
    static std::map<std::int32_t, std::unique_ptr<PacketProcessor>> processors;
    return processors;
}
