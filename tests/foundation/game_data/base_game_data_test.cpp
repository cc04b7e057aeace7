/*
 * Exercises the static store for the player's record and the service that encodes and files it.
 * Init loads the file or creates it, after which Save copies the record, applies an action to the
 * copy, caches it, gives the encoded bytes to the callback and leaves the disk to a writer thread.
 * Because of that thread, a test that looks at the raw file or damages it must call FinishWrites
 * first. The store keeps one name, one callback and one cached record for the process, so Init has
 * to come before any save. The tests at the end call the service directly, without the store.
 */
#include "foundation/game_data/base_game_data.h"

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "engine/core/time.h"
#include "foundation/flingout/flingout_data.h"
#include "foundation/player/player_data.h"
#include "tests/foundation/data_folder_fixture.h"
#include "tests/foundation/log_capture.h"

namespace {

using foundationtest::LogCapture;
using Store = BaseGameData<PlayerData>;
using Bytes = std::vector<std::uint8_t>;

// PlayerData as an older version wrote it: without the three online collections.
struct OldPlayerData {
    std::int32_t PlayedTime = 0, Coins = 0, GoalIndex = 0;
    float GoalValue = 0;
    std::vector<std::string> Bought;
    std::map<std::string, std::int32_t> Records, Statistics;
    // The stream carries this name, and it has to be the one PlayerData is read under, or the old
    // file would count as another type and load as none.
    static constexpr std::string_view NrbfName = "PlayerData";
    // The quoted names are what the file holds; the C++ member names are free to differ, as Bought
    // does. The forwarding reference lets one map serve both a const record being written and a
    // mutable one being read.
    static void NrbfMap(auto&& self, auto& m) {
        m("PlayedTime", self.PlayedTime);
        m("Coins", self.Coins);
        m("GoalIndex", self.GoalIndex);
        m("GoalValue", self.GoalValue);
        m("_buyItems", self.Bought, engine::nrbf::AsList);
        m("_levelRecords", self.Records);
        m("_statistics", self.Statistics);
    }
};

class BaseGameDataTest : public foundationtest::DataFolderTest {
protected:
    struct Call {
        std::int32_t coins;
        std::optional<Bytes> bytes;
    };
    // One entry per callback, in order, so both the number of reports and their content can be
    // checked.
    std::vector<Call> calls;

    // Copies the coins and bytes out of the references it is given, since those need not outlive
    // the call. It also captures the fixture, so it must not be called after the test has ended.
    Store::SaveCallback Recorder() {
        return [this](const PlayerData& record, const std::optional<Bytes>& bytes) {
            calls.push_back({record.Coins(), bytes});
        };
    }
    // The file as the disk holds it, once the writes under way are done.
    static Bytes FileBytes() {
        // Without this wait the read could still find the file from before the last save.
        Store::FinishWrites();
        return engine::Files::ReadAll("player.gd");
    }
    // Needs no FinishWrites: the tests call it straight after a save and expect the saved values.
    static std::shared_ptr<PlayerData> FileRecord() { return GameDataService::LoadData<PlayerData>("player.gd"); }
};

// A first start creates the file at once, with 100 coins and the online collections present. The
// callback reports saves, not this initial write.
TEST_F(BaseGameDataTest, FirstStartWritesFreshRecordWithoutCallback) {
    ASSERT_FALSE(engine::Files::Exists("player.gd"));
    Store::Init("player.gd", Recorder());
    ASSERT_TRUE(engine::Files::Exists("player.gd"));
    auto onDisk = FileRecord();
    ASSERT_TRUE(onDisk);
    ASSERT_TRUE(Store::Cached());
    EXPECT_EQ(*Store::Cached(), *onDisk);
    EXPECT_EQ(onDisk->Coins(), 100);
    EXPECT_TRUE(onDisk->HasOnlineCollections());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Store::FileName(), "player.gd");
}

TEST_F(BaseGameDataTest, EmptyNameUsesTheTypeName) {
    Store::Init("", nullptr);
    EXPECT_EQ(Store::FileName(), "PlayerData.gd");
    EXPECT_TRUE(engine::Files::Exists("PlayerData.gd"));
}

// An old file gains the missing collections while coins and purchases stay, and the completed
// record is on disk right after Init, without waiting for a save.
TEST_F(BaseGameDataTest, OlderFileIsCompletedAndWrittenBackAtInit) {
    OldPlayerData old;
    old.Coins = 321;
    old.Bought = {"Simple"};
    // Written through the service and not the store, so the file is already there when Init runs.
    ASSERT_TRUE(GameDataService::SaveData(&old, "player.gd"));
    auto before = FileRecord();
    ASSERT_TRUE(before);
    EXPECT_FALSE(before->HasOnlineCollections());

    Store::Init("player.gd", Recorder());
    auto after = FileRecord();
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->HasOnlineCollections());
    EXPECT_EQ(after->Coins(), 321);
    EXPECT_TRUE(after->GetItemBuyStatus("Simple"));
    EXPECT_TRUE(Store::Cached()->HasOnlineCollections());
    EXPECT_TRUE(calls.empty());
}

