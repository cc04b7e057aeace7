// Saves whose file is written by the writer thread: the frame never waits for the
// disk, later saves build on the record still being written, and the file ends with
// the last of them.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "engine/base/files.h"
#include "foundation/game_data/base_game_data.h"
#include "foundation/player/player_data.h"
#include "tests/foundation/data_folder_fixture.h"
#include "tests/foundation/log_capture.h"

namespace {

using Store = BaseGameData<PlayerData>;
using Bytes = std::vector<std::uint8_t>;

// Holds every write at its sync until released, as a slow disk does.
class SlowDisk {
public:
    SlowDisk() {
        engine::Files::SetWriteFaultHook([this](engine::WriteStage stage, std::size_t) {
            if (stage != engine::WriteStage::Flush) return false;
            std::unique_lock lock(_mutex);
            ++_waiting;
            _changed.notify_all();
            _changed.wait(lock, [this] { return _open; });
            return false;
        });
    }
    ~SlowDisk() {
        Release();
        Store::FinishWrites();
        engine::Files::SetWriteFaultHook({});
    }
    void WaitForAWrite() {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [this] { return _waiting > 0; });
    }
    void Release() {
        std::lock_guard lock(_mutex);
        _open = true;
        _changed.notify_all();
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    int _waiting = 0;
    bool _open = false;
};

class SaveOffFrameTest : public foundationtest::DataFolderTest {
protected:
    std::vector<int> told;  // coins of each record the callback was given bytes of
    void Open() {
        Store::Init("player.gd", [this](const PlayerData& record, const std::optional<Bytes>& bytes) {
            told.push_back(bytes ? record.Coins() : -1);
        });
    }
    static int CoinsOnDisk() {
        return GameDataService::Deserialize<PlayerData>(engine::Files::ReadAll("player.gd"))->Coins();
    }
};

TEST_F(SaveOffFrameTest, SaveReturnsWhileTheDiskSyncsAndReadsSeeTheWriteUnderWay) {
    Open();
    {
        SlowDisk disk;
        Store::Save([](PlayerData& p) { p.SetCoins(150); });
        disk.WaitForAWrite();  // the write is stuck at its sync, and Save has returned
        EXPECT_EQ(Store::Cached()->Coins(), 150);
        EXPECT_EQ(told, std::vector<int>({150}));
        EXPECT_EQ(CoinsOnDisk(), 100);
        EXPECT_EQ(Store::Load()->Coins(), 150);  // what the file is about to hold
        EXPECT_TRUE(GameDataService::IsDataExists("player.gd"));
    }
    EXPECT_EQ(CoinsOnDisk(), 150);
}

TEST_F(SaveOffFrameTest, SavesWhileAWriteIsUnderWayKeepTheirOrderAndEveryChange) {
    Open();
    {
        SlowDisk disk;
        Store::Save([](PlayerData& p) { p.SetCoins(p.Coins() + 1); });
        disk.WaitForAWrite();
        // Each change is applied to the record the write under way will leave.
        Store::Save([](PlayerData& p) { p.SetCoins(p.Coins() + 10); });
        Store::Save([](PlayerData& p) {
            p.SetCoins(p.Coins() + 100);
            p.BuyItem("Jeep");
        });
    }
    EXPECT_EQ(CoinsOnDisk(), 211);
    EXPECT_TRUE(GameDataService::LoadData<PlayerData>("player.gd")->GetItemBuyStatus("Jeep"));
    EXPECT_EQ(told, std::vector<int>({101, 111, 211}));
}

TEST_F(SaveOffFrameTest, SavesFromInsideTheCallbackAreStillRefusedWhileAWriteIsUnderWay) {
    foundationtest::LogCapture log;
    Store::Init("player.gd", [](const PlayerData&, const std::optional<Bytes>&) {
        Store::Save([](PlayerData& p) { p.SetCoins(-1); });
    });
    {
        SlowDisk disk;
        Store::Save([](PlayerData& p) { p.SetCoins(5); });
        disk.WaitForAWrite();
        Store::Save([](PlayerData& p) { p.SetCoins(p.Coins() + 1); });  // not refused: only re-entry is
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "PlayerData is already saving!"), 2);
    EXPECT_EQ(CoinsOnDisk(), 6);
    EXPECT_FALSE(Store::IsSaving());
}

TEST_F(SaveOffFrameTest, DeletingOrMovingTheFileWaitsForTheWriteUnderWay) {
    foundationtest::LogCapture log;
    Open();
    Store::Save([](PlayerData& p) { p.SetCoins(7); });
    // A write landing after the delete would bring the file back.
    EXPECT_TRUE(GameDataService::DeleteData("player.gd"));
    Store::FinishWrites();
    EXPECT_FALSE(engine::Files::Exists("player.gd"));
}

}  // namespace
