/*
 * Exercises the file functions against real files, with a fresh temporary folder for each test.
 * The fixture makes that folder the data folder, so a relative name given to Files and a path
 * built from the folder reach the same place on disk, and a test can act through one and check
 * through the other. The data folder, the write fault hook and the application names are static
 * state that outlives a test, so whatever a test sets has to be put back before the next one runs.
 */
#include "engine/base/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/base/temp_folder.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override { Files::SetDataFolder(_folder.Path()); }
    // Runs before _folder is destroyed, so Files never points at a removed folder. The empty path
    // makes Files fall back to its default data folder.
    void TearDown() override {
        Files::SetWriteFaultHook({});
        Files::SetDataFolder({});
    }

    // Directory iteration has no fixed order, so the names are sorted to compare with a literal
    // list. Hidden names are listed too, which lets a leftover temporary file show up.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(_folder.Path())) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    testing::TempFolder _folder;
};

TEST_F(FilesTest, WriteReplacesAndReadReturnsExactBytes) {
    // Zero, 255, line feed and carriage return would be lost or changed by C string handling or
    // newline translation.
    std::vector<std::uint8_t> bytes = {0, 1, 2, 255, 0, 10, 13};
    Files::WriteAll("data.bin", bytes);
    EXPECT_EQ(Files::ReadAll("data.bin"), bytes);
    EXPECT_TRUE(fs::exists(_folder.Path() / "data.bin"));

    // Five bytes go over seven, so a write that failed to truncate would leave two old bytes
    // behind. The empty text that follows must leave an empty file, not a missing one.
    Files::WriteText("data.bin", "short");
    EXPECT_EQ(Files::ReadText("data.bin"), "short");
    Files::WriteText("data.bin", "");
    EXPECT_EQ(Files::ReadText("data.bin"), "");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"data.bin"});
}

struct FaultCase {
    const char* name;
    WriteStage stage;
    std::size_t afterBytes;  // fail the stage only once this much is written
};

TEST_F(FilesTest, FailedWriteAtAnyStageKeepsOldFileWholeAndRemovesTemporary) {
    const std::string old = "the old file, whole";
    const std::string big(300 * 1024, 'n');  // several write chunks, so a failure can land midway
    const FaultCase cases[] = {
        {"open", WriteStage::Open, 0},
        {"first write", WriteStage::Write, 0},
        {"midway", WriteStage::Write, 100 * 1024},
        {"flush", WriteStage::Flush, 0},
        {"rename", WriteStage::Rename, 0},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        Files::SetWriteFaultHook({});
        Files::WriteText("save.dat", old);
        // Shows that the failure came after some bytes were written. Without it the midway case
        // could pass by failing on the very first chunk.
        bool reachedMidway = false;
        Files::SetWriteFaultHook([&](WriteStage stage, std::size_t written) {
            // Returning true makes the stage fail. In the midway case a Write call reporting 65536
            // bytes would pass and one reporting 131072 would fail, as the threshold is 102400.
            // With a threshold of 0 the first call of the stage fails.
            bool fail = stage == c.stage && written >= c.afterBytes;
            if (fail && written > 0) reachedMidway = true;
            return fail;
        });
        try {
            Files::WriteText("save.dat", big);
            ADD_FAILURE() << "the write did not fail";
        } catch (const FileError& error) {
            EXPECT_NE(std::string(error.what()).find("save.dat"), std::string::npos) << error.what();
        }
        if (c.afterBytes > 0) {
            EXPECT_TRUE(reachedMidway);
        }
        // The hook refers to locals of this iteration, so it must be gone before they are. The
        // checks below then run without injected faults.
        Files::SetWriteFaultHook({});
        EXPECT_EQ(Files::ReadText("save.dat"), old);
        // The full listing is compared because a temporary left by the failed write would appear
        // as a second name.
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"save.dat"});
    }
}