// Before Init there is no file name to write to. Both forms of Save, Clear and Load then do
// nothing, and the action is not even run. This is not logged as an error either.
TEST_F(BaseGameDataTest, SaveBeforeInitDoesNothing) {
    LogCapture log;
    bool ran = false;
    Store::Save([&](PlayerData&) { ran = true; });
    Store::Save(PlayerData::CreateFresh());
    Store::Clear();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(Store::Load());
    EXPECT_FALSE(engine::Files::Exists("player.gd"));
    EXPECT_TRUE(log.Empty());
}

TEST_F(BaseGameDataTest, SaveAppliesActionToAFreshCopyAndReportsTheBytes) {
    Store::Init("player.gd", Recorder());
    // Holds on to the old record. Save swaps in a changed copy, so this pointer still reads 100
    // while the cache reads 150, and code holding a record never sees it change.
    auto cachedBefore = Store::Cached();
    Store::Save([](PlayerData& data) { data.SetCoins(data.Coins() + 50); });
    EXPECT_EQ(cachedBefore->Coins(), 100);  // the old copy is never changed
    EXPECT_EQ(Store::Cached()->Coins(), 150);
    EXPECT_EQ(FileRecord()->Coins(), 150);
    Store::FinishWrites();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].coins, 150);
    ASSERT_TRUE(calls[0].bytes);
    // The callback gets the encoded form, byte for byte what lands in the file, not the bare
    // object stream.
    EXPECT_EQ(*calls[0].bytes, FileBytes());
}

// Each save adds the real time passed, with or without an action. 130 steps of 1/60 s are about
// 2.17 s and are stored as 2; 60 more steps bring it to 3.
TEST_F(BaseGameDataTest, SaveWithoutActionAdvancesPlayedTime) {
    Store::Init("player.gd", nullptr);
    Step(130, 1.0 / 60.0);  // a little over two seconds of real time
    // Naming the function type picks the overload that takes an action, here an empty one that
    // must not be called.
    Store::Save(std::function<void(PlayerData&)>());
    EXPECT_EQ(FileRecord()->PlayedTime(), 2);
    Step(60, 1.0 / 60.0);
    Store::Save([](PlayerData&) {});
    EXPECT_EQ(FileRecord()->PlayedTime(), 3);
}

// A nested save would build on a record that is still being changed, so it is refused and logged
// while the outer save goes through with 7 coins.
TEST_F(BaseGameDataTest, SavesFromInsideActionOrCallbackAreRefused) {
    LogCapture log;
    Store::SaveCallback callback = [](const PlayerData&, const std::optional<Bytes>&) {
        Store::Save([](PlayerData& d) { d.SetCoins(-1); });
    };
    Store::Init("player.gd", callback);
    Store::Save([](PlayerData& data) {
        data.SetCoins(7);
        Store::Save([](PlayerData& inner) { inner.SetCoins(999); });
        Store::Save(PlayerData::CreateFresh());
    });
    EXPECT_EQ(Store::Cached()->Coins(), 7);
    EXPECT_EQ(FileRecord()->Coins(), 7);
    // Two refusals come from inside the action, one for each form of Save, and one from the
    // callback. Refused saves do not call back, so the count stops at three.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "PlayerData is already saving!"), 3);
    EXPECT_FALSE(Store::IsSaving());
}

// The saving flag must be cleared on every way out, or one exception would block all later saves.
// A throwing action discards the save and the file stays at 100; a throwing callback does not, and
// the 2 coins are written.
TEST_F(BaseGameDataTest, ThrowingActionOrCallbackDoesNotBlockLaterSaves) {
    LogCapture log;
    bool throwInCallback = true;
    Store::Init("player.gd", [&](const PlayerData&, const std::optional<Bytes>&) {
        if (throwInCallback) throw std::runtime_error("upload failed");
    });
    Store::Save([](PlayerData& data) {
        data.SetCoins(1);
        throw std::runtime_error("action failed");
    });
    EXPECT_FALSE(Store::IsSaving());
    EXPECT_EQ(FileRecord()->Coins(), 100);  // nothing written for a failed action
    Store::Save([](PlayerData& data) { data.SetCoins(2); });
    EXPECT_FALSE(Store::IsSaving());
    EXPECT_EQ(FileRecord()->Coins(), 2);
    throwInCallback = false;
    Store::Save([](PlayerData& data) { data.SetCoins(3); });
    Store::FinishWrites();
    EXPECT_EQ(FileRecord()->Coins(), 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Exception, "action failed"), 1);
    // Logged once over three saves: the first never reached the callback, the second threw in it,
    // and the third ran with the switch off.
    EXPECT_EQ(log.Count(engine::LogLevel::Exception, "upload failed"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "already saving"), 0);
}

