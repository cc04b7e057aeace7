// The download cache: cached levels handed over at once, missing ones asked for in
// one request, answers saved and trimmed to the newest 100, ids that never collide.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/storage/custom_levels_cache.h"
#include "editor/storage/custom_levels_manager.h"
#include "engine/base/files.h"
#include "foundation/custom_level/custom_level.h"
#include "foundation/custom_level/custom_level_check.h"
#include "foundation/custom_level/level_item_palette.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using enginetest::LogCapture;

// Gives each test its own data folder and a request sender that writes down the ids instead of
// sending them, so a test sees both what was handed over and what would have been asked for.
class LevelCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Files::SetDataFolder(_folder.Path());
        // The cache is reached through static calls, so its state outlives a test and has to be
        // cleared at both ends.
        CustomLevelsCache::Reset();
        CustomLevelsCache::SetRequestSender([this](const std::vector<std::int32_t>& ids) { _requests.push_back(ids); });
    }
    void TearDown() override {
        CustomLevelsCache::Reset();
        // The sender holds a pointer to this fixture, which is destroyed after the test, so it
        // must not stay installed.
        CustomLevelsCache::SetRequestSender({});
        // One test installs a palette of its own; left in place, it would filter the levels of
        // later tests.
        LevelItemPalette::Install({});
        engine::Files::SetDataFolder({});
    }

    // One "Block" is enough for a level, and it is the one name that the palette of the
    // unknown-items test accepts.
    static std::shared_ptr<CustomLevel> Level(const std::string& name) {
        auto level = std::make_shared<CustomLevel>(name);
        level->LevelItemsInfo->push_back(
            std::make_shared<LevelItemInfo>("Block", glm::vec3(0), glm::vec3(0), glm::vec3(1), 0, true));
        return level;
    }

    fs::path Cache() const { return _folder.Path() / "CustomLevels" / "Cache"; }

    /// Records every callback as "id:name".
    CustomLevelsCache::OnGet Recorder() {
        // A level without a name is recorded with nothing after the colon.
        return [this](std::int32_t id, const std::shared_ptr<CustomLevel>& level) {
            _got.push_back(std::to_string(id) + ":" + level->Name.value_or(""));
        };
    }

    enginetest::TempFolder _folder;
    std::vector<std::vector<std::int32_t>> _requests;
    std::vector<std::string> _got;
};

TEST_F(LevelCacheTest, CachedLevelsComeAtOnceAndMissingOnesInOneRequest) {
    CustomLevelsCache::Add({{3, Level("three")}, {1, Level("one")}});
    CustomLevelsCache::Get({3, 9, 1, 4}, Recorder());
    // Handed over in the order asked for, 3 before 1, although the map given to Add is sorted by
    // id.
    EXPECT_EQ(_got, (std::vector<std::string>{"3:three", "1:one"}));
    ASSERT_EQ(_requests.size(), 1u);
    // The missing ids keep the asked order too, 9 before 4, and the cached ones are left out.
    EXPECT_EQ(_requests[0], (std::vector<std::int32_t>{9, 4}));

    _got.clear();
    CustomLevelsCache::Get({1, 3}, Recorder());
    EXPECT_EQ(_got, (std::vector<std::string>{"1:one", "3:three"}));
    EXPECT_EQ(_requests.size(), 1u) << "nothing missing, nothing sent";
    CustomLevelsCache::Get({}, Recorder());
    EXPECT_EQ(_requests.size(), 1u);
}

TEST_F(LevelCacheTest, AnAnswerServesThePendingCallbackOnce) {
    // Nothing is cached yet, so the callback stays pending until an answer arrives through Add.
    CustomLevelsCache::Get({5}, Recorder());
    CustomLevelsCache::Add({{5, Level("five")}});
    EXPECT_EQ(_got, std::vector<std::string>{"5:five"});
    EXPECT_TRUE(CustomLevelsManager::CheckLevelExist("5", "Cache"));
    CustomLevelsCache::Add({{6, Level("six")}});
    EXPECT_EQ(_got.size(), 1u) << "the callback was cleared by the first answer";
    // An answer nobody waits for is still saved.
    EXPECT_TRUE(CustomLevelsManager::CheckLevelExist("6", "Cache"));
}

TEST_F(LevelCacheTest, AnAlreadyCachedLevelIsHandedOnWithoutWritingItAgain) {
    CustomLevelsCache::Add({{8, Level("first")}});
    // Level 8 comes at once, but the missing 2 keeps the callback pending, so that it is there for
    // the next Add.
    CustomLevelsCache::Get({8, 2}, Recorder());
    _got.clear();
    CustomLevelsCache::Add({{8, Level("second")}});
    EXPECT_EQ(_got, std::vector<std::string>{"8:second"});
    // The waiting callback received "second" while the file still holds "first": a cached id is
    // not written over.
    EXPECT_EQ(CustomLevelsManager::LoadLevel("8", "Cache")->Name, "first");
}

