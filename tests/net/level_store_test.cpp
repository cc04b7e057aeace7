// The level server's request logic over each storage, without sockets: what
// it accepts, what it refuses, and what a level costs it to hold.

#include "tools/level_server/level_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "net/protocol/serializer.h"
#include "tests/net/sample_levels.h"
#include "tests/support/temp_folder.h"
#include "tools/level_server/memory_level_storage.h"
#include "tools/level_server/sqlite_level_storage.h"

namespace {

// Feeds encoded requests straight into the store and decodes its replies, once over each storage,
// so limits and rating rules are tested without connections or timing. Most checks make a request
// and then read the state back with a second one, to show that a refusal changed nothing. A
// separate SQLite fixture works on the storage itself: it closes and reopens one database file to
// compare what was kept, and tries to open a file of another kind.
enum class Backend { Memory, Sqlite };

// Each test has its own folder, which outlives the stores made in the test body and so any
// database file they hold open.
class LevelStoreTest : public ::testing::TestWithParam<Backend> {
protected:
    std::unique_ptr<LevelStorage> MakeStorage() const {
        if (GetParam() == Backend::Sqlite) {
            return std::make_unique<SqliteLevelStorage>(DatabasePath());
        }
        return std::make_unique<MemoryLevelStorage>();
    }
    std::string DatabasePath() const { return (_folder.Path() / "levels.db").string(); }

    // Sends the request through the same encoding a client would use, with no frame around it, and
    // checks the reply's packet type before decoding it. Callers that pass a problem string get
    // the store's explanation of a refusal or a trimmed request.
    template <class TResponse, class TRequest>
    static TResponse Ask(LevelStore& store, const TRequest& request, std::string* problem = nullptr) {
        std::string ignored;
        const auto reply = store.Answer(PacketInfo(TRequest::TypeAttribute.Type, Serializer::Serialize(request), 0),
                                        problem ? *problem : ignored);
        EXPECT_TRUE(reply.has_value());
        EXPECT_EQ(reply->Type, TResponse::TypeAttribute.Type);
        return Serializer::Deserialize<TResponse>(reply->Body);
    }

    static std::int32_t Publish(LevelStore& store, std::shared_ptr<CustomLevel> level, const std::string& player = "Ana") {
        const auto answer = Ask<SaveLevelServer>(store, SaveLevelClient(player, std::move(level)));
        EXPECT_TRUE(answer.IsSuccess);
        return answer.Id;
    }

private:
    enginetest::TempFolder _folder;
};

TEST_P(LevelStoreTest, RatesStayInTheSlidersRangeAndAnOldRateIsTakenOnlyWhereGiven) {
    LevelStore store(LevelStoreLimits{}, MakeStorage());
    const std::int32_t id = Publish(store, MakeSampleLevel("Hill"));
    struct Step {
        std::uint8_t oldRate;
        std::uint8_t newRate;
        bool isSuccess;
        float average;
        std::int32_t times;
    };
    // Each row builds on the ratings left by the ones before. After {0, 2} the level holds 4 and
    // 2, average 3; {2, 5} swaps the 2 for a 5, giving 4.5 with the count still 2; {4, 0} takes
    // the 4 away and leaves 5. Taking away a rating nobody holds succeeds and changes nothing.
    const Step steps[] = {
        {0, 4, true, 4.0f, 1},     // a first rating
        {0, 255, false, 4.0f, 1},  // above the slider: refused, nothing changes
        {255, 0, false, 4.0f, 1},  // an old rate nobody could give: refused
        {0, 6, false, 4.0f, 1},
        {3, 0, true, 4.0f, 1},     // nobody gave 3: the 4 stays
        {3, 0, true, 4.0f, 1},     // repeated, still nothing taken
        {0, 2, true, 3.0f, 2},
        {2, 5, true, 4.5f, 2},     // a player changing 2 into 5
        {4, 0, true, 5.0f, 1},
        {4, 0, true, 5.0f, 1},     // the 4 is gone already
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.oldRate) + " -> " + std::to_string(step.newRate));
        std::string problem;
        const auto answer = Ask<RateLevelServer>(store, RateLevelClient(id, step.oldRate, step.newRate), &problem);
        EXPECT_EQ(answer.IsSuccess, step.isSuccess);
        // The problem text is filled exactly when the request is refused.
        EXPECT_EQ(problem.empty(), step.isSuccess) << problem;
        // Read back after every step, refused ones included, so a rejected rating that still
        // altered the average or count would show.
        const auto listing = Ask<GetLevelInfosServer>(store, GetLevelInfosClient(std::vector<std::int32_t>{id}));
        EXPECT_EQ(listing.LevelInfos->at(0)->Rate, step.average);
        EXPECT_EQ(listing.LevelInfos->at(0)->RateTimes, step.times);
        if (step.isSuccess) {
            EXPECT_EQ(answer.TotalRate, step.average);
            EXPECT_EQ(answer.Rate, step.newRate);
        }
    }
}

