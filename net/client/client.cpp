/*
 * Runs one TCP connection at a time on its own asio thread, which the main thread steers by
 * posting work to it. ConnectAsync moves the state from Idle to Connecting and posts StartConnect;
 * success starts a chain of reads whose bytes become frames for the Received handler. SendAsync
 * numbers and serializes a packet on the caller's thread, then posts the bytes to a queue written
 * one frame at a time. Errors, timeouts and requested disconnects end in Lose, which returns the
 * state to Idle for the next attempt.
 */
#include "net/client/client.h"

#include <array>
#include <atomic>
#include <deque>
#include <random>
#include <stdexcept>
#include <thread>

#include <asio.hpp>

#include "engine/base/log.h"
#include "net/protocol/frame_gatherer.h"
#include "net/protocol/utilites.h"

namespace {

enum class State { Idle, Connecting, Connected };

Guid MakeGuid() {
    std::random_device device;
    Guid id;
    for (std::uint8_t& byte : id.Bytes) {
        byte = static_cast<std::uint8_t>(device());
    }
    return id;
}

}  // namespace

// Everything below the socket lives on the input/output thread, except the
// atomics, which the main thread reads (state) or moves on (packet id, unsent).
struct Client::Impl {
    Impl(asio::ip::tcp::endpoint target, Events handlers, ClientLimits bounds)
        : Endpoint(target), Handlers(std::move(handlers)), Limits(bounds), Id(MakeGuid()) {}

    asio::io_context Io;
    // Keeps Io.run() from returning while nothing is pending, such as before the first connect;
    // the thread would otherwise end and later posts would not run.
    asio::executor_work_guard<asio::io_context::executor_type> Work{asio::make_work_guard(Io)};
    asio::ip::tcp::endpoint Endpoint;
    Events Handlers;
    ClientLimits Limits;
    Guid Id;
    std::atomic<State> Current{State::Idle};
    std::atomic<std::uint8_t> PacketId{0};
    // Bytes accepted by SendAsync and not yet written or discarded. A frame is added once and
    // taken off once, by Queue, Write or Lose.
    std::atomic<std::size_t> Unsent{0};

    // Input/output thread only.
    std::unique_ptr<asio::ip::tcp::socket> Socket;
    asio::steady_timer ConnectTimer{Io};
    std::uint64_t Generation = 0;  // of the socket; callbacks of an older one are ignored
    bool IsOpen = false;
    FrameGatherer Gatherer;
    std::array<std::uint8_t, 8192> ReadBuffer{};
    std::deque<std::vector<std::uint8_t>> Writes;
    bool IsWriting = false;
    std::thread Thread;

    void StartConnect() {
        ++Generation;
        Socket = std::make_unique<asio::ip::tcp::socket>(Io);
        IsOpen = true;
        Gatherer.Reset();  // nothing of the last connection's stream survives
        Writes.clear();
        IsWriting = false;
        // The callbacks keep their own copy of the number, so one already queued when its socket
        // is replaced sees a different Generation and leaves the new connection alone.
        const std::uint64_t generation = Generation;
        ConnectTimer.expires_after(Limits.ConnectTimeout);
        ConnectTimer.async_wait([this, generation](const asio::error_code& error) {
            // Cancelling a timer does not recall a callback already queued, so the state is
            // checked too; otherwise a connection made at the last moment would be closed as timed
            // out.
            if (!error && generation == Generation && Current == State::Connecting) {
                engine::Log::Info("Client caught an error with code TimedOut");
                Lose();
            }
        });
        Socket->async_connect(Endpoint, [this, generation](const asio::error_code& error) {
            // Closing the socket in Lose still brings this callback. It must not go on then, or an
            // attempt that succeeded just before the close would be marked Connected.
            if (generation != Generation || !IsOpen) {
                return;
            }
            ConnectTimer.cancel();
            if (error) {
                Report(error);
                Lose();
                return;
            }
            asio::error_code ignored;
            Socket->set_option(asio::ip::tcp::no_delay(true), ignored);
            // Reset before Connected becomes visible, since sends are let through as soon as that
            // state is seen; the first frame then carries id 1.
            PacketId = 0;
            Current = State::Connected;
            engine::Log::Info("Client connected");
            Call(Handlers.Connected);
            Read();
        });
    }