TEST_F(BaseGameDataTest, ClearWritesAFreshRecordAndCallsBack) {
    Store::Init("player.gd", Recorder());
    Store::Save([](PlayerData& data) {
        data.SetCoins(5000);
        data.BuyItem("Jeep");
    });
    Store::FinishWrites();
    // Drops the report of the save above, so the single call counted below belongs to Clear.
    calls.clear();
    Store::Clear();
    Store::FinishWrites();
    EXPECT_EQ(Store::Cached()->Coins(), 100);
    EXPECT_FALSE(FileRecord()->GetItemBuyStatus("Jeep"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].coins, 100);
}

// The second Init is ignored as a whole: no new name, no new file and no new callback. To open
// another file, the store has to be reset first.
TEST_F(BaseGameDataTest, SecondInitKeepsTheFirstNameAndCallback) {
    Store::Init("player.gd", Recorder());
    bool secondCalled = false;
    Store::Init("other.gd", [&](const PlayerData&, const std::optional<Bytes>&) { secondCalled = true; });
    Store::Save([](PlayerData&) {});
    Store::FinishWrites();
    EXPECT_EQ(Store::FileName(), "player.gd");
    EXPECT_FALSE(engine::Files::Exists("other.gd"));
    EXPECT_FALSE(secondCalled);
    EXPECT_EQ(calls.size(), 1u);
}

// A file that cannot be decoded is moved out of the way under a new name before the fresh record
// is written, so its content can still be recovered.
TEST_F(BaseGameDataTest, UnreadableFileAtStartIsKeptAside) {
    LogCapture log;
    const std::string damaged = "this is not game data";
    engine::Files::WriteText("player.gd", damaged);
    Store::Init("player.gd", Recorder());
    EXPECT_EQ(Store::Cached()->Coins(), 100);
    auto files = engine::Files::ListFiles("");
    std::string aside;
    // Only the beginning of the new name is fixed, so the file is found by its prefix.
    for (const auto& f : files)
        if (f.rfind("player.gd.unreadable-", 0) == 0) aside = f;
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(engine::Files::ReadText(aside), damaged);
    EXPECT_GE(log.Count(engine::LogLevel::Warning, "kept as"), 1);
    // The next save writes a new file and leaves the damaged copy alone.
    Store::Save([](PlayerData& data) { data.SetCoins(1); });
    EXPECT_EQ(FileRecord()->Coins(), 1);
    EXPECT_EQ(engine::Files::ReadText(aside), damaged);
}

// When the file turns out to be unreadable during a save, the cached record is the base for the
// change. Starting from a fresh record would give 100 coins instead of 777.
TEST_F(BaseGameDataTest, FileDamagedAfterStartKeepsProgressFromCache) {
    LogCapture log;
    Store::Init("player.gd", nullptr);
    Store::Save([](PlayerData& data) { data.SetCoins(777); });
    Store::FinishWrites();  // the save is on disk when the file is damaged
    engine::Files::WriteText("player.gd", "garbage");
    Store::Save([](PlayerData& data) { data.SetGoalIndex(3); });
    auto record = FileRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Coins(), 777);
    EXPECT_EQ(record->GoalIndex(), 3);
    EXPECT_FALSE(Store::IsSaving());
}

TEST_F(BaseGameDataTest, FailedWriteStillCachesAndKeepsTheOldFileWhole) {
    LogCapture log;
    Store::Init("player.gd", Recorder());
    const Bytes before = FileBytes();
    // Returning true makes that stage of the write fail; the other stages go on as usual.
    engine::Files::SetWriteFaultHook([](engine::WriteStage stage, std::size_t) {
        return stage == engine::WriteStage::Write;
    });
    Store::Save([](PlayerData& data) { data.SetCoins(5); });
    Store::FinishWrites();  // the write fails on the writer thread
    // The hook is shared by all writes and may only go after FinishWrites, or the writer thread
    // could reach its write with the fault already removed.
    engine::Files::SetWriteFaultHook({});
    // The cache is now ahead of the disk: 5 coins in memory, the earlier record in the file. A
    // failed write does not roll the cache back.
    EXPECT_EQ(Store::Cached()->Coins(), 5);
    // The disk fails on the writer thread, after the callback had the record's bytes.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].bytes.has_value());
    EXPECT_EQ(FileBytes(), before);  // the old file is whole
    EXPECT_FALSE(Store::IsSaving());
    EXPECT_GE(log.Count(engine::LogLevel::Exception, ""), 1);
}