TEST_P(LevelStoreTest, ItemsPerLevelAreCappedAndALevelHoldsAboutItsEncodedSize) {
    LevelStore store(LevelStoreLimits{}, MakeStorage());
    // Empty items are the cheapest to send and the dearest to decode.
    const auto full = std::make_shared<CustomLevel>("Full");
    full->LevelItemsInfo->resize(1000);
    for (auto& item : *full->LevelItemsInfo) {
        // resize() leaves null pointers, so each slot gets a real, default item.
        item = std::make_shared<LevelItemInfo>();
    }
    const std::size_t encoded = Serializer::Serialize(*full).size();
    Publish(store, full);
    // Bounds the cost of a level by its encoded size plus 1 KiB; holding a thousand decoded item
    // objects instead would be expected to exceed that.
    EXPECT_LT(store.StoredBytes(), encoded + 1024);

    auto over = std::make_shared<CustomLevel>(*full);
    over->Name = "Over";
    over->LevelItemsInfo->push_back(std::make_shared<LevelItemInfo>());
    std::string problem;
    // One item past the cap of 1000 refuses the whole level rather than cutting it down, and the
    // level count stays at 1.
    EXPECT_FALSE(Ask<SaveLevelServer>(store, SaveLevelClient("Ana", over), &problem).IsSuccess);
    EXPECT_NE(problem.find("1001 items, over 1000"), std::string::npos) << problem;
    EXPECT_EQ(store.LevelCount(), 1u);

    // What is kept comes back whole: the bytes as received.
    const auto download = Ask<GetLevelsServer>(store, GetLevelsClient(std::vector<std::int32_t>{1, 1, 99}));
    ASSERT_TRUE(download.IsSuccess);
    ASSERT_EQ(download.Levels->size(), 1u);
    EXPECT_EQ(Serializer::Serialize(*download.Levels->at(1)), Serializer::Serialize(*full));
}

TEST_P(LevelStoreTest, ARequestLooksUpAtMostItsCapOfDistinctIds) {
    LevelStoreLimits limits;
    limits.MaxIdsPerRequest = 100;
    LevelStore store(limits, MakeStorage());
    const std::int32_t id = Publish(store, MakeSampleLevel("Hill"));
    // 50 repeats and 5000 other ids make 5050 entries but 5001 distinct ids. The cap of 100 covers
    // the published id and 1000 to 1098, so 99 are reported as deleted.
    std::vector<std::int32_t> ids(50, id);  // repeats count once
    for (std::int32_t other = 1000; other < 6000; ++other) {
        ids.push_back(other);
    }
    std::string problem;
    const auto check = Ask<CheckLevelsServer>(store, CheckLevelsClient(ids), &problem);
    ASSERT_EQ(check.DeletedIds->size(), 99u);
    EXPECT_EQ(check.DeletedIds->front(), 1000);
    // The message gives the raw length of the list, repeats included.
    EXPECT_EQ(problem, "only the first 100 ids of 5050 are looked up");
    // The published id comes first in the list, so it falls within the cap and is the only one
    // found.
    const auto listing = Ask<GetLevelInfosServer>(store, GetLevelInfosClient(ids));
    ASSERT_EQ(listing.LevelInfos->size(), 1u);
    EXPECT_EQ(listing.LevelInfos->at(0)->Id, id);
}

