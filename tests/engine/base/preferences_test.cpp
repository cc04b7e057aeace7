/*
 * Checks the preference store through its public calls: typed values and defaults, the round trip
 * through the file, tolerance of damaged content, and when a save really writes. Values live in
 * shared memory and are loaded from the file on the first read after a reset, so the tests use
 * reset followed by a read to see what was saved. The fixture records log messages through a hook,
 * since damage and failed saves are reported there rather than thrown to the caller.
 */
#include "engine/base/preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "tests/engine/base/temp_folder.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace engine {
namespace {

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Files::SetDataFolder(_folder.Path());
        Preferences::Reset();
        Log::SetConsoleSink(false);
        // The hook captures the fixture itself, so it must be removed before the fixture is
        // destroyed. The lock keeps the record intact if a message comes from another thread.
        _hook = Log::AddHook([this](const std::string& text, const std::string&, LogLevel level) {
            std::lock_guard lock(_mutex);
            _logged.push_back({level, text});
        });
    }
    // The hook goes first, so nothing logged by the later steps reaches this object. The store is
    // reset while the temporary folder is still the data folder.
    void TearDown() override {
        Log::RemoveHook(_hook);
        Log::SetConsoleSink(true);
        Files::SetWriteFaultHook({});
        Preferences::Reset();
        Files::SetDataFolder({});
    }

    // Bypasses the file API so that arbitrary bytes can be put in place, whatever fault hook is
    // set.
    void WriteStoreFile(const std::string& bytes) {
        std::ofstream(_folder.Path() / std::string(Preferences::FileName), std::ios::binary) << bytes;
    }
    std::string ReadStoreFile() { return Files::ReadText(std::string(Preferences::FileName)); }
    int Count(LogLevel level) {
        std::lock_guard lock(_mutex);
        int count = 0;
        for (const auto& entry : _logged) count += entry.first == level ? 1 : 0;
        return count;
    }
    void ClearLog() {
        std::lock_guard lock(_mutex);
        _logged.clear();
    }
    std::string LastText() {
        std::lock_guard lock(_mutex);
        return _logged.empty() ? "" : _logged.back().second;
    }

    testing::TempFolder _folder;
    int _hook = 0;
    std::mutex _mutex;
    std::vector<std::pair<LogLevel, std::string>> _logged;
};

TEST_F(PreferencesTest, AwkwardKeysAndValuesSurviveSaveAndReload) {
    // The keys mix separators, line breaks, quotes, non-Latin text and JSON-like text. The s
    // suffix keeps the NUL inside the string; a plain literal would end there.
    const std::vector<std::string> keys = {
        "a=b", "+/=", "line\nbreak\r\n", "Console: ShowFps", "Ключ настройки", "", "quote\"back\\slash",
        "nul\0inside"s, "\t{\"entries\": 1}", "Statistics: Flips",
    };
    const std::vector<std::int32_t> ints = {0, -1, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max()};
    // The list covers negative zero, the smallest denormal, the largest finite value and both
    // infinities, for which JSON has no number form.
    const std::vector<float> floats = {0.1f, -0.0f, 1e-45f, std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    const std::vector<std::string> texts = {"", "two\nlines", "Привет, мир", "a=b;c", "nul\0x"s, "\"}]"};

    for (std::size_t i = 0; i < keys.size(); ++i) {
        // A key holds one value of one kind, so prefixes keep the three kinds apart. The modulo
        // cycles through the shorter lists: key 5 takes ints[1], which is -1. Ten keys are enough
        // to use each listed value at least once.
        Preferences::SetInt("int " + keys[i], ints[i % ints.size()]);
        Preferences::SetFloat("float " + keys[i], floats[i % floats.size()]);
        Preferences::SetString("text " + keys[i], texts[i % texts.size()]);
    }
    Preferences::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(Preferences::Save());

    Preferences::Reset();  // the next read loads the file
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(Preferences::GetInt("int " + keys[i], 7), ints[i % ints.size()]);
        float expected = floats[i % floats.size()];
        float got = Preferences::GetFloat("float " + keys[i], 7.0f);
        EXPECT_EQ(got, expected);
        // Negative and positive zero compare equal, so only the sign bit shows whether -0.0f
        // survived.
        EXPECT_EQ(std::signbit(got), std::signbit(expected));
        EXPECT_EQ(Preferences::GetString("text " + keys[i], "default"), texts[i % texts.size()]);
    }
    // NaN is unequal even to itself, which is why it is kept out of the list compared above.
    EXPECT_TRUE(std::isnan(Preferences::GetFloat("nan", 1.0f)));
    EXPECT_FALSE(Preferences::HasKey("a=b"));  // only the prefixed keys exist
    EXPECT_EQ(Count(LogLevel::Warning), 0);
}

