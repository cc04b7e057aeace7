// The level files under "CustomLevels/": names corrected for every operation, atomic
// saves, and a list that survives one damaged file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "editor/storage/custom_levels_manager.h"
#include "engine/base/files.h"
#include "engine/nrbf/serializer.h"
#include "foundation/custom_level/custom_level.h"
#include "foundation/custom_level/custom_level_check.h"
#include "foundation/game_data/game_library.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using enginetest::LogCapture;

// Runs each test on its own temporary data folder, so that AllFiles can name exactly what the
// manager left on disk.
class LevelFilesTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Files::SetDataFolder(_folder.Path()); }
    void TearDown() override {
        // Cleared here as well, because a failed ASSERT leaves a test before its own cleanup and
        // the hook would then break the saves of later tests.
        engine::Files::SetWriteFaultHook({});
        engine::Files::SetDataFolder({});
    }

    fs::path Levels() const { return _folder.Path() / "CustomLevels"; }

    // The number of items serves as a mark that tells one saved version of a level from another. A
    // level without items is marked as not valid.
    static std::shared_ptr<CustomLevel> Level(const std::string& name, int items = 1) {
        auto level = std::make_shared<CustomLevel>(name);
        for (int i = 0; i < items; ++i) {
            level->LevelItemsInfo->push_back(std::make_shared<LevelItemInfo>(
                "Block", glm::vec3(float(i), 0, 0), glm::vec3(0), glm::vec3(1), 0, true));
        }
        level->IsValid = items > 0;
        return level;
    }

    /// Every file below the data folder, as paths relative to it.
    std::vector<std::string> AllFiles() const {
        std::vector<std::string> files;
        // Searches the whole data folder and not just the level folder, so that a file saved in
        // the wrong place or a leftover of a failed save shows up.
        for (const auto& entry : fs::recursive_directory_iterator(_folder.Path())) {
            if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), _folder.Path()).string());
        }
        // The order of a directory walk is not specified; sorting makes the list comparable.
        std::sort(files.begin(), files.end());
        return files;
    }

    enginetest::TempFolder _folder;
};

TEST(CustomLevelsManagerTest, CorrectNameKeepsLettersDigitsAndBlanks) {
    struct Case {
        const char* text;
        const char* corrected;
    };
    // Letters of any script stay, while signs, dots, slashes and control characters go. Broken
    // UTF-8 bytes are dropped one by one without taking their neighbours along: in "bad \xC3 utf8
    // \xFF" both blanks around the first bad byte remain.
    const Case cases[] = {
        {"My Level 2!", "My Level 2"},
        {"Уровень №5", "Уровень 5"},
        {"../../etc/passwd", "etcpasswd"},
        {"C:\\Windows\\x.lvl", "CWindowsxlvl"},
        {"tab\tand\nnewline", "tabandnewline"},
        {"bad \xC3 utf8 \xFF", "bad  utf8 "},
        {"!!!", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CustomLevelsManager::CorrectName(c.text), c.corrected) << c.text;
}

TEST_F(LevelFilesTest, SaveCorrectsTheNameWritesTheTopFolderAndLogs) {
    LogCapture log;
    ASSERT_TRUE(CustomLevelsManager::SaveLevel(*Level("Fun Ride!")));
    EXPECT_EQ(AllFiles(), std::vector<std::string>{"CustomLevels/Fun Ride.lvl"});
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "SAVE LEVEL Fun Ride"), 1);
    auto back = CustomLevelsManager::LoadLevel("Fun Ride");
    ASSERT_TRUE(back);
    // Correction touches the file name alone; the level inside keeps its "!".
    EXPECT_EQ(back->Name, "Fun Ride!");
    EXPECT_EQ(back->LevelItemsInfo->size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "LOAD LEVEL Fun Ride"), 1);
}

TEST_F(LevelFilesTest, EveryOperationKeepsHostileNamesInsideTheFolder) {
    const std::string hostile = "../../outside";
    const std::string subfolder = "../Cache";
    // The second argument is the subfolder, here the top folder, and the third a file name used in
    // place of the level's own.
    ASSERT_TRUE(CustomLevelsManager::SaveLevel(*Level("x"), {}, hostile));
    ASSERT_TRUE(CustomLevelsManager::SaveLevel(*Level("y"), subfolder, hostile));
    // With dots and slashes gone, "../../outside" becomes "outside" and "../Cache" becomes
    // "Cache", so neither text can climb out of the folder.
    EXPECT_EQ(AllFiles(), (std::vector<std::string>{"CustomLevels/Cache/outside.lvl", "CustomLevels/outside.lvl"}));
    // The uncorrected text must find the file again, which works only if checking, loading and
    // deleting correct names just as saving does.
    EXPECT_TRUE(CustomLevelsManager::CheckLevelExist(hostile));
    EXPECT_TRUE(CustomLevelsManager::LoadLevel(hostile));
    EXPECT_TRUE(CustomLevelsManager::LoadLevel(hostile, subfolder));
    CustomLevelsManager::DeleteLevel(hostile);
    CustomLevelsManager::DeleteLevel(hostile, subfolder);
    EXPECT_TRUE(AllFiles().empty());
}

