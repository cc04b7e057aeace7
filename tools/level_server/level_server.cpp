#include "tools/level_server/level_server.h"

#include <array>
#include <utility>
#include <vector>

#include <asio.hpp>

#include "net/protocol/frame_gatherer.h"
#include "net/protocol/packet.h"
#include "tools/level_server/level_store.h"

namespace {

// A connection stops reading while this many answer bytes wait to be sent, so a
// client that sends without reading cannot make the server hoard memory.
constexpr std::size_t MaxPendingBytes = 16u << 20;


// One connection: gathers its frames, answers them in order, writes the answers
// in batches.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(asio::ip::tcp::socket socket, LevelStore& store, const LevelServer::LogWriter& log, int number)
        : _socket(std::move(socket)), _store(store), _log(log), _number(number) {}

    void Start() { Read(); }

private:
    void Read() {
        _isReading = true;
        _socket.async_read_some(asio::buffer(_readBuffer), [self = shared_from_this()](const asio::error_code& error,
                                                                                        std::size_t size) {
            self->_isReading = false;
            self->OnRead(error, size);
        });
    }

    void OnRead(const asio::error_code& error, std::size_t size) {
        if (error) {
            // The end of the stream also ends any partial frame: it is not kept.
            Log(error == asio::error::eof ? "closed" : "closed: " + error.message());
            Close();
            return;
        }
        std::vector<PacketInfo> frames;
        std::string framingProblem;
        try {
            _gatherer.Feed(std::span(_readBuffer.data(), size), frames);
        } catch (const FramingError& failure) {
            framingProblem = failure.what();
        }
        for (const PacketInfo& frame : frames) {
            Answer(frame);
        }
        if (!framingProblem.empty()) {
            Log("dropped: " + framingProblem);
            _isClosing = true;
            Flush();
            if (!_isWriting) {
                Close();
            }
            return;
        }
        Flush();
        if (_pending.size() < MaxPendingBytes) {
            Read();
        }
    }

    void Answer(const PacketInfo& frame) {
        std::string problem;
        const std::unique_ptr<ServerPacket> response = _store.Answer(frame, problem);
        if (!problem.empty()) {
            Log(problem);
        }
        if (!response) {
            return;
        }
        _packetId = static_cast<std::uint8_t>((_packetId + 1) % 255);  // 1 to 254, then 0
        const std::vector<std::uint8_t> bytes = Packet::Serialize(response.get(), _packetId);
        _pending.insert(_pending.end(), bytes.begin(), bytes.end());
    }

    void Flush() {
        if (_isWriting || _pending.empty() || !_socket.is_open()) {
            return;
        }
        _writing.swap(_pending);
        _pending.clear();
        _isWriting = true;
        asio::async_write(_socket, asio::buffer(_writing),
                          [self = shared_from_this()](const asio::error_code& error, std::size_t) {
                              self->OnWritten(error);
                          });
    }

    void OnWritten(const asio::error_code& error) {
        _isWriting = false;
        _writing.clear();
        if (error) {
            Log("closed: " + error.message());
            Close();
            return;
        }
        Flush();
        if (_isClosing) {
            if (!_isWriting) {
                Close();
            }
        } else if (!_isReading && _pending.size() < MaxPendingBytes && _socket.is_open()) {
            Read();
        }
    }

    void Close() {
        asio::error_code ignored;
        _socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        _socket.close(ignored);
    }

    void Log(const std::string& text) const {
        if (_log) {
            _log("connection " + std::to_string(_number) + " " + text);
        }
    }

    asio::ip::tcp::socket _socket;
    LevelStore& _store;
    const LevelServer::LogWriter& _log;
    int _number;
    FrameGatherer _gatherer;
    std::array<std::uint8_t, 64 * 1024> _readBuffer{};
    std::vector<std::uint8_t> _pending;
    std::vector<std::uint8_t> _writing;
    std::uint8_t _packetId = 0;
    bool _isReading = false;
    bool _isWriting = false;
    bool _isClosing = false;
};

}  // namespace

struct LevelServer::Impl {
    LevelStore Store;
    LogWriter Log;
    int NextConnection = 1;
    asio::io_context Io;
    asio::ip::tcp::acceptor Acceptor{Io};

    void Write(const std::string& line) const {
        if (Log) {
            Log(line);
        }
    }
    void Accept();
};

void LevelServer::Impl::Accept() {
    Acceptor.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket socket) {
        if (!Acceptor.is_open()) {
            return;
        }
        if (!error) {
            asio::error_code ignored;
            socket.set_option(asio::ip::tcp::no_delay(true), ignored);
            const int number = NextConnection++;
            Write("connection " + std::to_string(number) + " opened");
            std::make_shared<Session>(std::move(socket), Store, Log, number)->Start();
        }
        Accept();
    });
}

LevelServer::LevelServer(std::uint16_t port, LogWriter log) : _impl(std::make_unique<Impl>()) {
    _impl->Log = std::move(log);
    const asio::ip::tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), port);
    _impl->Acceptor.open(endpoint.protocol());
    _impl->Acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
    _impl->Acceptor.bind(endpoint);
    _impl->Acceptor.listen();
    _impl->Accept();
}

LevelServer::~LevelServer() = default;

std::uint16_t LevelServer::Port() const {
    return _impl->Acceptor.local_endpoint().port();
}

void LevelServer::Run() {
    _impl->Io.run();
}

void LevelServer::Stop() {
    _impl->Io.stop();
}
