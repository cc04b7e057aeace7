// Replay files against the reference implementation of their stream format (Mono's
// BinaryFormatter, tests/nrbf_reference/ReplayReference.cs), both ways: its streams,
// which name its own library, read into equal replays that play, and ours read back
// in Mono into equal objects.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/nrbf/serializer.h"
#include "foundation/game_data/game_library.h"
#include "replay/replay_manager.h"
#include "tests/replay/replay_reference_cases.h"
#include "tests/support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> LoadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << "cannot open " << path;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void SaveFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

fs::path Fixtures() { return fs::path(FLING_SOURCE_DIR) / "tests/nrbf_reference/fixtures"; }

/// Reads a replay stream and says how it differs from the reference replay.
std::string ReplayDifferences(const std::vector<std::uint8_t>& bytes) {
    return replaytest::Differences(replaytest::ReferenceReplay(), engine::nrbf::Read<Replay>(bytes));
}

using ReplayReferenceFixtures = enginetest::EngineTest;

TEST_F(ReplayReferenceFixtures, MonoStreamsReadIntoEqualRecordsAndPlay) {
    const auto bytes = LoadFile(Fixtures() / "game_replay.bin");
    const std::string library = "ReplayReference";
    ASSERT_NE(std::search(bytes.begin(), bytes.end(), library.begin(), library.end()), bytes.end())
        << "the stream names the reference program's library, not ours";
    EXPECT_EQ(ReplayDifferences(bytes), "");
    EXPECT_EQ(engine::nrbf::Read<FlingoutData>(LoadFile(Fixtures() / "game_run_record.bin")),
              replaytest::ReferenceRunRecord());

    engine::GameObject* root = engine::GameObject::Create("Replay");
    auto* manager = root->AddComponent<ReplayManager>();
    manager->SetReplay(std::make_shared<Replay>(engine::nrbf::Read<Replay>(bytes)));
    ASSERT_NE(manager->GetReplay(), nullptr);
    EXPECT_FLOAT_EQ(manager->ReplayLength(), 4.0f / 15);
    manager->Play(true);
    Step(30);
    EXPECT_FALSE(manager->IsPlaying()) << "played to its end";
}

class ReplayMono : public testing::Test {
protected:
    static void SetUpTestSuite() {
        _dir = fs::temp_directory_path() / ("replay_mono_" + std::to_string(::getpid()));
        fs::create_directories(_dir);
        if (std::system("command -v mcs >/dev/null && command -v mono >/dev/null") != 0) {
            _setupError = "Mono is not installed: run tools/setup.sh (packages mono-mcs, mono-runtime)";
            return;
        }
        const std::string source = std::string(FLING_SOURCE_DIR) + "/tests/nrbf_reference/ReplayReference.cs";
        const std::string command = "mcs -nologo -out:" + (_dir / "ReplayReference.exe").string() + " " + source +
                                    " > " + (_dir / "mcs.log").string() + " 2>&1";
        if (std::system(command.c_str()) != 0) _setupError = "mcs failed: " + Log("mcs.log");
    }
    static void TearDownTestSuite() { fs::remove_all(_dir); }
    void SetUp() override {
        if (!_setupError.empty()) FAIL() << _setupError;
    }
    static std::string Log(const char* name) {
        const auto bytes = LoadFile(_dir / name);
        return {bytes.begin(), bytes.end()};
    }
    static int Run(const std::string& mode, const fs::path& dir) {
        const std::string command = "mono " + (_dir / "ReplayReference.exe").string() + " " + mode + " " +
                                    dir.string() + " > " + (_dir / "mono.log").string() + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static inline fs::path _dir;
    static inline std::string _setupError;
};

TEST_F(ReplayMono, OursReadBackInMonoToEqualValues) {
    const fs::path dir = _dir / "check";
    fs::create_directories(dir);
    SaveFile(dir / "game_replay.ours.bin", engine::nrbf::Write(replaytest::ReferenceReplay(), GameLibrary));
    SaveFile(dir / "game_run_record.ours.bin", engine::nrbf::Write(replaytest::ReferenceRunRecord(), GameLibrary));
    ASSERT_EQ(Run("check", dir), 0) << Log("mono.log");
    EXPECT_EQ(ReplayDifferences(LoadFile(dir / "game_replay.mono.bin")), "");
    EXPECT_EQ(engine::nrbf::Read<FlingoutData>(LoadFile(dir / "game_run_record.mono.bin")),
              replaytest::ReferenceRunRecord());
}

TEST_F(ReplayMono, CommittedFixturesAreWhatTheReferenceWrites) {
    const fs::path dir = _dir / "write";
    fs::create_directories(dir);
    ASSERT_EQ(Run("write", dir), 0) << Log("mono.log");
    for (const char* name : {"game_replay.bin", "game_run_record.bin"})
        EXPECT_EQ(LoadFile(dir / name), LoadFile(Fixtures() / name))
            << name << ": regenerate with mono ReplayReference.exe write tests/nrbf_reference/fixtures";
}

}  // namespace