TEST_F(LevelFilesTest, SaveOverwritesAndAFailedSaveKeepsTheOldFileWhole) {
    // The saves of 1, 2 and 5 items tell by their count which version is on disk.
    ASSERT_TRUE(CustomLevelsManager::SaveLevel(*Level("Keep", 1)));
    ASSERT_TRUE(CustomLevelsManager::SaveLevel(*Level("Keep", 2)));
    EXPECT_EQ(CustomLevelsManager::LoadLevel("Keep")->LevelItemsInfo->size(), 2u);

    // Returning true makes that stage fail, so the save breaks off while its data is being
    // written.
    engine::Files::SetWriteFaultHook([](engine::WriteStage stage, std::size_t) {
        return stage == engine::WriteStage::Write;
    });
    LogCapture log;
    EXPECT_FALSE(CustomLevelsManager::SaveLevel(*Level("Keep", 5)));
    engine::Files::SetWriteFaultHook({});
    EXPECT_EQ(log.Count(engine::LogLevel::Exception, ""), 1);
    // Still the two items of the last good save, not the five of the failed one.
    EXPECT_EQ(CustomLevelsManager::LoadLevel("Keep")->LevelItemsInfo->size(), 2u);
    // The failed save must not leave a partial file beside the old one.
    EXPECT_EQ(AllFiles(), std::vector<std::string>{"CustomLevels/Keep.lvl"});
}

TEST_F(LevelFilesTest, OneDamagedFileIsSkippedAndTheOthersLoad) {
    ASSERT_TRUE(CustomLevelsManager::SaveLevel(*Level("A")));
    ASSERT_TRUE(CustomLevelsManager::SaveLevel(*Level("C")));
    // Lies in a subfolder, so LoadLevels for the top folder must neither return it nor log it.
    ASSERT_TRUE(CustomLevelsManager::SaveLevel(*Level("Cached"), "Cache", "7"));
    const std::vector<std::uint8_t> whole = CustomLevelsManager::Encode(*Level("B"));
    // The first 40 bytes of a good stream: a file cut off in the middle.
    std::ofstream(Levels() / "B.lvl", std::ios::binary).write(reinterpret_cast<const char*>(whole.data()), 40);
    // A complete, well-formed stream whose root is a vector. It can be read as a stream and must
    // still be refused as a level.
    const std::vector<std::uint8_t> vector = engine::nrbf::Write(CustomVector3(1, 2, 3), GameLibrary);
    std::ofstream(Levels() / "D.lvl", std::ios::binary)
        .write(reinterpret_cast<const char*>(vector.data()), std::streamsize(vector.size()));

    LogCapture log;
    const auto levels = CustomLevelsManager::LoadLevels();
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0]->Name, "A");
    EXPECT_EQ(levels[1]->Name, "C");
    // The line appears for A, B, C and D although two of them fail, so it counts attempts and not
    // successes.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "LOAD LEVEL "), 4) << "one line per file, the cache aside";
    EXPECT_EQ(log.Count(engine::LogLevel::Exception, "B.lvl"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Exception, "D.lvl"), 1) << "a stream of another record";
    // Both kinds of damage end the same way, with one message for each file passed over.
    EXPECT_EQ(log.Count(engine::LogLevel::Exception, "skipped"), 2);
}

TEST_F(LevelFilesTest, NameThatCorrectsToNothingIsTheFileDotLvl) {
    ASSERT_TRUE(CustomLevelsManager::SaveLevel(*Level("?!")));
    // Nothing of "?!" survives the correction, so the file name is the extension alone.
    EXPECT_EQ(AllFiles(), std::vector<std::string>{"CustomLevels/.lvl"});
    // std::filesystem takes ".lvl" as a name without an extension, so a listing that relied on
    // extension() would pass this file over.
    EXPECT_EQ(CustomLevelsManager::LoadLevelFileNames().size(), 1u);
    EXPECT_EQ(CustomLevelsManager::LoadLevels().size(), 1u);
}

TEST_F(LevelFilesTest, FileOverTheLimitIsRefusedUnread) {
    fs::create_directories(Levels());
    // The lambda creates the empty file, since resize_file needs an existing one. Its unnamed
    // stream is closed at the end of that statement, before the file is grown to one byte over the
    // limit.
    fs::resize_file([&] {
        std::ofstream(Levels() / "Huge.lvl");
        return Levels() / "Huge.lvl";
    }(), CustomLevelLimits::MaxFileBytes + 1);
    LogCapture log;
    EXPECT_FALSE(CustomLevelsManager::LoadLevel("Huge"));
    EXPECT_EQ(log.Count(engine::LogLevel::Exception, ""), 1);
}

TEST_F(LevelFilesTest, DeleteOfAMissingLevelDoesNothing) {
    LogCapture log;
    CustomLevelsManager::DeleteLevel("Nothing");
    // The message reports a real deletion, so a missing file must not produce it.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "DELETE LEVEL"), 0);
    ASSERT_TRUE(CustomLevelsManager::SaveLevel(*Level("Gone")));
    CustomLevelsManager::DeleteLevel("Gone");
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "DELETE LEVEL Gone"), 1);
    EXPECT_FALSE(CustomLevelsManager::CheckLevelExist("Gone"));
}

}  // namespace