TEST(GameDataService, EncodingIsReversedBase64OfTheStream) {
    PlayerData data = PlayerData();
    data.SetCoins(12);
    auto bytes = GameDataService::Serialize(&data);
    ASSERT_TRUE(bytes);
    // The file is the Base64 text written backwards, so reading the bytes from the end gives the
    // text to decode.
    std::string text(bytes->rbegin(), bytes->rend());
    auto stream = Base64::Decode(text);
    ASSERT_TRUE(stream);
    EXPECT_EQ(*stream, engine::nrbf::Write(data, GameLibrary));
    EXPECT_FALSE(GameDataService::Serialize<PlayerData>(nullptr));
}

// Uses values at the edges: negative coins and ids, a non-ASCII name, an empty name and a rating
// of 255. The final comparison needs every field to survive.
TEST(GameDataService, RoundTripIsExact) {
    PlayerData data;
    data.SetCoins(-5);
    data.SetGoalIndex(17);
    data.SetGoalValue(2.75f);
    data.CheckProperties();
    data.BuyItem("Саня");
    data.BuyItem("");
    data.SetAndSaveLevelRecord("Simple Stairs", 1234);
    data.AddStatistics(StatisticsName::FlipsCount, 9);
    data.AddFavoriteOnlineLevelsIds(3);
    data.AddMyOnlineLevelsIds(-8);
    data.RateOnlineLevel(42, 255);
    auto bytes = GameDataService::Serialize(&data);
    ASSERT_TRUE(bytes);
    auto back = GameDataService::Deserialize<PlayerData>(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, data);
}

// Decoding has to undo the reversal. Doing that in the caller's own buffer would spoil it for the
// second read.
TEST(GameDataService, DeserializeWorksOnACopyOfTheBytes) {
    PlayerData data;
    data.SetCoins(9);
    const Bytes bytes = *GameDataService::Serialize(&data);
    Bytes caller = bytes;
    ASSERT_TRUE(GameDataService::Deserialize<PlayerData>(caller));
    EXPECT_EQ(caller, bytes);
    ASSERT_TRUE(GameDataService::Deserialize<PlayerData>(caller));  // a second read sees the same bytes
}

// All three give none, but only damage is logged. Empty input and a valid stream of another type
// are quiet, so a caller can probe without filling the log.
TEST(GameDataService, AbsentWrongTypeAndDamagedBytesGiveNone) {
    LogCapture log;
    EXPECT_FALSE(GameDataService::Deserialize<PlayerData>(Bytes{}));
    EXPECT_TRUE(log.Empty());

    FlingoutData run("Simple", "Saws", 0, std::nullopt, {}, 5);
    auto other = GameDataService::Serialize(&run);
    ASSERT_TRUE(other);
    EXPECT_FALSE(GameDataService::Deserialize<PlayerData>(*other));
    EXPECT_TRUE(log.Empty());

    PlayerData data = PlayerData::CreateFresh();
    const Bytes good = *GameDataService::Serialize(&data);
    int logged = 0;
    // Takes the last 1, 8, 15 and so on bytes, always fewer than the whole, so each piece is a
    // stream that breaks off early.
    for (std::size_t cut = 1; cut < good.size(); cut += 7) {
        Bytes truncated(good.end() - static_cast<std::ptrdiff_t>(cut), good.end());  // the file's tail is the stream's head
        EXPECT_FALSE(GameDataService::Deserialize<PlayerData>(truncated)) << cut;
        ++logged;
    }
    Bytes flipped = good;
    for (std::size_t i = 0; i < flipped.size(); i += 13) flipped[i] = static_cast<std::uint8_t>(flipped[i] ^ 0x5A);
    EXPECT_FALSE(GameDataService::Deserialize<PlayerData>(flipped));
    // At least one entry per truncated read. The bound is open above because a read may log more
    // than once and the flipped bytes may add their own.
    EXPECT_GE(static_cast<int>(log.Entries().size()), logged);
}

// Works without the fixture, so it sets the data folder itself. Deleting a file that is not there
// returns false.
TEST(GameDataService, DeleteData) {
    foundationtest::LogCapture log;
    enginetest::TempFolder folder;
    engine::Files::SetDataFolder(folder.Path());
    EXPECT_FALSE(GameDataService::DeleteData("none.gd"));
    PlayerData data;
    ASSERT_TRUE(GameDataService::SaveData(&data, "x.gd"));
    EXPECT_TRUE(GameDataService::IsDataExists("x.gd"));
    EXPECT_TRUE(GameDataService::DeleteData("x.gd"));
    EXPECT_FALSE(GameDataService::IsDataExists("x.gd"));
    EXPECT_EQ(GameDataService::GetSavePath("x.gd"), folder.Path() / "x.gd");
    // The data folder is a process-wide setting; left alone, it would keep pointing at this test's
    // temporary folder.
    engine::Files::SetDataFolder({});
}

}  // namespace