    void Read() {
        const std::uint64_t generation = Generation;
        Socket->async_read_some(asio::buffer(ReadBuffer), [this, generation](const asio::error_code& error,
                                                                             std::size_t size) {
            if (generation != Generation || !IsOpen) {
                return;
            }
            if (error) {
                Report(error);
                Lose();
                return;
            }
            std::vector<PacketInfo> frames;
            bool isBroken = false;
            try {
                Gatherer.Feed(std::span(ReadBuffer.data(), size), frames);
            } catch (const std::exception& failure) {
                // The stream after a broken header cannot be trusted: the frames
                // before it are handed on, then the connection starts again.
                engine::Log::Exception(failure);
                isBroken = true;
            }
            for (PacketInfo& frame : frames) {
                const std::int32_t type = frame.Type();
                const std::int32_t length = frame.TotalLength();
                if (Handlers.Received && !Handlers.Received(std::move(frame))) {
                    engine::Log::Error("Client: the level server sent more frames than wait to be handled (a frame of "
                                       "type " + std::to_string(type) + ", " + std::to_string(length) +
                                       " bytes); the connection is closed");
                    Lose();
                    return;
                }
            }
            if (isBroken) {
                Lose();
                return;
            }
            Read();
        });
    }

    // Runs on the input/output thread for each posted frame. Frames wait in Writes while one is
    // being written, because overlapping async_write calls on one socket could mix their bytes.
    void Queue(std::vector<std::uint8_t> frame) {
        if (!IsOpen || Current != State::Connected) {
            Unsent -= frame.size();
            return;  // the connection dropped after the send was asked for
        }
        Writes.push_back(std::move(frame));
        if (!IsWriting) {
            Write();
        }
    }

    void Write() {
        IsWriting = true;
        const std::uint64_t generation = Generation;
        // The buffer only refers to the front vector. A deque's push_back keeps references to its
        // elements valid, so Queue can add frames during the write.
        asio::async_write(*Socket, asio::buffer(Writes.front()), [this, generation](const asio::error_code& error,
                                                                                    std::size_t) {
            if (generation != Generation || !IsOpen) {
                return;
            }
            // Taken off before the error test, so that Lose, which subtracts what is still in
            // Writes, does not count this frame again.
            Unsent -= Writes.front().size();
            Writes.pop_front();
            if (error) {
                Report(error);
                Lose();
                return;
            }
            if (Writes.empty()) {
                IsWriting = false;
            } else {
                Write();
            }
        });
    }

    // Ends the connection or the attempt, once, and says so.
    void Lose() {
        // A failed read and a failed write can both lead here for one connection; the first closes
        // it and the second stops here, so Disconnected is called once.
        if (!IsOpen) {
            return;
        }
        IsOpen = false;
        asio::error_code ignored;
        ConnectTimer.cancel();
        Socket->shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        Socket->close(ignored);
        for (const auto& frame : Writes) {
            Unsent -= frame.size();
        }
        Writes.clear();
        IsWriting = false;
        Gatherer.Reset();
        // Idle is set before the handler is called, so a ConnectAsync prompted by that event is
        // not ignored as already connected.
        Current = State::Idle;
        engine::Log::Info("Client disconnected");
        Call(Handlers.Disconnected);
    }

    static void Report(const asio::error_code& error) {
        if (error == asio::error::operation_aborted) {
            return;
        }
        engine::Log::Info("Client caught an error with code " + error.message());
    }

    static void Call(const std::function<void()>& handler) {
        if (!handler) {
            return;
        }
        try {
            handler();
        } catch (const std::exception& error) {
            engine::Log::Exception(error);
        }
    }
};

