#include "tools/level_server/level_server.h"

#include <algorithm>
#include <array>
#include <deque>
#include <exception>
#include <map>
#include <utility>
#include <vector>

#include <asio.hpp>

#include "net/protocol/frame_gatherer.h"
#include "net/protocol/packet.h"
#include "tools/level_server/level_store.h"

namespace {

using Clock = std::chrono::steady_clock;

class Session;

// What every connection shares: the levels, the limits and the tallies that
// bound the whole server rather than one connection.
struct Shared {
    Shared(const LevelServerLimits& limits, LevelServer::LogWriter log, std::unique_ptr<LevelStorage> storage)
        : Limits(limits), Store(limits.Store, std::move(storage)), Log(std::move(log)) {}

    void Write(const std::string& line) const {
        if (Log) {
            Log(line);
        }
    }

    // While a tally is over its bound, closes the connection that holds the most
    // of it: the one sending or hoarding most pays, a modest client is kept.
    void DropLargest(std::size_t Shared::*tally, std::size_t bound, std::size_t (Session::*held)() const,
                     const std::string& why);

    LevelServerLimits Limits;
    LevelStore Store;
    LevelServer::LogWriter Log;
    std::size_t BufferedInput = 0;                    // bytes of unfinished frames, all connections
    std::size_t UnsentAnswers = 0;                    // bytes of answers not yet sent, all connections
    std::map<int, std::weak_ptr<Session>> Sessions;  // the open connections by number
};

// One connection: gathers its frames, answers them in order while its unsent
// answers stay under the cap, writes the answers in batches.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(asio::ip::tcp::socket socket, Shared& shared, int number)
        : _socket(std::move(socket)),
          _shared(shared),
          _number(number),
          _lastProgress(Clock::now()),
          _lastAnswer(_lastProgress) {}

    ~Session() { Release(); }

    void Start() { Read(); }

    // Bytes of the unfinished frame the gatherer holds.
    std::size_t PartialInput() const { return _partialInput; }
    // Bytes of answers not yet taken by the client.
    std::size_t Unsent() const { return _pendingBytes + _writingBytes; }

    // When this connection last got an answer (when it opened, before any):
    // the one with the oldest has done least.
    Clock::time_point LastAnswer() const { return _lastAnswer; }

    // Drops the connection for a reason of the whole server's.
    void Drop(const std::string& why) {
        Log("dropped: " + why);
        Close();
    }