TEST_F(PreferencesTest, MissingKeyOrOtherKindGivesDefault) {
    EXPECT_EQ(Preferences::GetInt("absent", 42), 42);
    EXPECT_EQ(Preferences::GetString("absent", "dflt"), "dflt");

    Preferences::SetInt("Sound", 1);
    // A value is not converted between kinds: asking for an int as a float gives the default,
    // though the key exists.
    EXPECT_EQ(Preferences::GetFloat("Sound", 2.5f), 2.5f);
    EXPECT_EQ(Preferences::GetString("Sound", "dflt"), "dflt");
    EXPECT_TRUE(Preferences::HasKey("Sound"));

    Preferences::SetString("Sound", "1");  // another kind replaces the value
    EXPECT_EQ(Preferences::GetInt("Sound", 9), 9);
    EXPECT_EQ(Preferences::GetString("Sound"), "1");
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllPersist) {
    Preferences::SetInt("keep", 1);
    Preferences::SetInt("drop", 2);
    Preferences::DeleteKey("drop");
    // Deleting a key that was never set is accepted and changes nothing.
    Preferences::DeleteKey("never there");
    EXPECT_FALSE(Preferences::HasKey("drop"));
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reset();
    EXPECT_EQ(Preferences::GetInt("keep"), 1);
    EXPECT_FALSE(Preferences::HasKey("drop"));

    Preferences::DeleteAll();
    ASSERT_TRUE(Preferences::Save());
    // Load rereads the file at once, so the missing key proves that the emptied store was saved,
    // not merely cleared in memory.
    Preferences::Load();
    EXPECT_FALSE(Preferences::HasKey("keep"));
}

TEST_F(PreferencesTest, DamagedFileIsLoggedAndReadAsEmpty) {
    // A parser that recursed once for each bracket could exhaust the stack at 200000 levels, so
    // depth has to be bounded.
    std::string deep(200000, '[');
    // The cases range from a zero-byte file to valid JSON of the wrong shape. The last one is
    // well-formed and wrong only in size: the padding alone equals the limit, and the text around
    // it takes the file over.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"cut short", R"({"format": 1, "entries": {"a": {"int": )"},
        {"not json", "Sound=1\nSlowMo=0\n"},
        {"array", "[1, 2, 3]"},
        {"other format", R"({"format": 2, "entries": {"a": {"int": 1}}})"},
        {"entries not an object", R"({"format": 1, "entries": [1]})"},
        {"deep nesting", R"({"format": 1, "entries": )" + deep},
        {"invalid utf-8", "{\"format\": 1, \"entries\": {\"\xff\xfe\": {\"int\": 1}}}"},
        {"nul bytes", "\0\0\0\0"s},
        {"over the size limit", R"({"format": 1, "entries": {}, "pad": ")" +
                                    std::string(Preferences::MaxFileBytes, ' ') + "\"}"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        WriteStoreFile(bytes);
        Preferences::Reset();
        // Clearing after the reset leaves only what the coming load logs.
        ClearLog();
        EXPECT_EQ(Preferences::GetInt("a", 7), 7);
        EXPECT_FALSE(Preferences::HasKey("a"));
        // Two reads have been made but one warning is expected, because the first read loads the
        // file and the second uses the result.
        EXPECT_EQ(Count(LogLevel::Warning), 1);
        EXPECT_NE(LastText().find(Preferences::FileName), std::string::npos) << LastText();

        // The store goes on working and the next save writes a sound file.
        Preferences::SetInt("a", 3);
        ASSERT_TRUE(Preferences::Save());
        Preferences::Reset();
        EXPECT_EQ(Preferences::GetInt("a", 7), 3);
    }
}