TEST_F(LevelCacheTest, AnUnreadableFileIsAskedForAgain) {
    fs::create_directories(Cache());
    _folder.Write("CustomLevels/Cache/4.lvl", "not a level");
    LogCapture log;
    // A file that cannot be decoded counts as missing: no callback, the id goes into the request,
    // and the exception is logged once.
    CustomLevelsCache::Get({4}, Recorder());
    EXPECT_TRUE(_got.empty());
    ASSERT_EQ(_requests.size(), 1u);
    EXPECT_EQ(_requests[0], std::vector<std::int32_t>{4});
    EXPECT_EQ(log.Count(engine::LogLevel::Exception, "4.lvl"), 1);
}

TEST_F(LevelCacheTest, NegativeIdsNeverMeetPositiveOnes) {
    EXPECT_NE(CustomLevelsCache::FileName(-5), CustomLevelsCache::FileName(5));
    // The manager corrects names on its own, so the cache's name must pass unchanged. A plain "-5"
    // would lose its minus and become the file of id 5.
    EXPECT_EQ(CustomLevelsManager::CorrectName(CustomLevelsCache::FileName(-5)), CustomLevelsCache::FileName(-5));
    // The lowest id has no positive partner in 32 bits, so negating it in that type would
    // overflow; the name must still show all its digits.
    EXPECT_EQ(CustomLevelsCache::FileName(INT32_MIN), "n2147483648");
    CustomLevelsCache::Add({{-5, Level("minus")}, {5, Level("plus")}});
    CustomLevelsCache::Get({-5, 5}, Recorder());
    EXPECT_EQ(_got, (std::vector<std::string>{"-5:minus", "5:plus"}));
    EXPECT_TRUE(_requests.empty());
}

TEST_F(LevelCacheTest, LevelsWithUnknownItemsLoseThemAndTooLargeOnesAreRefused) {
    LevelItemPalette::Install([](std::string_view name) { return name == "Block"; });
    auto odd = Level("odd");
    odd->LevelItemsInfo->push_back(
        std::make_shared<LevelItemInfo>("Rocket", glm::vec3(0), glm::vec3(0), glm::vec3(1), 0, true));
    auto huge = Level("huge");
    huge->LevelItemsInfo->assign(CustomLevelLimits::MaxItems + 1, (*huge->LevelItemsInfo)[0]);
    std::shared_ptr<CustomLevel> received;
    CustomLevelsCache::Get({1, 2}, [&](std::int32_t id, const std::shared_ptr<CustomLevel>& level) {
        // Kept so that the items can be counted after the Add below has run the callback.
        if (id == 1) received = level;
        _got.push_back(std::to_string(id));
    });
    LogCapture log;
    CustomLevelsCache::Add({{1, odd}, {2, huge}});
    // The level over the item limit reaches neither the callback nor the disk; the one with the
    // unknown item arrives without it.
    EXPECT_EQ(_got, std::vector<std::string>{"1"});
    ASSERT_TRUE(received);
    EXPECT_EQ(received->LevelItemsInfo->size(), 1u);
    EXPECT_FALSE(CustomLevelsManager::CheckLevelExist("2", "Cache"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "'Rocket'"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "refused"), 1);
}

TEST_F(LevelCacheTest, TrimKeepsTheNewestHundredFiles) {
    // The batch makes one file fewer than this number and the last Add makes the final one: 99 + 1
    // stays within the limit, 100 + 1 goes over it by one.
    for (int files : {100, 101}) {
        SCOPED_TRACE(files);
        // Removes the files of the round before, which would otherwise count toward the hundred.
        fs::remove_all(_folder.Path() / "CustomLevels");
        std::map<std::int32_t, std::shared_ptr<CustomLevel>> batch;
        for (int id = 0; id < files - 1; ++id) batch[id] = Level("l");
        CustomLevelsCache::Add(batch);
        // Files made in one go share a time; spread them so that id 50 is the oldest.
        const auto now = fs::last_write_time(Cache() / "0.lvl");
        // Id 0 becomes 100 seconds old and id 99 one second, but id 50 gets 1000. The oldest is
        // thus neither first nor last by id, and trimming in id order would remove the wrong file.
        for (int id = 0; id < files - 1; ++id) {
            fs::last_write_time(Cache() / (std::to_string(id) + ".lvl"),
                                now - std::chrono::seconds(id == 50 ? 1000 : 100 - id));
        }
        // Written after the times were spread, so it is the newest file and must survive the trim
        // it sets off.
        CustomLevelsCache::Add({{1000, Level("new")}});
        const bool trimmed = files > 100;
        // Both rounds end at 100 files; what tells them apart is whether id 50 is still there.
        EXPECT_EQ(CustomLevelsManager::LoadLevelFileNames("Cache").size(), trimmed ? 100u : 100u);
        EXPECT_EQ(CustomLevelsManager::CheckLevelExist("50", "Cache"), !trimmed);
        EXPECT_TRUE(CustomLevelsManager::CheckLevelExist("1000", "Cache"));
        // The second oldest file, so its survival shows that trimming stops at the limit.
        EXPECT_TRUE(CustomLevelsManager::CheckLevelExist("0", "Cache"));
    }
}

}  // namespace