    // Closes the connection when it has been quiet for longer than its state allows.
    void CheckTime(Clock::time_point now) {
        if (_isClosed) {
            return;
        }
        const bool isBusy = _partialInput > 0 || _isWriting || !_pending.empty() || !_queue.empty();
        const auto quiet = now - _lastProgress;
        const auto deadline = _shared.Limits.FrameDeadline +
                              std::chrono::milliseconds(std::uint64_t{_gatherer.DeclaredBodyLength()} * 1000 /
                                                        std::max<std::size_t>(1, _shared.Limits.MinFrameBytesPerSecond));
        if (_partialInput > 0 && now - _frameStart > deadline) {
            Log("timed out: a frame took longer than " + std::to_string(deadline.count()) + " ms to arrive");
            Close();
        } else if (isBusy && quiet > _shared.Limits.StallTimeout) {
            Log("timed out: no progress while busy");
            Close();
        } else if (!isBusy && quiet > _shared.Limits.IdleTimeout) {
            Log("timed out: idle");
            Close();
        }
    }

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
        if (_isClosed) {
            return;
        }
        if (error) {
            // The end of the stream also ends any partial frame: it is not kept.
            Log(error == asio::error::eof ? "closed" : "closed: " + error.message());
            Close();
            return;
        }
        _lastProgress = Clock::now();
        std::vector<PacketInfo> frames;
        try {
            _gatherer.Feed(std::span(_readBuffer.data(), size), frames);
        } catch (const FramingError& failure) {
            _framingProblem = failure.what();
        }
        // What the gatherer holds now: what came in, less the frames it finished.
        std::size_t partial = _partialInput + size;
        for (const PacketInfo& frame : frames) {
            partial -= std::min(partial, static_cast<std::size_t>(frame.TotalLength()));
        }
        if (!_framingProblem.empty()) {
            partial = 0;  // the gatherer forgot the broken frame
        }
        // A frame's clock starts at its first byte: when nothing was pending, or
        // when a frame finished in this chunk and another began after it.
        if (partial > 0 && (_partialInput == 0 || !frames.empty())) {
            _frameStart = _lastProgress;
        }
        _shared.BufferedInput = _shared.BufferedInput - _partialInput + partial;
        _partialInput = partial;
        if (_shared.BufferedInput > _shared.Limits.MaxBufferedInput) {
            const auto self = shared_from_this();  // may be the one dropped
            _shared.DropLargest(&Shared::BufferedInput, _shared.Limits.MaxBufferedInput, &Session::PartialInput,
                                "the most unfinished input while all connections' are over " +
                                    std::to_string(_shared.Limits.MaxBufferedInput) + " bytes");
            if (_isClosed) {
                return;
            }
        }
        for (PacketInfo& frame : frames) {
            _queue.push_back(std::move(frame));
        }
        Pump();
    }

    // Answers queued frames while the unsent answers stay under the cap; reads
    // more only once every frame read so far is answered, so a client that does
    // not read its answers stops being read too.
    void Pump() {
        while (!_queue.empty() && Unsent() < _shared.Limits.MaxPendingBytes && !_isClosed) {
            const PacketInfo frame = std::move(_queue.front());
            _queue.pop_front();
            Answer(frame);
        }
        Flush();
        if (_isClosed || !_queue.empty()) {
            return;
        }
        if (!_framingProblem.empty()) {
            if (!_isClosing) {
                Log("dropped: " + _framingProblem);
                _isClosing = true;
            }
            if (!_isWriting) {
                Close();
            }
            return;
        }
        if (!_isReading) {
            Read();
        }
    }

    void Answer(const PacketInfo& frame) {
        std::string problem;
        const std::optional<LevelStoreReply> response = _shared.Store.Answer(frame, problem);
        if (!problem.empty()) {
            Log(problem);
        }
        if (!response) {
            return;
        }
        _lastAnswer = Clock::now();
        _packetId = static_cast<std::uint8_t>((_packetId + 1) % 255);  // 1 to 254, then 0
        std::vector<std::uint8_t> bytes;
        try {
            bytes = LevelStore::Frame(*response, _packetId);
        } catch (const std::exception& error) {
            Log(std::string("answer failed, sending the failure answer: ") + error.what());
            try {
                bytes = LevelStore::Frame(*LevelStore::FailureAnswer(frame.Type()), _packetId);
            } catch (const std::exception& again) {
                Log(std::string("dropped: no answer can be sent: ") + again.what());
                Close();
                return;
            }
        }
        const std::size_t size = bytes.size();
        _pending.push_back(std::move(bytes));
        _pendingBytes += size;
        _shared.UnsentAnswers += size;
        if (_shared.UnsentAnswers > _shared.Limits.MaxUnsentAnswers) {
            const auto self = shared_from_this();  // may be the one dropped
            _shared.DropLargest(&Shared::UnsentAnswers, _shared.Limits.MaxUnsentAnswers, &Session::Unsent,
                                "the most unsent answers while all connections' are over " +
                                    std::to_string(_shared.Limits.MaxUnsentAnswers) + " bytes");
        }
    }

    void Flush() {
        if (_isWriting || _pending.empty() || _isClosed) {
            return;
        }
        _writing.swap(_pending);
        _pending.clear();
        _writingBytes = _pendingBytes;
        _pendingBytes = 0;
        _offset = 0;
        _isWriting = true;
        WriteSome();
    }

    // Writes in pieces, the answers as they are (never copied into one buffer), so
    // that every byte the client takes counts as progress.
    void WriteSome() {
        std::vector<asio::const_buffer> pieces;
        for (std::size_t i = 0; i < _writing.size() && pieces.size() < 64; ++i) {
            const std::size_t skip = i == 0 ? _offset : 0;
            pieces.emplace_back(_writing[i].data() + skip, _writing[i].size() - skip);
        }
        _socket.async_write_some(pieces, [self = shared_from_this()](const asio::error_code& error, std::size_t size) {
            self->OnWritten(error, size);
        });
    }

    void OnWritten(const asio::error_code& error, std::size_t size) {
        if (_isClosed) {
            return;
        }
        if (error) {
            Log("closed: " + error.message());
            Close();
            return;
        }
        _lastProgress = Clock::now();
        _writingBytes -= std::min(_writingBytes, size);
        _shared.UnsentAnswers -= std::min(_shared.UnsentAnswers, size);
        while (size > 0 && !_writing.empty()) {
            const std::size_t left = _writing.front().size() - _offset;
            if (size < left) {
                _offset += size;
                break;
            }
            size -= left;
            _writing.pop_front();
            _offset = 0;
        }
        if (_writingBytes > 0) {
            WriteSome();
            return;
        }
        _isWriting = false;
        _writing.clear();
        if (_isClosing && _pending.empty()) {
            Close();
            return;
        }
        Pump();
    }

    // Gives back the connection's share of the server's tallies, once.
    void Release() {
        if (_isReleased) {
            return;
        }
        _isReleased = true;
        _shared.BufferedInput -= std::min(_shared.BufferedInput, _partialInput);
        _partialInput = 0;
        _shared.UnsentAnswers -= std::min(_shared.UnsentAnswers, Unsent());
        _shared.Sessions.erase(_number);
    }

    void Close() {
        if (_isClosed) {
            return;
        }
        _isClosed = true;
        Release();
        _queue.clear();
        _pending.clear();
        _pendingBytes = 0;
        asio::error_code ignored;
        _socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        _socket.close(ignored);
    }

    void Log(const std::string& text) const { _shared.Write("connection " + std::to_string(_number) + " " + text); }

    asio::ip::tcp::socket _socket;
    Shared& _shared;
    int _number;
    Clock::time_point _lastProgress;
    Clock::time_point _lastAnswer;
    Clock::time_point _frameStart;
    FrameGatherer _gatherer;
    std::size_t _partialInput = 0;  // bytes of the unfinished frame the gatherer holds
    std::string _framingProblem;
    std::deque<PacketInfo> _queue;  // frames read and not yet answered
    std::array<std::uint8_t, 64 * 1024> _readBuffer{};
    std::deque<std::vector<std::uint8_t>> _pending;  // answers not yet handed to the socket
    std::size_t _pendingBytes = 0;
    std::deque<std::vector<std::uint8_t>> _writing;  // answers being written, the first from _offset
    std::size_t _writingBytes = 0;                   // bytes of _writing not yet written
    std::size_t _offset = 0;
    std::uint8_t _packetId = 0;
    bool _isReading = false;
    bool _isWriting = false;
    bool _isClosing = false;
    bool _isClosed = false;
    bool _isReleased = false;
};

