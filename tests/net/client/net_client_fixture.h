#pragma once
// A clean engine with its own data folder, the answer handlers registered, and
// a NetClient pointed at a scripted server on 127.0.0.1 by the settings file.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/base/files.h"
#include "engine/base/preferences.h"
#include "foundation/game_data/base_game_data.h"
#include "foundation/player/player_data.h"
#include "net/client/net_client.h"
#include "net/handlers/level_exchange_handlers.h"
#include "tests/net/client/scripted_server.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace nettest {

/// Subscribes to the answers of type T handled, for as long as it lives.
template <class T>
class OnProcessed {
public:
    explicit OnProcessed(std::function<void(const T&)> subscriber)
        : _token(PacketProcessor<T>::Processed.Add(std::move(subscriber))) {}
    ~OnProcessed() { PacketProcessor<T>::Processed.Remove(_token); }
    OnProcessed(const OnProcessed&) = delete;
    OnProcessed& operator=(const OnProcessed&) = delete;

private:
    int _token;
};

class NetClientTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Files::SetDataFolder(_folder.Path());
        engine::Preferences::Reset();
        BaseGameData<PlayerData>::Reset();
        BaseGameData<PlayerData>::Init("player.gd", nullptr);
        RegisterLevelExchangeHandlers();
        SetLevelExchangeHooks({});
        _folder.Write("level_server.json", "{\"address\": \"127.0.0.1\", \"port\": " + std::to_string(_server.Port()) + "}");
    }
    void TearDown() override {
        SetLevelExchangeHooks({});
        EngineTest::TearDown();  // destroys the NetClient and its connection
        BaseGameData<PlayerData>::Reset();
        engine::Preferences::Reset();
        engine::Files::SetDataFolder({});
    }

    /// Steps frames of 1/60 s, pausing a millisecond each, until `done` or 5 s of
    /// the wall clock have passed; whether `done` came true.
    static bool StepUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    /// A NetClient connected to the scripted server, and the server's end.
    std::unique_ptr<ScriptedConnection> Connected() {
        NetClient::CreateKept();
        NetClient::Connect();
        auto connection = _server.Accept();
        if (!connection || !StepUntil([] { return NetClient::IsConnected(); })) {
            return nullptr;
        }
        Step();  // the Connected notification reaches the main thread
        return connection;
    }

    ScriptedServer& Server() { return _server; }
    const enginetest::TempFolder& Folder() const { return _folder; }
    enginetest::LogCapture& Logs() { return _logs; }

private:
    enginetest::TempFolder _folder;
    ScriptedServer _server;
    enginetest::LogCapture _logs;
};

}  // namespace nettest