TEST_F(FilesTest, WriteThatCannotReplaceTargetFailsCleanly) {
    // A folder stands where the file should go: the rename fails for real.
    fs::create_directory(_folder.Path() / "taken");
    EXPECT_THROW(Files::WriteText("taken", "x"), FileError);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"taken"});
    EXPECT_TRUE(fs::is_directory(_folder.Path() / "taken"));

    // Writing does not create parent folders: a missing one is an error, and the failed attempt
    // must not leave it behind.
    EXPECT_THROW(Files::WriteText("missing/file.txt", "x"), FileError);
    EXPECT_FALSE(fs::exists(_folder.Path() / "missing"));
}

TEST_F(FilesTest, ReadIsBoundedAndNamesTheFile) {
    Files::WriteText("hundred", std::string(100, 'a'));
    // The limit is inclusive: 100 bytes pass a limit of 100 and fail one of 99. The error has to
    // carry both the file name and the limit.
    EXPECT_EQ(Files::ReadAll("hundred", 100).size(), 100u);
    try {
        Files::ReadAll("hundred", 99);
        ADD_FAILURE() << "a file over the limit was read";
    } catch (const FileError& error) {
        std::string text = error.what();
        EXPECT_NE(text.find("hundred"), std::string::npos) << text;
        EXPECT_NE(text.find("99"), std::string::npos) << text;
    }
    try {
        Files::ReadAll("absent.txt");
        ADD_FAILURE() << "a missing file was read";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("absent.txt"), std::string::npos) << error.what();
    }
    fs::create_directory(_folder.Path() / "folder");
    EXPECT_THROW(Files::ReadAll("folder"), FileError);
}

TEST_F(FilesTest, RelativePathsStayInsideDataFolder) {
    // The second path enters a, returns to the data folder and then climbs one above it, so
    // looking only at the start of a path would miss it. Even Exists throws here instead of
    // answering false.
    for (const char* path : {"../outside", "a/../../outside", ".."}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(Files::WriteText(path, "x"), FileError);
        EXPECT_THROW(Files::ReadAll(path), FileError);
        EXPECT_THROW(Files::Exists(path), FileError);
    }
    EXPECT_EQ(Files::Resolve("CustomLevels/Cache/12.lvl"), _folder.Path() / "CustomLevels/Cache/12.lvl");
    // Resolve's limit applies to relative paths; an absolute one is used unchanged. This one lies
    // in the data folder, so the relative name finds it again.
    fs::path absolute = _folder.Path() / "absolute.txt";
    Files::WriteText(absolute, "given as is");
    EXPECT_EQ(Files::ReadText("absolute.txt"), "given as is");
}

TEST_F(FilesTest, NamesFromOutsideStayInsideTheDataFolder) {
    // services.json once named /etc/passwd and the file went into the cloud store.
    const std::pair<std::string, const char*> refused[] = {
        {"/etc/passwd", "not full paths"},
        {(_folder.Path() / "cloud.gd").string(), "not full paths"},
        {"../outside", "climbs out"},
        {"Saves/../../outside", "climbs out"},
        {"..", "climbs out"},
        {"", "needs a name"},
        {".", "the data folder itself"},
        {"./", "the data folder itself"},
        {std::string("cloud.gd\0.png", 13), "NUL"},
    };
    for (const auto& [name, why] : refused) {
        SCOPED_TRACE(name);
        try {
            Files::DataName(name);
            ADD_FAILURE() << "taken";
        } catch (const FileError& error) {
            EXPECT_NE(std::string(error.what()).find(why), std::string::npos) << error.what();
        }
    }
    // Two dots inside a longer name, as in "a..b", do not climb. Path equality compares elements,
    // so "./a" must also come back without being normalised.
    for (const char* name : {"cloud.gd", "GamesServices/GPGSgame.data", "Custom Levels/My Level.lvl", "./a", "a..b"}) {
        SCOPED_TRACE(name);
        const fs::path path = Files::DataName(name);
        EXPECT_EQ(path, fs::path(name));
        EXPECT_EQ(Files::Resolve(path), _folder.Path() / name);
    }
}