INSTANTIATE_TEST_SUITE_P(EachStorage, LevelStoreTest, ::testing::Values(Backend::Memory, Backend::Sqlite),
                         [](const auto& info) { return info.param == Backend::Memory ? "Memory" : "Sqlite"; });

// Every call to DatabasePath() in a test gives the same file, which is what lets a second storage
// reopen what the first one wrote.
class SqliteLevelStorageTest : public ::testing::Test {
protected:
    std::string DatabasePath() const { return (_folder.Path() / "levels.db").string(); }

private:
    enginetest::TempFolder _folder;
};

TEST_F(SqliteLevelStorageTest, ReopenedDatabaseHasEveryLevelPlayAndRatingAndNeverReusesAnId) {
    std::int32_t removed = 0;
    std::size_t held = 0;
    {
        // The scope closes the first storage, so everything checked afterwards has to come from
        // the file.
        SqliteLevelStorage storage(DatabasePath());
        const std::int32_t hill = storage.Add(LevelInfo("Hill", "Ana"), {1, 2, 3});
        const std::int32_t pit = storage.Add(LevelInfo("Pit", std::nullopt), {4, 5});
        // The level removed later has the highest id, the case where numbering from the largest id
        // still present would hand it out again.
        removed = storage.Add(LevelInfo("Gone", "Ana"), {6});
        EXPECT_TRUE(storage.AddPlay(hill, DateTime(638'000'000'000'000'000, DateTimeKind::Utc)));
        EXPECT_TRUE(storage.Rate(pit, 0, 5).has_value());
        EXPECT_TRUE(storage.Rate(pit, 0, 2).has_value());
        EXPECT_FALSE(storage.Remove(removed, "Bob"));
        EXPECT_TRUE(storage.Remove(removed, "Ana"));
        // Taken after the removal, so the reopened storage must arrive at the same total without
        // counting the removed level.
        held = storage.HeldBytes();
    }
    SqliteLevelStorage storage(DatabasePath());
    EXPECT_EQ(storage.LevelCount(), 2u);
    EXPECT_EQ(storage.HeldBytes(), held);
    const auto hill = storage.Find(1);
    ASSERT_TRUE(hill.has_value());
    EXPECT_EQ(hill->Info.LevelName, "Hill");
    EXPECT_EQ(hill->Info.PlayedTimes, 1);
    EXPECT_EQ(hill->Info.LastPlayedTime, DateTime(638'000'000'000'000'000, DateTimeKind::Utc));
    const auto pit = storage.Find(2);
    ASSERT_TRUE(pit.has_value());
    // A level without a player name comes back with none, not with an empty one.
    EXPECT_EQ(pit->Info.PlayerName, std::nullopt);
    // Ratings of 5 and 2 average 3.5; the count for each rate is kept as well, so later changes
    // can be worked out exactly.
    EXPECT_EQ(pit->Info.Rate, 3.5f);
    EXPECT_EQ(pit->Ratings.Counts[5], 1);
    EXPECT_EQ(*storage.LevelBytes(2), (std::vector<std::uint8_t>{4, 5}));
    EXPECT_FALSE(storage.Find(removed).has_value());
    EXPECT_GT(storage.Add(LevelInfo("Next", "Ana"), {}), removed);
    const auto page = storage.Page(LevelsSortType::Rate, 0, 8);
    // Hill, Pit and the newly added Next; Pit comes first as the only rated level.
    ASSERT_EQ(page.size(), 3u);
    EXPECT_EQ(page[0].LevelName, "Pit");
}

TEST_F(SqliteLevelStorageTest, AFileThatIsNoDatabaseIsAClearError) {
    // The temporary stream closes at the end of this statement, so all 4096 bytes are on disk
    // before the storage opens the file.
    std::ofstream(DatabasePath(), std::ios::binary) << std::string(4096, 'x');
    try {
        SqliteLevelStorage storage(DatabasePath());
        FAIL() << "opened a file that is no database";
    } catch (const StorageError& error) {
        // The error has to name the file, so that whoever starts the server can tell which path
        // was wrong.
        EXPECT_NE(std::string(error.what()).find(DatabasePath()), std::string::npos) << error.what();
    }
}

}  // namespace
