// The player's save against files it cannot read and records it must not write:
// nothing the player had is ever replaced by a fresh record.

#include "foundation/game_data/base_game_data.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "foundation/player/player_data.h"
#include "tests/foundation/data_folder_fixture.h"
#include "tests/foundation/log_capture.h"

namespace fs = std::filesystem;

namespace {

using Store = BaseGameData<PlayerData>;

// Lists the real directory instead of asking the store, so a copy set aside under any name shows
// up.
class GameDataHostileTest : public foundationtest::DataFolderTest {
protected:
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Folder())) names.push_back(entry.path().filename().string());
        return names;
    }
};

// In both cases something other than a regular file sits at the save's path. The game has to start
// with a record in memory and leave what is there alone, neither renaming nor overwriting it.
TEST_F(GameDataHostileTest, ASaveThatCannotBeReadIsLeftUntouched) {
    struct Case {
        const char* what;
        std::function<bool(const fs::path&)> make;
    };
    for (const Case& c : std::vector<Case>{
             {"a FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
             {"a folder holding files", [](const fs::path& p) {
                  // The comma drops the result of WriteText and yields true. The file inside makes
                  // the folder non-empty.
                  return fs::create_directory(p) && (engine::Files::WriteText("player.gd/inside", "mine"), true);
              }},
         }) {
        SCOPED_TRACE(c.what);
        const fs::path file = Folder() / "player.gd";
        ASSERT_TRUE(c.make(file));
        foundationtest::LogCapture log;
        // Init on a FIFO used to wait for ever for a writer.
        auto init = std::async(std::launch::async, [] { Store::Init("player.gd", nullptr); });
        // A start that blocks is reported after five seconds; get then rethrows anything Init
        // threw on its thread.
        ASSERT_EQ(init.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        init.get();
        ASSERT_TRUE(Store::Cached());
        EXPECT_EQ(Store::Cached()->Coins(), 100);  // a fresh record, in memory only

        Store::Save([](PlayerData& p) { p.BuyItem("Jeep"); });
        // A write that went through would have left a regular file at this path.
        EXPECT_FALSE(fs::is_regular_file(file));
        for (const auto& name : FolderNames()) EXPECT_EQ(name.find("unreadable"), std::string::npos) << name;
        EXPECT_GE(log.Count(engine::LogLevel::Exception, "not replaced"), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "is kept as"), 0);

        // The store ignores a second Init, so without this the next case would go on with the
        // record of this one.
        Store::Reset();
        fs::remove_all(file);
    }
}

TEST_F(GameDataHostileTest, ARecordTooLargeForItsReaderIsNeverWritten) {
    Store::Init("player.gd", nullptr);
    Store::Save([](PlayerData& p) { p.BuyItem("Jeep"); });
    Store::FinishWrites();
    const auto before = engine::Files::ReadAll("player.gd");

    // Names totalling 15 MiB would make a file of some 21 MB, which the reader
    // refuses: the next start would reset the player to 100 coins.
    foundationtest::LogCapture log;
    // Fifteen distinct names of 1 MiB are 15,728,640 bytes, still below the limit of 16,777,216.
    // Base64 turns three bytes into four, which makes at least 20,971,520, so the encoded size is
    // the one that has to be checked.
    Store::Save([](PlayerData& p) {
        for (int i = 0; i < 15; ++i) p.BuyItem(std::string(1 << 20, static_cast<char>('a' + i)));
    });
    // The refusal is logged before Save returns, so no FinishWrites is needed ahead of these
    // checks.
    EXPECT_EQ(log.Count(engine::LogLevel::Exception, "over the limit of 16777216 bytes"), 1);
    EXPECT_EQ(engine::Files::ReadAll("player.gd"), before);

    // Reset followed by Init stands for a restart: the record comes from the file again, with the
    // Jeep as its only purchase.
    Store::Reset();
    Store::Init("player.gd", nullptr);
    ASSERT_TRUE(Store::Cached());
    EXPECT_EQ(Store::Cached()->BuyItems().size(), 1u);
    for (const auto& name : FolderNames()) EXPECT_EQ(name.find("unreadable"), std::string::npos) << name;
}

// The counterpart to the cases above: a regular file that can be read but not decoded is set
// aside, exactly once.
TEST_F(GameDataHostileTest, ADamagedSaveIsStillKeptAside) {
    engine::Files::WriteText("player.gd", "not a save at all");
    foundationtest::LogCapture log;
    Store::Init("player.gd", nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "is kept as 'player.gd.unreadable-"), 1);
    std::size_t aside = 0;
    for (const auto& name : FolderNames()) aside += name.starts_with("player.gd.unreadable-") ? 1 : 0;
    EXPECT_EQ(aside, 1u);
}

}  // namespace
