// Streams of the reference implementation (Mono's BinaryFormatter) against ours, both ways.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/nrbf/serializer.h"
#include "tests/engine/nrbf/case_table.h"

namespace {

namespace fs = std::filesystem;
using nrbf_cases::AllCases;
using nrbf_cases::CaseRow;

// EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns a
// value. If the file cannot be opened, the failure is recorded and the caller goes on with an
// empty vector.
std::vector<uint8_t> LoadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << "cannot open " << path;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void SaveFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(NrbfReferenceFixtures, ReadIntoEqualRecords) {
    for (const CaseRow& row : AllCases()) {
        SCOPED_TRACE(row.Name);
        std::vector<uint8_t> bytes = LoadFile(fs::path(nrbf_cases::FixtureDir()) / (row.Name + ".bin"));
        // Caught inside the loop so that one unreadable fixture fails under its own name and the
        // remaining cases still run.
        try {
            EXPECT_EQ(row.ReadAndCompare(bytes), "");
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

TEST(NrbfRoundTrip, EveryRecordShapeComesBackExactly) {
    for (const CaseRow& row : AllCases()) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(row.RoundTrip(), "");
    }
}

TEST(NrbfRoundTrip, SharedRecordsStaySharedAndStringsAreWrittenOnce) {
    nrbf_cases::CustomLevel level = nrbf_cases::MakeCustomLevel();
    std::vector<uint8_t> bytes = engine::nrbf::Write(level, nrbf_cases::Library);
    auto back = engine::nrbf::Read<nrbf_cases::CustomLevel>(bytes);
    ASSERT_EQ(back.LevelItemsInfo.size(), 3u);
    // Compares the pointers, not the coordinates: items 0 and 1 must refer to one object, while
    // item 2 must have its own.
    EXPECT_EQ(back.LevelItemsInfo[0]->Position, back.LevelItemsInfo[1]->Position);
    EXPECT_NE(back.LevelItemsInfo[0]->Position, back.LevelItemsInfo[2]->Position);

    std::string text(bytes.begin(), bytes.end());
    // Two items are named "Ramp", so a writer that repeated texts would leave a second match in
    // the raw bytes.
    size_t first = text.find("Ramp");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("Ramp", first + 1), std::string::npos) << "a repeated text is written once, then referenced";
}

// Runs the reference program under Mono: it must read our streams into objects equal to
// its own, and its re-written streams must read back here into equal records.
class NrbfMono : public testing::Test {
protected:
    // Runs once for the suite, so the reference program is compiled a single time. Problems are
    // stored in _setupError, and SetUp then fails each test with that message.
    static void SetUpTestSuite() {
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        _dir = fs::temp_directory_path() / ("nrbf_mono_" + std::to_string(::getpid()));
        fs::create_directories(_dir);
        if (std::system("command -v mcs >/dev/null && command -v mono >/dev/null") != 0) {
            _setupError = "Mono is not installed: run tools/setup.sh (packages mono-mcs, mono-runtime)";
            return;
        }
        std::string source = std::string(FLING_SOURCE_DIR) + "/tests/nrbf_reference/NrbfReference.cs";
        std::string command = "mcs -nologo -out:" + (_dir / "NrbfReference.exe").string() + " " + source + " > " +
                              (_dir / "mcs.log").string() + " 2>&1";
        if (std::system(command.c_str()) != 0) {
            _setupError = "mcs failed to build the reference program: " + Log("mcs.log");
        }
    }

    // Deletes the logs as well, which is why the tests copy their text into the failure message.
    static void TearDownTestSuite() { fs::remove_all(_dir); }

    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test tries to run a
    // program that was not built.
    void SetUp() override {
        if (!_setupError.empty()) {
            FAIL() << _setupError;
        }
    }

    static std::string Log(const char* name) {
        std::vector<uint8_t> bytes = LoadFile(_dir / name);
        return std::string(bytes.begin(), bytes.end());
    }

    // Returns the program's exit code, or -1 if it did not exit normally, for example when a
    // signal ended the shell. Each run overwrites mono.log, so read it before the next call.
    static int RunReference(const char* mode, const fs::path& dir) {
        std::string command = "mono " + (_dir / "NrbfReference.exe").string() + " " + mode + " " + dir.string() +
                              " > " + (_dir / "mono.log").string() + " 2>&1";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Static because GoogleTest creates a new fixture object for each test, while the directory
    // and the setup error belong to the whole suite.
    static inline fs::path _dir;
    static inline std::string _setupError;
};

TEST_F(NrbfMono, ReferenceReadsOurStreamsIntoEqualObjects) {
    fs::path dir = _dir / "check";
    fs::create_directories(dir);
    for (const CaseRow& row : AllCases()) {
        SaveFile(dir / (row.Name + ".ours.bin"), row.Write());
    }
    // Must come after the loop that saves our streams and before the one that loads the
    // ".mono.bin" files, which this run has to produce. A nonzero exit stops the test here, with
    // the program's output attached.
    ASSERT_EQ(RunReference("check", dir), 0) << Log("mono.log");
    for (const CaseRow& row : AllCases()) {
        SCOPED_TRACE(row.Name);
        try {
            EXPECT_EQ(row.ReadAndCompare(LoadFile(dir / (row.Name + ".mono.bin"))), "");
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

TEST_F(NrbfMono, CommittedFixturesAreWhatTheReferenceWrites) {
    fs::path dir = _dir / "write";
    fs::create_directories(dir);
    ASSERT_EQ(RunReference("write", dir), 0) << Log("mono.log");
    for (const CaseRow& row : AllCases()) {
        // Compares raw bytes rather than records, so a fixture that still reads as equal but is
        // encoded differently also fails.
        EXPECT_EQ(LoadFile(dir / (row.Name + ".bin")),
                  LoadFile(fs::path(nrbf_cases::FixtureDir()) / (row.Name + ".bin")))
            << row.Name << ": regenerate the fixtures (see README, 'Stream format fixtures')";
    }
}

}  // namespace
