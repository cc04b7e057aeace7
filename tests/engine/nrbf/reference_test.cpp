// Streams of the reference implementation (Mono's BinaryFormatter) against ours, both ways.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/nrbf/serializer.h"
#include "tests/engine/nrbf/case_table.h"
#include "tests/support/mono_reference.h"

namespace {

namespace fs = std::filesystem;
using nrbf_cases::AllCases;
using nrbf_cases::CaseRow;

using enginetest::ReadBytes;
using enginetest::WriteBytes;

// Needs no Mono run: it reads the committed files, which
// CommittedFixturesAreWhatTheReferenceWrites compares with fresh reference output.
TEST(NrbfReferenceFixtures, ReadIntoEqualRecords) {
    for (const CaseRow& row : AllCases()) {
        SCOPED_TRACE(row.Name);
        std::vector<uint8_t> bytes = ReadBytes(fs::path(nrbf_cases::FixtureDir()) / (row.Name + ".bin"));
        // Caught inside the loop, so a row whose stream makes the reader throw fails under its own
        // name and the remaining rows still run.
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
    // Fatal, because the lines below index items 0 to 2.
    ASSERT_EQ(back.LevelItemsInfo.size(), 3u);
    EXPECT_EQ(back.LevelItemsInfo[0]->Position, back.LevelItemsInfo[1]->Position);
    // Guards the check above: a reader that gave every item the same position would pass that one
    // alone.
    EXPECT_NE(back.LevelItemsInfo[0]->Position, back.LevelItemsInfo[2]->Position);

    // Built from a range, so zero bytes in the stream do not cut the text short.
    std::string text(bytes.begin(), bytes.end());
    size_t first = text.find("Ramp");
    // Must be fatal: with no match, first + 1 wraps round to 0, the second search finds nothing
    // either, and the last check would pass on a stream lacking the text.
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("Ramp", first + 1), std::string::npos) << "a repeated text is written once, then referenced";
}

// Runs the reference program under Mono: it must read our streams into objects equal to
// its own, and its re-written streams must read back here into equal records.
struct NrbfReferenceProgram {
    static constexpr const char* Name = "NrbfReference";
    static std::vector<std::string> Sources() { return {"NrbfReference.cs"}; }
};
using NrbfMono = enginetest::MonoReferenceTest<NrbfReferenceProgram>;

TEST_F(NrbfMono, ReferenceReadsOurStreamsIntoEqualObjects) {
    const fs::path dir = Reference().Scratch("check");
    // All rows are written before the single run, which leaves a .mono.bin beside each .ours.bin
    // for the second loop.
    for (const CaseRow& row : AllCases()) {
        WriteBytes(dir / (row.Name + ".ours.bin"), row.Write());
    }
    // Stops here on a non-zero exit, since the second loop depends on the files this run writes.
    ASSERT_EQ(Reference().Run("check", dir), 0) << Reference().RunLog();
    for (const CaseRow& row : AllCases()) {
        SCOPED_TRACE(row.Name);
        try {
            EXPECT_EQ(row.ReadAndCompare(ReadBytes(dir / (row.Name + ".mono.bin"))), "");
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

TEST_F(NrbfMono, CommittedFixturesAreWhatTheReferenceWrites) {
    const fs::path dir = Reference().Scratch("write");
    ASSERT_EQ(Reference().Run("write", dir), 0) << Reference().RunLog();
    for (const CaseRow& row : AllCases()) {
        // Compares raw bytes, which is stricter than reading into equal records; being non-fatal,
        // it names every stale fixture in one run.
        EXPECT_EQ(ReadBytes(dir / (row.Name + ".bin")),
                  ReadBytes(fs::path(nrbf_cases::FixtureDir()) / (row.Name + ".bin")))
            << row.Name << ": regenerate the fixtures (see README, 'Stream format fixtures')";
    }
}

}  // namespace
