/*
 * Bridges the connection's thread and the main thread. The client's events only set flags or queue
 * frames in the inbox; OnFrame drains it, raising Connected and Disconnected, scheduling
 * reconnects and handing over at most one frame. The static calls act on the single live instance
 * and, apart from the plain lookups, log a warning when there is none. Requests that were really
 * handed to the connection are noted in the sent list, which is emptied when the connection is
 * lost.
 */
#include "net/client/net_client.h"

#include <exception>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "foundation/utilities/ks_utilites.h"
#include "net/client/level_server_settings.h"
#include "net/handlers/level_exchange_handlers.h"
#include "net/protocol/packet_processor.h"

bool NetClient::CheckInstance() {
    if (Instance()) {
        return true;
    }
    engine::Log::Warning("NetClient has no instance!");
    return false;
}

NetClient* NetClient::Instance() {
    // A copy being destroyed counts as absent, so a new one can claim the place before the old one
    // is gone.
    NetClient* client = s_instance.Get();
    return client && !client->IsDestroying() ? client : nullptr;
}

NetClient* NetClient::CreateKept() {
    if (NetClient* live = Instance()) {
        return live;
    }
    engine::GameObject* object = engine::GameObject::Create("NetClient");
    return object->AddComponent<NetClient>();
}

void NetClient::Connect() {
    if (!CheckInstance()) {
        return;
    }
    NetClient* self = Instance();
    self->_reconnect = true;
    if (self->_client) {
        self->_client->ConnectAsync();
    } else {
        engine::Log::Error("NetClient: no usable level server address; nothing to connect to");
    }
}

void NetClient::Disconnect() {
    if (!CheckInstance()) {
        return;
    }
    NetClient* self = Instance();
    // Cleared before the disconnect is posted, so that when OnFrame sees the loss it does not
    // schedule another attempt.
    self->_reconnect = false;
    if (self->_client) {
        self->_client->DisconnectAsync();
    }
}

SentRequests* NetClient::Requests() {
    NetClient* self = Instance();
    return self ? &self->_sent : nullptr;
}

void NetClient::SendAsync(const ClientPacket& packet) {
    if (!CheckInstance()) {
        return;
    }
    NetClient* self = Instance();
    if (!self->_client) {
        engine::Log::Info(Client::NotConnectedLine());
    } else if (self->_client->SendAsync(&packet)) {
        self->_sent.Note(packet, engine::Time::RealTime());
    }
}

void NetClient::SendAsync(const std::vector<std::shared_ptr<ClientPacket>>& packets) {
    for (const auto& packet : packets) {
        if (!packet) {
            engine::Log::Error("packet can't be null");
        } else {
            SendAsync(*packet);
        }
    }
}

bool NetClient::IsConnected() {
    if (!CheckInstance()) {
        return false;
    }
    const Client* client = Instance()->_client.get();
    return client && client->IsConnected();
}

void NetClient::OnCreate() {
    if (Instance() && Instance() != this) {
        engine::World::Destroy(this);  // the component only: its object stays
        return;
    }
    s_instance = this;
    engine::World::KeepAcrossLoads(&Owner());
    RegisterLevelExchangeHandlers();  // the registry is made before any frame arrives
    const LevelServerSettings settings = LevelServerSettings::Load({_adress, _port});
    _adress = settings.Address;
    _port = settings.Port;
    Inbox* inbox = &_inbox;
    Client::Events events;
    events.Connected = [inbox] {
        inbox->NeedToDisconnectedEvent = true;
        inbox->NeedConnectedInvoke = true;
    };
    events.Disconnected = [inbox] { inbox->NeedDisconnectedInvoke = true; };
    events.Received = [inbox](PacketInfo frame) {
        const std::size_t size = frame.Body().size();
        std::lock_guard lock(inbox->Lock);
        // Runs on the input/output thread. With 64 frames waiting the next is refused, and false
        // makes the client close the connection.
        if (inbox->Frames.size() >= MaxQueuedFrames || inbox->Bytes + size > MaxQueuedBytes) {
            return false;
        }
        inbox->Bytes += size;
        inbox->Frames.push_back(std::move(frame));
        return true;
    };
    try {
        // A bad address or port throws here and leaves the client null, which is why its users
        // test the pointer.
        _client = std::make_unique<Client>(_adress, _port, std::move(events));
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("NetClient: ") + error.what() + "; the level exchange stays offline", this);
    }
}

void NetClient::OnFrame() {
    if (_inbox.NeedConnectedInvoke.exchange(false)) {
        Connected.Invoke();
        if (OnConnectedPackets) {
            SendAsync(*OnConnectedPackets);
        }
    }
    if (_inbox.NeedDisconnectedInvoke.exchange(false)) {
        // Answers to what was asked on the lost connection never come. The next
        // connection is made only after this step (the reconnect delay).
        _sent.Clear();
        // The flag is set only by a successful connection, so a failed attempt skips the event yet
        // still reaches the reconnect below.
        if (_inbox.NeedToDisconnectedEvent.exchange(false)) {
            Disconnected.Invoke();
        }
        if (_reconnect) {
            KSUtilites::DelayRealtime(this, static_cast<float>(_reconnectDelay), [this] {
                // Checked again after the delay, since Disconnect may have been called in the
                // meantime.
                if (_reconnect && _client) {
                    _client->ConnectAsync();
                }
            });
        }
    }
    std::optional<PacketInfo> frame;
    {
        // The lock covers only taking the frame out; the handlers run after it is released, so the
        // receiving thread does not wait for them.
        std::lock_guard lock(_inbox.Lock);
        if (!_inbox.Frames.empty()) {
            frame.emplace(std::move(_inbox.Frames.front()));
            _inbox.Frames.pop_front();
            _inbox.Bytes -= frame->Body().size();
        }
    }
    if (!frame) {
        return;
    }
    if (_emulateNetworkDelay) {
        // The frame is moved into the callback because the local one is gone when the delay ends.
        KSUtilites::DelayRealtime(this, _networkDelay, [this, delayed = std::move(*frame)] { HandOver(delayed); });
    } else {
        HandOver(*frame);
    }
}

void NetClient::HandOver(const PacketInfo& frame) {
    // A packet whose handling throws is logged and dropped, and later frames are still processed.
    try {
        PacketProcessor<>::Process(_client ? _client->Id() : Guid{}, frame);
    } catch (const std::exception& error) {
        engine::Log::Exception(error, this);
    }
}

void NetClient::OnDestroy() {
    _reconnect = false;
    // Joins the connection's thread, so no event can write to the inbox afterwards.
    _client.reset();
}