TEST_F(PreferencesTest, DamagedEntriesAreSkippedAndTheRestKept) {
    // Here the file as a whole is valid, so damage is judged entry by entry. An integer is
    // accepted as a float, but 1.5 is not accepted as an int, and 3000000000 exceeds the int
    // maximum of 2147483647.
    WriteStoreFile(R"({"format": 1, "entries": {
        "good int": {"int": -5},
        "good float": {"float": 2},
        "good text": {"text": "yes"},
        "fraction as int": {"int": 1.5},
        "too big for int": {"int": 3000000000},
        "two kinds": {"int": 1, "text": "x"},
        "unknown kind": {"bool": true},
        "bare": 5,
        "bad float word": {"float": "lots"}
    }})");
    EXPECT_EQ(Preferences::GetInt("good int"), -5);
    EXPECT_EQ(Preferences::GetFloat("good float"), 2.0f);
    EXPECT_EQ(Preferences::GetString("good text"), "yes");
    for (const char* key : {"fraction as int", "too big for int", "two kinds", "unknown kind", "bare", "bad float word"}) {
        EXPECT_FALSE(Preferences::HasKey(key)) << key;
    }
    // The six bad entries share one summary warning that carries their number, so a badly damaged
    // file does not flood the log.
    EXPECT_EQ(Count(LogLevel::Warning), 1);
    EXPECT_NE(LastText().find("6 damaged entries"), std::string::npos) << LastText();
}

TEST_F(PreferencesTest, SaveIfChangedWritesOnlyAfterAChange) {
    // Having nothing to save counts as success, so true does not mean that a file was written.
    EXPECT_TRUE(Preferences::SaveIfChanged());
    EXPECT_FALSE(Files::Exists(std::string(Preferences::FileName)));

    Preferences::SetInt("SlowMo", 0);
    EXPECT_TRUE(Preferences::SaveIfChanged());
    ASSERT_TRUE(Files::Exists(std::string(Preferences::FileName)));

    // The file is deleted as a probe: if the next call wrote anything, it would reappear.
    Files::Delete(std::string(Preferences::FileName));
    EXPECT_TRUE(Preferences::SaveIfChanged());  // nothing changed since the save
    EXPECT_FALSE(Files::Exists(std::string(Preferences::FileName)));
}

TEST_F(PreferencesTest, FailedSaveIsLoggedAndKeepsOldFile) {
    Preferences::SetInt("GroundColor", 1);
    ASSERT_TRUE(Preferences::Save());
    std::string before = ReadStoreFile();

    Preferences::SetInt("GroundColor", 2);
    // Only the Write stage fails, so the save breaks off before the old file is replaced.
    Files::SetWriteFaultHook([](WriteStage stage, std::size_t) { return stage == WriteStage::Write; });
    ClearLog();
    // Save turns the file error into a false result and one log entry at Exception level, so
    // callers need no try block.
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(Count(LogLevel::Exception), 1);
    EXPECT_EQ(ReadStoreFile(), before);

    // Still changed, so the save at quit tries again.
    Files::SetWriteFaultHook({});
    // A failed save must leave the store marked as changed; otherwise this call would skip writing
    // and the reload would give 1 instead of 2.
    EXPECT_TRUE(Preferences::SaveIfChanged());
    Preferences::Reset();
    EXPECT_EQ(Preferences::GetInt("GroundColor"), 2);
}

}  // namespace
}  // namespace engine
