#include "net/net_types.h"

#include "engine/core/reflection.h"
#include "net/client/net_client.h"

void RegisterNetTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Types::Register<NetClient>("NetClient")
        .Field("_adress", &NetClient::_adress)
        .Field("_port", &NetClient::_port)
        .Field("_reconnectDelay", &NetClient::_reconnectDelay)
        .Field("_emulateNetworkDelay", &NetClient::_emulateNetworkDelay)
        .Field("_networkDelay", &NetClient::_networkDelay);
}
