// Replay files against the reference implementation of their stream format (Mono's
// BinaryFormatter, tests/nrbf_reference/ReplayReference.cs), both ways: its streams,
// which name its own library, read into equal replays that play, and ours read back
// in Mono into equal objects.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/nrbf/serializer.h"
#include "foundation/game_data/game_library.h"
#include "replay/replay_manager.h"
#include "tests/replay/replay_reference_cases.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/mono_reference.h"

namespace {

namespace fs = std::filesystem;
using enginetest::ReadBytes;
using enginetest::WriteBytes;

// The path starts at the source folder set by the build, so the fixtures are found from any
// working directory.
fs::path Fixtures() { return fs::path(FLING_SOURCE_DIR) / "tests/nrbf_reference/fixtures"; }

/// Reads a replay stream and says how it differs from the reference replay.
std::string ReplayDifferences(const std::vector<std::uint8_t>& bytes) {
    // An empty result means equal. The text of a difference then shows in the failure message of
    // the EXPECT_EQ that compares it with "".
    return replaytest::Differences(replaytest::ReferenceReplay(), engine::nrbf::Read<Replay>(bytes));
}

using ReplayReferenceFixtures = enginetest::EngineTest;

TEST_F(ReplayReferenceFixtures, MonoStreamsReadIntoEqualRecordsAndPlay) {
    const auto bytes = ReadBytes(Fixtures() / "game_replay.bin");
    const std::string library = "ReplayReference";
    // Without this check a fixture written under our own library name would pass too, and reading
    // a foreign library name would go untested.
    ASSERT_NE(std::search(bytes.begin(), bytes.end(), library.begin(), library.end()), bytes.end())
        << "the stream names the reference program's library, not ours";
    EXPECT_EQ(ReplayDifferences(bytes), "");
    EXPECT_EQ(engine::nrbf::Read<FlingoutData>(ReadBytes(Fixtures() / "game_run_record.bin")),
              replaytest::ReferenceRunRecord());

    engine::GameObject* root = engine::GameObject::Create("Replay");
    auto* manager = root->AddComponent<ReplayManager>();
    manager->SetReplay(std::make_shared<Replay>(engine::nrbf::Read<Replay>(bytes)));
    ASSERT_NE(manager->GetReplay(), nullptr);
    // The length is the time of the last sample, 4 intervals at 15 a second.
    EXPECT_FLOAT_EQ(manager->ReplayLength(), 4.0f / 15);
    manager->Play(true);
    // The steps have to cover more than those 4/15 s, so that the replay stops by itself with no
    // call to stop it.
    Step(30);
    EXPECT_FALSE(manager->IsPlaying()) << "played to its end";
}

// The reference program with the replay and run record classes.
struct ReplayReferenceProgram {
    // The name and the source list are what the fixture template takes from this type to set up
    // the reference program.
    static constexpr const char* Name = "ReplayReference";
    static std::vector<std::string> Sources() { return {"ReplayReference.cs"}; }
};
using ReplayMono = enginetest::MonoReferenceTest<ReplayReferenceProgram>;

TEST_F(ReplayMono, OursReadBackInMonoToEqualValues) {
    const fs::path dir = Reference().Scratch("check");
    // The program and this test share the folder by file name: ours go in as .ours.bin, and what
    // Mono writes after reading them comes back as .mono.bin.
    WriteBytes(dir / "game_replay.ours.bin", engine::nrbf::Write(replaytest::ReferenceReplay(), GameLibrary));
    WriteBytes(dir / "game_run_record.ours.bin", engine::nrbf::Write(replaytest::ReferenceRunRecord(), GameLibrary));
    // A nonzero exit ends the test here, with the program's own log, since the files read below
    // depend on that run.
    ASSERT_EQ(Reference().Run("check", dir), 0) << Reference().RunLog();
    EXPECT_EQ(ReplayDifferences(ReadBytes(dir / "game_replay.mono.bin")), "");
    EXPECT_EQ(engine::nrbf::Read<FlingoutData>(ReadBytes(dir / "game_run_record.mono.bin")),
              replaytest::ReferenceRunRecord());
}

// Keeps the committed fixtures equal, byte for byte, to what the reference program writes now. A
// change to the program without new fixtures fails here.
TEST_F(ReplayMono, CommittedFixturesAreWhatTheReferenceWrites) {
    const fs::path dir = Reference().Scratch("write");
    ASSERT_EQ(Reference().Run("write", dir), 0) << Reference().RunLog();
    for (const char* name : {"game_replay.bin", "game_run_record.bin"})
        EXPECT_EQ(ReadBytes(dir / name), ReadBytes(Fixtures() / name))
            << name << ": regenerate with mono ReplayReference.exe write tests/nrbf_reference/fixtures";
}

}  // namespace
