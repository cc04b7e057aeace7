// The custom level inside a replay file passes the checks of a level from outside
// when the replay is read: the file may come from another player or be damaged.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/nrbf/serializer.h"
#include "foundation/custom_level/custom_level.h"
#include "foundation/custom_level/custom_level_check.h"
#include "foundation/custom_level/level_item_palette.h"
#include "foundation/game_data/game_library.h"
#include "replay/replay.h"
#include "tests/support/log_capture.h"

namespace {

// The tests tell items apart by name only; the other values are the same for each.
std::shared_ptr<LevelItemInfo> Item(std::string name) {
    return std::make_shared<LevelItemInfo>(std::move(name), glm::vec3(0), glm::vec3(0), glm::vec3(1), 0, false);
}

// Writing keeps the level as it is and reading applies the checks, so what comes back shows what a
// player would get from such a file.
std::shared_ptr<CustomLevel> ReadBack(const std::shared_ptr<CustomLevel>& level) {
    const Replay replay(level);
    return engine::nrbf::Read<Replay>(engine::nrbf::Write(replay, GameLibrary)).GetCustomLevel();
}

class ReplayLevelRecordTest : public ::testing::Test {
protected:
    // The palette is shared by the whole process. Here it knows "Block" alone, and TearDown
    // removes this rule so that later tests do not inherit it.
    void SetUp() override { LevelItemPalette::Install([](std::string_view name) { return name == "Block"; }); }
    void TearDown() override { LevelItemPalette::Install({}); }
    enginetest::LogCapture _log;
};

TEST_F(ReplayLevelRecordTest, UnknownItemsOfAReplaysLevelAreLeftOut) {
    auto level = std::make_shared<CustomLevel>("Mixed");
    // One known item, one unknown and one null: only the first may survive, without an error for
    // the others.
    level->LevelItemsInfo = std::vector<std::shared_ptr<LevelItemInfo>>{Item("Block"), Item("Rocket"), nullptr};
    const auto back = ReadBack(level);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->LevelItemsInfo->size(), 1u);
    EXPECT_EQ((*back->LevelItemsInfo)[0]->Name, "Block");
    EXPECT_EQ(_log.Count(engine::LogLevel::Warning, "'Rocket'"), 1);
}

TEST_F(ReplayLevelRecordTest, AReplaysLevelOverTheLimitsPlaysWithoutItems) {
    // The two Cyrillic letters take two bytes each, so the name is 4 bytes too long and must be
    // cut back to exactly the limit.
    auto level = std::make_shared<CustomLevel>(std::string(CustomLevelLimits::MaxNameBytes, 'a') + "Жж");
    level->LevelItemsInfo->assign(CustomLevelLimits::MaxItems + 1, Item("Block"));
    const auto back = ReadBack(level);
    ASSERT_TRUE(back);
    // One item over the limit empties the whole list instead of shortening it, while the level
    // itself is still returned.
    EXPECT_TRUE(back->LevelItemsInfo->empty());
    EXPECT_EQ(back->Name, std::string(CustomLevelLimits::MaxNameBytes, 'a'));
    EXPECT_EQ(_log.Count(engine::LogLevel::Warning, "refused"), 1);
}

}  // namespace