void Shared::DropLargest(std::size_t Shared::*tally, std::size_t bound, std::size_t (Session::*held)() const,
                         const std::string& why) {
    while (this->*tally > bound) {
        std::shared_ptr<Session> largest;
        std::size_t most = 0;
        for (const auto& [number, session] : Sessions) {
            if (auto live = session.lock(); live && ((*live).*held)() > most) {
                most = ((*live).*held)();
                largest = std::move(live);
            }
        }
        if (!largest) {
            return;
        }
        largest->Drop(why);
    }
}

}  // namespace

struct LevelServer::Impl {
    Impl(const LevelServerLimits& limits, LogWriter log, std::unique_ptr<LevelStorage> storage)
        : State(limits, std::move(log), std::move(storage)) {}

    // Declared before the io_context: sessions it still holds at destruction
    // give their tallies back to it.
    Shared State;
    int NextConnection = 1;
    asio::io_context Io;
    asio::ip::tcp::acceptor Acceptor{Io};
    asio::steady_timer Backoff{Io};
    asio::steady_timer Sweep{Io};

    void Accept();
    void EvictLeastActive(int newcomer);
    void ScheduleSweep();
};

void LevelServer::Impl::EvictLeastActive(int newcomer) {
    std::shared_ptr<Session> least;
    for (const auto& [number, session] : State.Sessions) {
        if (auto live = session.lock(); live && (!least || live->LastAnswer() < least->LastAnswer())) {
            least = std::move(live);
        }
    }
    if (least) {
        least->Drop("evicted for connection " + std::to_string(newcomer) + ": all " +
                    std::to_string(State.Limits.MaxConnections) + " slots were taken and it was answered longest ago");
    }
}

