#pragma once
// The level_server program run as a child process on the loopback interface, for
// tests that kill it and start it again on the same database file.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace nettest {

using namespace std::chrono_literals;

/// The level_server program beside this test program's folder in the build tree.
inline std::filesystem::path ServerProgram() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "level_server";
}

/// One running level_server, killed with SIGKILL when it goes out of scope.
class ServerProcess {
public:
    /// Starts the server on `database`, on `port` (0: a free one the server picks).
    explicit ServerProcess(const std::string& database, std::uint16_t port = 0) {
        const std::string portText = std::to_string(port);
        int pipe[2];
        if (::pipe(pipe) != 0) {
            throw std::runtime_error("no pipe");
        }
        _pid = ::fork();
        if (_pid == 0) {
            ::dup2(pipe[1], STDOUT_FILENO);
            ::close(pipe[0]);
            ::close(pipe[1]);
            const std::string program = ServerProgram().string();
            ::execl(program.c_str(), program.c_str(), portText.c_str(), database.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipe[1]);
        _output = pipe[0];
        // The port from "level server listening on 127.0.0.1:PORT", within 5 s.
        const std::string marker = "listening on 127.0.0.1:";
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd poll{_output, POLLIN, 0};
            if (::poll(&poll, 1, 100) <= 0) {
                continue;
            }
            char buffer[256];
            const ssize_t n = ::read(_output, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            text.append(buffer, static_cast<std::size_t>(n));
            const auto at = text.find(marker);
            if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
                _port = static_cast<std::uint16_t>(std::stoi(text.substr(at + marker.size())));
                return;
            }
        }
        Kill();
        throw std::runtime_error("level_server did not start: " + text);
    }
    ~ServerProcess() { Kill(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    /// The port it listens on.
    std::uint16_t Port() const { return _port; }

    /// Ends it with SIGKILL (nothing it has not written survives) and waits for it.
    void Kill() {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
            _pid = -1;
        }
        if (_output >= 0) {
            ::close(_output);
            _output = -1;
        }
    }

private:
    pid_t _pid = -1;
    int _output = -1;
    std::uint16_t _port = 0;
};

}  // namespace nettest
