// The level_server program itself, killed with SIGKILL while it is being sent
// requests and started again on the same database file: everything it
// acknowledged is still there.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "net/protocol/level_exchange_packets.h"
#include "tests/net/loopback_client.h"
#include "tests/net/sample_levels.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace std::chrono_literals;

// The level_server program beside this test program's folder in the build tree.
std::filesystem::path ServerProgram() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "level_server";
}

// One running level_server, killed with SIGKILL when it goes out of scope.
class ServerProcess {
public:
    explicit ServerProcess(const std::string& database) {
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
            ::execl(program.c_str(), program.c_str(), "0", database.c_str(), static_cast<char*>(nullptr));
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

    std::uint16_t Port() const { return _port; }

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

TEST(LevelServerRestartTest, KilledMidStreamLosesNothingItAcknowledged) {
    ASSERT_TRUE(std::filesystem::exists(ServerProgram())) << ServerProgram();
    enginetest::TempFolder folder;
    const std::string database = (folder.Path() / "levels.db").string();

    std::map<std::int32_t, std::string> published;
    std::int32_t played = 0;
    std::int32_t rated = 0;
    {
        ServerProcess server(database);
        LoopbackClient client(server.Port());
        played = client.Ask<SaveLevelServer>(SaveLevelClient("Ana", MakeSampleLevel("Played"))).Id;
        rated = client.Ask<SaveLevelServer>(SaveLevelClient("Bob", MakeSampleLevel("Rated"))).Id;
        published[played] = "Played";
        published[rated] = "Rated";
        ASSERT_TRUE(client.Ask<PlayLevelServer>(PlayLevelClient(played)).IsSuccess);
        ASSERT_TRUE(client.Ask<RateLevelServer>(RateLevelClient(rated, 0, 4)).IsSuccess);

        // Forty publications in one burst; the kill comes after the tenth answer,
        // with the rest in flight.
        std::vector<std::uint8_t> burst;
        for (int i = 0; i < 40; ++i) {
            const auto frame = client.FrameOf(SaveLevelClient("Ana", MakeSampleLevel("Burst " + std::to_string(i))));
            burst.insert(burst.end(), frame.begin(), frame.end());
        }
        client.SendBytes(burst);
        for (int i = 0; i < 10; ++i) {
            const auto answer = client.Receive<SaveLevelServer>();
            ASSERT_TRUE(answer.IsSuccess);
            published[answer.Id] = answer.LevelName.value_or("");
        }
        server.Kill();
    }

    ServerProcess again(database);
    LoopbackClient client(again.Port());
    std::vector<std::int32_t> ids;
    for (const auto& [id, name] : published) {
        ids.push_back(id);
    }
    const auto listing = client.Ask<GetLevelInfosServer>(GetLevelInfosClient(ids));
    ASSERT_TRUE(listing.IsSuccess);
    ASSERT_EQ(listing.LevelInfos->size(), published.size());
    for (const auto& info : *listing.LevelInfos) {
        EXPECT_EQ(info->LevelName, published.at(info->Id));
        if (info->Id == played) {
            EXPECT_EQ(info->PlayedTimes, 1);
        }
        if (info->Id == rated) {
            EXPECT_EQ(info->Rate, 4.0f);
            EXPECT_EQ(info->RateTimes, 1);
        }
    }
    const auto levels = client.Ask<GetLevelsServer>(GetLevelsClient(std::vector<std::int32_t>{played}));
    EXPECT_EQ(levels.Levels->at(played)->Image, MakeSampleLevel("Played")->Image);
    // New ids never repeat one handed out before the kill.
    const auto next = client.Ask<SaveLevelServer>(SaveLevelClient("Ana", MakeSampleLevel("After")));
    EXPECT_GT(next.Id, published.rbegin()->first);
}

}  // namespace
