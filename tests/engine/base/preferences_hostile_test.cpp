// The preference store against damaged and hostile files: what it cannot read
// it never overwrites, and a store of any size loads in linear time.

#include "engine/base/preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "tests/engine/base/temp_folder.h"
#include "tests/support/log_capture.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

class PreferencesHostileTest : public ::testing::Test {
protected:
    // The folder is set before the reset, so the next access loads the store from this test's
    // folder.
    void SetUp() override {
        Files::SetDataFolder(_folder.Path());
        Preferences::Reset();
    }
    void TearDown() override {
        Preferences::Reset();
        Files::SetDataFolder({});
    }

    fs::path StorePath() const { return _folder.Path() / std::string(Preferences::FileName); }
    // Bypasses Preferences so that a test can place any bytes. The stream is a temporary and
    // closes at the end of the statement, so the bytes are in the file before the store reads it.
    void WriteStoreFile(const std::string& bytes) const { std::ofstream(StorePath(), std::ios::binary) << bytes; }

    // The files the store moved aside.
    std::vector<fs::path> Aside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(_folder.Path()))
            if (entry.path().filename().string().starts_with("preferences.json.unreadable-")) found.push_back(entry.path());
        return found;
    }

    testing::TempFolder _folder;
};

TEST_F(PreferencesHostileTest, ADamagedFileIsKeptAsideBeforeTheNextSave) {
    const std::string sound = R"({"format": 1, "entries": {"Sound": {"int": 1}, "Volume": {"float": 0.5}}})";
    // Cutting 9 characters ends the text inside the word "float", with its quote still open.
    // Position 30 is the n of "Sound", and JSON allows no raw control character in a string. The
    // last case is well-formed JSON but is refused whole for its format number.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"truncated", sound.substr(0, sound.size() - 9)},
        {"one invalid byte", std::string(sound).replace(30, 1, "\x01")},
        {"a number past double", R"({"format": 1, "entries": {"Volume": {"float": 1e999}}})"},
        {"a newer format", R"({"format": 2, "entries": {"Sound": {"int": 1}}})"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Copies from the previous case would upset the count of one below. Aside returns a
        // finished list, so removing files does not disturb the iteration.
        for (const auto& old : Aside()) fs::remove(old);
        WriteStoreFile(bytes);
        Preferences::Reset();
        // Loading happens at the first access after Reset, so the capture has to start before
        // HasKey to see the warnings.
        enginetest::LogCapture log;
        EXPECT_FALSE(Preferences::HasKey("Sound"));
        EXPECT_EQ(log.Count(LogLevel::Warning, "is damaged and was read as empty"), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, "it is kept as 'preferences.json.unreadable-"), 1);

        // A changed value makes the save replace the damaged file, after which the copy is the
        // only place where the old bytes remain.
        Preferences::SetInt("Sound", 0);
        ASSERT_TRUE(Preferences::Save());
        const auto aside = Aside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(Files::ReadText(aside[0]), bytes);  // byte for byte what the player had
    }
}

TEST_F(PreferencesHostileTest, AFileWithSkippedEntriesIsCopiedAsideBeforeTheyAreDropped) {
    // 1.5 is valid JSON but no integer, so only that entry is skipped. Sound is stored as 0 and
    // read with a default of 1, which tells a loaded value from a fallback.
    const std::string bytes = R"({"format": 1, "entries": {"Sound": {"int": 0}, "GroundColor": {"int": 1.5}}})";
    WriteStoreFile(bytes);
    Preferences::Reset();
    {
        enginetest::LogCapture log;
        EXPECT_EQ(Preferences::GetInt("Sound", 1), 0);
        EXPECT_FALSE(Preferences::HasKey("GroundColor"));
        EXPECT_EQ(log.Count(LogLevel::Warning, "skipped 1 damaged entry; the file is kept as 'preferences.json.unreadable-"), 1);
    }
    const auto aside = Aside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Files::ReadText(aside[0]), bytes);
    EXPECT_EQ(Files::ReadText(StorePath()), bytes) << "the file stays until a save replaces it";

    // The save at quit writes the entries that were kept; the next start finds a
    // sound file and makes no second copy.
    EXPECT_TRUE(Preferences::SaveIfChanged());
    // The save above wrote the file although no setter was called: dropping an entry at load
    // counts as a change. Had it not, this reload would skip GroundColor again and log a warning.
    Preferences::Reset();
    enginetest::LogCapture log;
    EXPECT_EQ(Preferences::GetInt("Sound", 1), 0);
    EXPECT_TRUE(log.Empty());
    EXPECT_EQ(Aside().size(), 1u);
}

TEST_F(PreferencesHostileTest, AFileThatCannotBeReadIsNeverReplaced) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas capture nothing.
        bool (*make)(const fs::path&);
    };
    for (const Case& c : {
             Case{"a FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
             Case{"a folder", [](const fs::path& p) { return fs::create_directory(p); }},
         }) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make(StorePath()));
        Preferences::Reset();
        enginetest::LogCapture log;
        EXPECT_EQ(Preferences::GetInt("Sound", 7), 7);  // and does not wait on the FIFO
        EXPECT_EQ(log.Count(LogLevel::Warning, "cannot be read and is left untouched"), 1);
        Preferences::SetInt("Sound", 1);
        // Saving is refused because the content could not be read and so no copy could be kept. A
        // damaged but readable file is different: it is copied first and may then be replaced.
        EXPECT_FALSE(Preferences::Save());
        // A rename can replace a FIFO without an error, and would leave a regular file here.
        EXPECT_FALSE(fs::is_regular_file(StorePath()));
        EXPECT_TRUE(Aside().empty());
        EXPECT_EQ(Preferences::GetInt("Sound", 7), 1);  // the change lives on in memory
        // Frees the path for the next case. Removal works for the FIFO and for the folder, which
        // is empty.
        fs::remove(StorePath());
        Preferences::Reset();
    }
}

TEST_F(PreferencesHostileTest, TwoHundredThousandEntriesLoadWhole) {
    // Used to take minutes (the parser's depth hook rescanned the entries per entry).
    std::string text = R"({"format": 1, "entries": {)";
    for (int i = 0; i < 200'000; ++i) {
        if (i > 0) text += ',';
        text += "\"key " + std::to_string(i) + "\": {\"int\": " + std::to_string(i) + "}";
    }
    text += "}}";
    WriteStoreFile(text);
    Preferences::Reset();
    // Each key holds its own index, so the first, an inner and the last entry show that nothing
    // was cut off or shifted. The default of -1 is not a stored value.
    EXPECT_EQ(Preferences::GetInt("key 0", -1), 0);
    EXPECT_EQ(Preferences::GetInt("key 123456", -1), 123456);
    EXPECT_EQ(Preferences::GetInt("key 199999", -1), 199999);
    EXPECT_TRUE(Aside().empty());
}

}  // namespace
}  // namespace engine