Client::Client(const std::string& address, int port, Events events, ClientLimits limits) {
    asio::error_code error;
    const asio::ip::address ip = asio::ip::make_address(address, error);
    if (error) {
        throw std::invalid_argument("the level server address '" + address + "' is not an IP address literal");
    }
    // Checked before the cast to 16 bits, which would turn 65536 into 0.
    if (port < 1 || port > 65535) {
        throw std::invalid_argument("the level server port " + std::to_string(port) + " is not 1 to 65535");
    }
    _impl = std::make_unique<Impl>(asio::ip::tcp::endpoint(ip, static_cast<std::uint16_t>(port)), std::move(events),
                                   limits);
    Impl* impl = _impl.get();
    _impl->Thread = std::thread([impl] {
        // A handler that throws ends only its own work; the thread goes on.
        while (true) {
            try {
                impl->Io.run();
                return;
            } catch (const std::exception& error) {
                engine::Log::Exception(error);
            }
        }
    });
}

Client::~Client() {
    // Stopping abandons queued work without calling Lose, so this reports no disconnection. The
    // join must come before Impl is destroyed, because the thread uses it until run returns.
    _impl->Work.reset();
    _impl->Io.stop();
    _impl->Thread.join();
}

const Guid& Client::Id() const {
    return _impl->Id;
}

bool Client::IsConnected() const {
    return _impl->Current == State::Connected;
}

void Client::ConnectAsync() {
    State expected = State::Idle;
    // The exchange happens on the calling thread, so a second call is refused even before the
    // posted StartConnect has run.
    if (!_impl->Current.compare_exchange_strong(expected, State::Connecting)) {
        return;
    }
    Impl* impl = _impl.get();
    asio::post(_impl->Io, [impl] { impl->StartConnect(); });
}

void Client::DisconnectAsync() {
    Impl* impl = _impl.get();
    asio::post(_impl->Io, [impl] { impl->Lose(); });
}

const std::string& Client::NotConnectedLine() {
    static const std::string line = "<color=#FF8000FF>Client is not connected</color>";
    return line;
}

bool Client::SendAsync(const ClientPacket* packet) {
    if (!IsConnected()) {
        engine::Log::Info(NotConnectedLine());
        return false;
    }
    if (!packet) {
        engine::Log::Error("packet can't be null");
        return false;
    }
    std::uint8_t id = _impl->PacketId.load();
    // A failed exchange reloads id and tries again. Afterwards id still holds the old value, so
    // the same step is applied to it below: 0 gives 1, 253 gives 254, and 254 gives 0.
    while (!_impl->PacketId.compare_exchange_weak(id, static_cast<std::uint8_t>(id == 254 ? 0 : id + 1))) {
    }
    id = static_cast<std::uint8_t>(id == 254 ? 0 : id + 1);
    try {
        std::vector<std::uint8_t> frame = Packet::Serialize(packet, id);
        const std::size_t size = frame.size();
        // A frame that exactly fills the limit passes: at the default 16,777,216 bytes with
        // 16,777,000 waiting, 216 more are accepted and 217 are dropped.
        if (_impl->Unsent + size > _impl->Limits.MaxUnsentBytes) {
            engine::Log::Error("Client: " + std::to_string(_impl->Unsent.load()) +
                               " bytes wait to be sent to the level server; " + Utilites::ToJson(*packet) +
                               " is dropped");
            return false;
        }
        // Counted before the post, because the input/output thread may subtract the size at once
        // and the unsigned count would wrap below zero.
        _impl->Unsent += size;
        Impl* impl = _impl.get();
        asio::post(_impl->Io, [impl, frame = std::move(frame)]() mutable { impl->Queue(std::move(frame)); });
        if (Packet::IsLogPackets) {
            engine::Log::Info(">> " + std::to_string(size) + "b " + Utilites::ToJson(*packet));
        }
        return true;
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
        return false;
    }
}

void Client::SendAsync(const std::vector<std::shared_ptr<ClientPacket>>* packets) {
    if (!packets) {
        engine::Log::Error("packets can't be null");
        return;
    }
    for (const auto& packet : *packets) {
        SendAsync(packet.get());
    }
}