TEST_F(FilesTest, ACopyKeptAsideLeavesTheFileInPlace) {
    Files::WriteText("preferences.json", "partly good");
    const std::vector<std::uint8_t> read = Files::ReadAll("preferences.json");
    const fs::path first = Files::KeepCopyAside("preferences.json", read);
    // The copy is made from the bytes passed in, not from the file, so this one is empty. Both
    // calls use the same source name and must still get different names.
    const fs::path second = Files::KeepCopyAside("preferences.json", {});
    EXPECT_TRUE(first.string().starts_with("preferences.json.unreadable-")) << first;
    EXPECT_NE(first, second);
    EXPECT_EQ(Files::ReadText(first), "partly good");
    EXPECT_EQ(Files::ReadText(second), "");
    EXPECT_EQ(Files::ReadText("preferences.json"), "partly good");
}

TEST_F(FilesTest, ListFilesFiltersByExtensionAndSorts) {
    Files::CreateFolder("Replays/Sub");
    // "rpl" has no extension, "c.RPL" differs in case, and the hidden partial name is left out
    // even when no filter is given. The Sub folder is not listed either.
    for (const char* name : {"b.rpl", "a.rpl", "a.add", "rpl", "c.RPL", ".x.rpl.1-0.partial"}) {
        std::ofstream(_folder.Path() / "Replays" / name) << "x";
    }
    EXPECT_EQ(Files::ListFiles("Replays", ".rpl"), (std::vector<std::string>{"a.rpl", "b.rpl"}));
    EXPECT_EQ(Files::ListFiles("Replays", "rpl"), (std::vector<std::string>{"a.rpl", "b.rpl"}));
    EXPECT_EQ(Files::ListFiles("Replays"), (std::vector<std::string>{"a.add", "a.rpl", "b.rpl", "c.RPL", "rpl"}));
    EXPECT_TRUE(Files::ListFiles("NoSuchFolder", ".rpl").empty());
}

TEST_F(FilesTest, DeleteRenameAndExists) {
    EXPECT_FALSE(Files::Exists("one"));
    // Deleting something absent is reported by the return value, whereas renaming an absent source
    // throws.
    EXPECT_FALSE(Files::Delete("one"));
    Files::WriteText("one", "1");
    Files::WriteText("two", "2");
    EXPECT_TRUE(Files::Exists("one"));

    Files::Rename("one", "two");  // replaces
    EXPECT_FALSE(Files::Exists("one"));
    EXPECT_EQ(Files::ReadText("two"), "1");
    EXPECT_THROW(Files::Rename("one", "three"), FileError);

    EXPECT_TRUE(Files::Delete("two"));
    EXPECT_FALSE(Files::Exists("two"));

    Files::CreateFolder("Deep/Er");
    Files::CreateFolder("Deep/Er");  // again: nothing
    EXPECT_TRUE(fs::is_directory(_folder.Path() / "Deep/Er"));
}

TEST_F(FilesTest, FileTimeIsLastWriteTime) {
    Files::WriteText("dated", "x");
    auto when = std::chrono::system_clock::from_time_t(1600000000);
    // The file clock may count from another epoch than the system clock, hence the conversion.
    // Comparing whole seconds ignores finer differences in precision.
    fs::last_write_time(_folder.Path() / "dated", std::chrono::file_clock::from_sys(when));
    EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(Files::GetFileTime("dated")),
              std::chrono::floor<std::chrono::seconds>(when));
    EXPECT_THROW(Files::GetFileTime("undated"), FileError);
}

TEST_F(FilesTest, DefaultDataFolderIsSdlPreferencePath) {
    const char* saved = getenv("XDG_DATA_HOME");
    // A copy is needed because the setenv below may invalidate the pointer that getenv returned.
    std::string previous = saved ? saved : "";
    setenv("XDG_DATA_HOME", _folder.Path().c_str(), 1);
    Files::SetDataFolder({});
    Files::SetApplicationNames("Studio", "Flinger");  // the game passes its own names
    fs::path folder = Files::DataFolder();
    Files::SetApplicationNames("", "game");
    // An unset variable is removed again rather than set to an empty string, so later tests see
    // the same environment.
    if (saved) {
        setenv("XDG_DATA_HOME", previous.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    // The empty last element adds a trailing separator, which SDL's path has and which counts in
    // path comparison.
    EXPECT_EQ(folder.lexically_normal(), (_folder.Path() / "Studio" / "Flinger" / "").lexically_normal());
    EXPECT_TRUE(fs::is_directory(folder));
}

}  // namespace
}  // namespace engine