void LevelServer::Impl::Accept() {
    Acceptor.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket socket) {
        if (!Acceptor.is_open()) {
            return;
        }
        if (error) {
            // Out of descriptors, say: trying again at once would only spin.
            State.Write("accept failed: " + error.message());
            Backoff.expires_after(State.Limits.AcceptBackoff);
            Backoff.async_wait([this](const asio::error_code& waitError) {
                if (!waitError) {
                    Accept();
                }
            });
            return;
        }
        const int number = NextConnection++;
        asio::error_code ignored;
        if (State.Sessions.size() >= State.Limits.MaxConnections) {
            EvictLeastActive(number);
        }
        if (State.Sessions.size() >= State.Limits.MaxConnections) {
            State.Write("connection " + std::to_string(number) + " refused: " +
                        std::to_string(State.Limits.MaxConnections) + " connections are open");
            socket.close(ignored);
        } else {
            socket.set_option(asio::ip::tcp::no_delay(true), ignored);
            State.Write("connection " + std::to_string(number) + " opened");
            auto session = std::make_shared<Session>(std::move(socket), State, number);
            State.Sessions.emplace(number, session);
            session->Start();
        }
        Accept();
    });
}

void LevelServer::Impl::ScheduleSweep() {
    const auto shortest = std::min({State.Limits.IdleTimeout, State.Limits.StallTimeout, State.Limits.FrameDeadline});
    const auto period = std::clamp<std::chrono::milliseconds>(shortest / 4, std::chrono::milliseconds(10),
                                                              std::chrono::milliseconds(1000));
    Sweep.expires_after(period);
    Sweep.async_wait([this](const asio::error_code& error) {
        if (error) {
            return;
        }
        std::vector<std::shared_ptr<Session>> open;
        for (const auto& [number, session] : State.Sessions) {
            if (auto live = session.lock()) {
                open.push_back(std::move(live));
            }
        }
        const auto now = Clock::now();
        for (const auto& session : open) {
            session->CheckTime(now);
        }
        ScheduleSweep();
    });
}

LevelServer::LevelServer(std::uint16_t port, LogWriter log) : LevelServer(port, LevelServerLimits{}, std::move(log)) {}

LevelServer::LevelServer(std::uint16_t port, const LevelServerLimits& limits, LogWriter log,
                         std::unique_ptr<LevelStorage> storage)
    : _impl(std::make_unique<Impl>(limits, std::move(log), std::move(storage))) {
    const asio::ip::tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), port);
    _impl->Acceptor.open(endpoint.protocol());
    _impl->Acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
    _impl->Acceptor.bind(endpoint);
    _impl->Acceptor.listen();
    _impl->Accept();
    _impl->ScheduleSweep();
}

LevelServer::~LevelServer() = default;

std::uint16_t LevelServer::Port() const {
    return _impl->Acceptor.local_endpoint().port();
}

void LevelServer::Run() {
    // A handler that throws (out of memory, say) ends only the work it was doing:
    // the connection it served loses its last handler and closes, the rest go on.
    while (true) {
        try {
            _impl->Io.run();
            return;
        } catch (const std::exception& error) {
            _impl->State.Write(std::string("a connection failed and was closed: ") + error.what());
        }
    }
}

void LevelServer::Stop() {
    _impl->Io.stop();
}
