// Saved replays in the data folder: the naming rule, the pair of files and its order
// on disk, the list start-up reads, and files that are damaged or out of bounds.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <future>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/nrbf/serializer.h"
#include "foundation/game_data/game_library.h"
#include "foundation/game_data/save_worker.h"
#include "replay/replay.h"
#include "replay/replay_manager.h"
#include "tests/replay/timed_run_record.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace {

using enginetest::LogCapture;
using engine::LogLevel;
namespace fs = std::filesystem;

/// A replay of one doll part moving right and one scream.
Replay SmallReplay() {
    Replay replay(nullptr);
    float x = 0;
    // The getter reads x through a reference, so each AddKey stores the value x holds at that
    // moment.
    auto curve = std::make_shared<ReplayCurve>("Doll/spine1", ReplayComponentKind::Transform, "localPosition.x",
                                               [&x] { return x; });
    // Four keys result: times 0, 1/15, 2/15 and 3/15 with values 0, 0.5, 1 and 1.5. x grows after
    // the key is added, so the first key has value 0. Repeated calls give equal keys, which lets
    // tests compare a loaded replay with a fresh one.
    for (int i = 0; i < 4; ++i, x += 0.5f) curve->AddKey(static_cast<float>(i) / 15);
    replay.Curves().push_back(curve);
    replay.Events().push_back(std::make_shared<ReplayEvent>(0.1f, "Doll", "Scream", ReplayEventParameter{1.1f}));
    return replay;
}

/// A run record of a run on "Saws" made `minutes` after a fixed moment.
FlingoutData Record(const std::string& level, int minutes) {
    replaytest::TimedRunRecord timed;
    timed.LevelName = level;
    timed.Score = minutes;
    // The time is the current time plus the given minutes, in ticks of 100 ns, 600000000 to a
    // minute. The minutes are widened to 64 bits before the product, since 4 minutes already make
    // 2400000000 ticks, more than a 32-bit int holds.
    timed.Time = {FlingoutData::Now().Ticks + std::int64_t{minutes} * 600000000, engine::nrbf::DateTimeKind::Local};
    timed.SpawnedIds = std::vector<std::vector<std::int32_t>>{{1, 0}};
    return timed.Make();
}

// Gives each test an empty data folder of its own and a log capture, so the files and log lines a
// test counts are its own.
class ReplayFilesTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Files::SetDataFolder(folder.Path()); }
    void TearDown() override {
        SaveWorker::WaitIdle();  // no save of this test lands in the next one's folder
        // The hook and the folder are reset only after the writer is idle, because a save still
        // running would otherwise lose its fault or write to another place.
        engine::Files::SetWriteFaultHook({});
        engine::Files::SetDataFolder({});
    }
    // Asks the file system directly, not ReplayManager, so a save that is still queued reads as
    // absent. The names are UTF-8, which u8path converts whatever the platform's own narrow
    // encoding is.
    bool OnDisk(const std::string& file) const { return fs::exists(folder.Path() / fs::u8path(file)); }
    // Puts bytes in the data folder without going through SaveReplay, for damaged contents, half
    // pairs and names that the manager would not write itself.
    void WriteBytes(const std::string& file, const std::vector<std::uint8_t>& bytes) const {
        engine::Files::WriteAll(file, bytes);
    }

    enginetest::TempFolder folder;
    LogCapture log;
};

TEST(ReplayNameTest, KeepsLettersDigitsAndBlanksOfAnyScript) {
    // A tab is dropped while a space stays, and dots and slashes go, so a typed name cannot lead
    // out of the data folder. The numero sign literal is split in two because the escape \x96
    // would otherwise take the 5 after it as another hex digit.
    struct Case {
        const char* typed;
        const char* file;
    } cases[] = {
        {"My Run #1", "My Run 1"},
        {"\xD0\x97\xD0\xB0\xD0\xB5\xD0\xB7\xD0\xB4 42", "\xD0\x97\xD0\xB0\xD0\xB5\xD0\xB7\xD0\xB4 42"},  // "Заезд 42"
        {"a\tb", "ab"},
        {"?!.,;", ""},
        {"../../etc/passwd", "etcpasswd"},
        {"Run?", "Run"},
        {"\xE2\x84\x96" "5: \xD0\x96!", "5 \xD0\x96"},  // "№5: Ж!": the numero sign is a symbol
        {"\x01\xFF\xFE z", " z"},                        // control and broken bytes
    };
    for (const auto& c : cases) EXPECT_EQ(ReplayManager::CorrectName(c.typed), c.file) << c.typed;
}

// Callers may pass the typed name or the reduced one: both must lead to the same pair of files.
// The test goes through save, check, load and delete with one name of mixed scripts.
TEST_F(ReplayFilesTest, PairIsSavedUnderTheReducedNameAndComesBack) {
    const std::string typed = "My run: \xD0\x9F\xD0\xB5\xD1\x82\xD1\x8F #2!";  // "My run: Петя #2!"
    const std::string file = "My run \xD0\x9F\xD0\xB5\xD1\x82\xD1\x8F 2";
    const FlingoutData record = Record("Saws", 1234);
    ASSERT_TRUE(ReplayManager::SaveReplay(typed, SmallReplay(), &record));
    EXPECT_EQ(log.Count(LogLevel::Info, "SAVE REPLAY " + file), 1);
    // SaveReplay only queues the writes, so the disk may be looked at only after the worker has
    // finished.
    SaveWorker::WaitIdle();
    EXPECT_TRUE(OnDisk(file + ".rpl"));
    EXPECT_TRUE(OnDisk(file + ".add"));
    for (const std::string& name : {typed, file}) {
        EXPECT_TRUE(ReplayManager::CheckReplayExist(name));
        EXPECT_TRUE(ReplayManager::CheckReplayAdditionalDataExist(name));
    }

    const auto loaded = ReplayManager::LoadReplay(typed);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Info, "LOAD REPLAY " + file), 1);
    ASSERT_EQ(loaded->Curves().size(), 1u);
    // The loaded curve has no live object behind it, so its stored keys are what is compared, with
    // those of a newly built replay.
    EXPECT_EQ(loaded->Curves()[0]->Keys(), SmallReplay().Curves()[0]->Keys());
    ASSERT_EQ(loaded->Events().size(), 1u);
    EXPECT_EQ(loaded->Events()[0]->MethodName(), "Scream");
    EXPECT_EQ(ReplayManager::LoadReplayAdditionalData(file), record);
    EXPECT_EQ(log.Count(LogLevel::Info, "LOAD REPLAY ADDITIONAL DATA " + file), 1);

    ReplayManager::DeleteReplay(typed);
    EXPECT_EQ(log.Count(LogLevel::Info, "DELETE REPLAY " + file), 1);
    // No wait is needed here: the files must be gone by the time DeleteReplay returns.
    EXPECT_FALSE(OnDisk(file + ".rpl"));
    EXPECT_FALSE(OnDisk(file + ".add"));
}

TEST_F(ReplayFilesTest, QueuedSaveIsSeenBeforeItReachesTheDisk) {
    // The writer thread is held at the first write until the checks are done.
    std::promise<void> release;
    // The hook is copied to the writer thread, so it holds a shared_future by value. If an
    // assertion leaves the test early, destroying the promise also makes the state ready, and the
    // wait in TearDown can still end.
    std::shared_future<void> released = release.get_future().share();
    engine::Files::SetWriteFaultHook([released](engine::WriteStage, std::size_t) {
        released.wait();
        // False lets the write go on; true would make it fail at that stage.
        return false;
    });
    const FlingoutData record = Record("Saws", 77);
    ASSERT_TRUE(ReplayManager::SaveReplay("Queued", SmallReplay(), &record));
    // The disk has nothing yet, so the checks and loads below can only be answered from the queued
    // save.
    EXPECT_FALSE(OnDisk("Queued.rpl"));
    EXPECT_TRUE(ReplayManager::CheckReplayExist("Queued"));
    EXPECT_TRUE(ReplayManager::CheckReplayAdditionalDataExist("Queued"));
    const auto loaded = ReplayManager::LoadReplay("Queued");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Curves()[0]->Keys(), SmallReplay().Curves()[0]->Keys());
    EXPECT_EQ(ReplayManager::LoadReplayAdditionalData("Queued"), record);
    // The release must come before the listing. Listing waits for the writer, and the writer waits
    // for this promise, so the other order would block forever.
    release.set_value();
    // Listing waits for the writes, so it finds the whole pair.
    EXPECT_EQ(ReplayManager::LoadReplaysNames(), std::vector<std::string>{"Queued"});
    EXPECT_TRUE(OnDisk("Queued.rpl"));
    EXPECT_TRUE(OnDisk("Queued.add"));
    engine::Files::SetWriteFaultHook({});
}

// Absence is an ordinary answer: null for the replay, nullopt for the record, and nothing done on
// delete. Damage, by contrast, is reported by an exception.
TEST_F(ReplayFilesTest, MissingFilesAreNoneWithoutALogLine) {
    EXPECT_EQ(ReplayManager::LoadReplay("Nothing"), nullptr);
    EXPECT_EQ(ReplayManager::LoadReplayAdditionalData("Nothing"), std::nullopt);
    ReplayManager::DeleteReplay("Nothing");
    EXPECT_TRUE(log.Empty());
}

TEST_F(ReplayFilesTest, KillBetweenTheTwoWritesLeavesNoListedHalf) {
    // The replay is the second write: failing it is a kill after the record landed.
    struct Case {
        // Writes are numbered from 0 in the order the save makes them: 0 is the run record, 1 the
        // replay. The case that leaves a record behind comes last, since its Half.add would still
        // be there for the other case's check.
        int failingWrite;
        bool recordOnDisk;
    } cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        int writes = 0;
        // Each file write begins with an Open, so writes - 1 is the index of the current one. With
        // failingWrite 1 the record's Rename sees 0 and passes, then the replay's Rename sees 1
        // and fails, so that file never gets its final name.
        engine::Files::SetWriteFaultHook([&](engine::WriteStage stage, std::size_t) {
            if (stage == engine::WriteStage::Open) ++writes;
            return writes - 1 == c.failingWrite && stage == engine::WriteStage::Rename;
        });
        const FlingoutData record = Record("Saws", 1);
        // The writes run on the writer thread: the save is accepted, the fault shows
        // once they are done.
        EXPECT_TRUE(ReplayManager::SaveReplay("Half", SmallReplay(), &record));
        // The hook refers to locals of this pass, so the writer must be done with it before it is
        // removed and they go out of scope.
        SaveWorker::WaitIdle();
        engine::Files::SetWriteFaultHook({});
        // The replay is absent in both cases: when the record fails, the replay must not land
        // either.
        EXPECT_FALSE(OnDisk("Half.rpl")) << c.failingWrite;
        EXPECT_EQ(OnDisk("Half.add"), c.recordOnDisk) << c.failingWrite;
        EXPECT_TRUE(ReplayManager::LoadReplaysNames().empty()) << "a lone run record is never a replay";
    }
    // One failure is logged for each of the two cases, whichever of the files failed.
    EXPECT_EQ(log.Count(LogLevel::Exception, "replay 'Half' is not saved"), 2);
}

TEST_F(ReplayFilesTest, ListHoldsWholePairsOldestFirstAndDamagedLast) {
    const FlingoutData first = Record("Saws", 1);
    const FlingoutData second = Record("Saws", 2);
    const FlingoutData third = Record("Saws", 3);
    // The earlier run under the later name: the list goes by the records' times.
    ASSERT_TRUE(ReplayManager::SaveReplay("B", SmallReplay(), &first));
    ASSERT_TRUE(ReplayManager::SaveReplay("A", SmallReplay(), &second));
    ASSERT_TRUE(ReplayManager::SaveReplay("C", SmallReplay(), &third));
    // A null record saves the replay alone, which makes half a pair that the list must leave out.
    ASSERT_TRUE(ReplayManager::SaveReplay("Lone replay", SmallReplay(), nullptr));
    WriteBytes("Lone record.add", engine::nrbf::Write(first, GameLibrary));
    // Both files of this pair exist, so it is listed, but its record cannot be read. It has no
    // time to sort by and goes last.
    WriteBytes("Broken.rpl", engine::nrbf::Write(SmallReplay(), GameLibrary));
    WriteBytes("Broken.add", {0x00, 0x01, 0x02});
    // Copied in by hand under a name this game never writes: never turned into a path.
    WriteBytes("x.y.rpl", engine::nrbf::Write(SmallReplay(), GameLibrary));
    WriteBytes("x.y.add", engine::nrbf::Write(first, GameLibrary));

    // The three saves may still be queued here; the listing waits for them by itself.
    const std::vector<SavedReplay> list = ReplayManager::LoadReplayList();
    std::vector<std::string> names;
    for (const SavedReplay& entry : list) names.push_back(entry.Name);
    // B, A and C stand at 1, 2 and 3 minutes, so sorting by name would give A first. The lone
    // files are left out, and so is x.y, which the naming rule would reduce to xy.
    EXPECT_EQ(names, (std::vector<std::string>{"B", "A", "C", "Broken"}));
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].Data, first);
    EXPECT_TRUE(list[3].IsDamaged());
    EXPECT_NE(list[3].Damage.find("Broken.add"), std::string::npos) << list[3].Damage;
    EXPECT_EQ(log.Count(LogLevel::Warning, "replay 'Broken' is listed as damaged"), 1);

    // A damaged entry can still be deleted by its listed name, and both files go, the readable
    // replay included.
    ReplayManager::DeleteReplay(list[3].Name);
    EXPECT_FALSE(OnDisk("Broken.rpl"));
    EXPECT_FALSE(OnDisk("Broken.add"));
    EXPECT_TRUE(OnDisk("x.y.rpl")) << "a file the list ignores is left alone";
}

TEST_F(ReplayFilesTest, RenameMovesBothFilesAndRefusesATakenName) {
    const FlingoutData record = Record("Saws", 5);
    ASSERT_TRUE(ReplayManager::SaveReplay("Old", SmallReplay(), &record));
    ASSERT_TRUE(ReplayManager::SaveReplay("Taken", SmallReplay(), &record));
    // The new name is reduced before it is compared: "Taken!" becomes "Taken", which exists. The
    // next two are refused because "?" reduces to nothing and because there is no replay to
    // rename.
    EXPECT_FALSE(ReplayManager::RenameReplay("Old", "Taken!"));
    EXPECT_FALSE(ReplayManager::RenameReplay("Old", "?"));
    EXPECT_FALSE(ReplayManager::RenameReplay("Missing", "Other"));
    // The final dot is dropped, so the pair is found under "New name" afterwards.
    ASSERT_TRUE(ReplayManager::RenameReplay("Old", "New name."));
    EXPECT_FALSE(OnDisk("Old.rpl"));
    EXPECT_FALSE(OnDisk("Old.add"));
    EXPECT_EQ(ReplayManager::LoadReplayAdditionalData("New name"), record);
    // The refused attempts must have left the pair of "Taken" whole, or it would be missing from
    // this list.
    EXPECT_EQ(ReplayManager::LoadReplaysNames(), (std::vector<std::string>{"New name", "Taken"}));
}

TEST_F(ReplayFilesTest, DamagedOrUnboundedReplaysAreRefusedWithTheFileNamed) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::vector<ReplayKey> keys;
        float eventTime;
        const char* fault;
    } cases[] = {
        {"nan value", {{0, 1}, {0.1f, nan}}, 0, "key 1 has the value nan"},
        {"infinite time", {{0, 1}, {inf, 1}}, 0, "key 1 has the time inf"},
        {"event at nan", {{0, 1}}, nan, "event 0 Scream has the time nan"},
    };
    for (const auto& c : cases) {
        // Written through a stream of our own mapping, since the model never samples such keys.
        Replay replay(nullptr);
        // The getter returns the value of key number at, and the loop moves at on only after
        // AddKey, so every time is stored with its own value.
        std::size_t at = 0;
        auto curve = std::make_shared<ReplayCurve>("Doll/head", ReplayComponentKind::Transform, "localPosition.x",
                                                   [&] { return c.keys[at].Value; });
        for (; at < c.keys.size(); ++at) curve->AddKey(c.keys[at].Time);
        replay.Curves().push_back(curve);
        replay.Events().push_back(std::make_shared<ReplayEvent>(c.eventTime, "Doll", "Scream", ReplayEventParameter{}));
        // Only the .rpl is written: loading a replay does not need its run record. Each case
        // overwrites the same file.
        WriteBytes("Bad.rpl", engine::nrbf::Write(replay, GameLibrary));
        // The message has to name the file and the faulty key or event, so the error is caught and
        // its text searched, which a bare EXPECT_THROW does not allow.
        try {
            ReplayManager::LoadReplay("Bad");
            ADD_FAILURE() << c.what << " was read";
        } catch (const ReplayFileError& error) {
            EXPECT_NE(std::string(error.what()).find("'Bad.rpl'"), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.fault), std::string::npos) << error.what();
        }
    }
    WriteBytes("Bad.rpl", {0x00, 0x01, 0x00});
    EXPECT_THROW(ReplayManager::LoadReplay("Bad"), ReplayFileError);
    // Too large to be a replay of ours: refused before it is read.
    fs::resize_file(folder.Path() / "Bad.rpl", ReplayManager::MaxReplayBytes + 1);
    try {
        ReplayManager::LoadReplay("Bad");
        ADD_FAILURE() << "an oversized file was read";
    } catch (const ReplayFileError& error) {
        EXPECT_NE(std::string(error.what()).find("'Bad.rpl'"), std::string::npos) << error.what();
    }
}

TEST_F(ReplayFilesTest, KeysAndEventsOutOfOrderAreSortedOnLoad) {
    Replay replay(nullptr);
    const std::vector<ReplayKey> keys = {{0.2f, 2}, {0, 0}, {0.1f, 1}};
    std::size_t at = 0;
    auto curve = std::make_shared<ReplayCurve>("Doll/head", ReplayComponentKind::Transform, "localPosition.x",
                                               [&] { return keys[at].Value; });
    // Keys are kept in the order they are added, so the file really holds the times 0.2, 0, 0.1.
    for (; at < keys.size(); ++at) curve->AddKey(keys[at].Time);
    replay.Curves().push_back(curve);
    replay.Events().push_back(std::make_shared<ReplayEvent>(0.5f, "Doll", "B", ReplayEventParameter{}));
    replay.Events().push_back(std::make_shared<ReplayEvent>(0.25f, "Doll", "A", ReplayEventParameter{}));
    WriteBytes("Shuffled.rpl", engine::nrbf::Write(replay, GameLibrary));

    const auto loaded = ReplayManager::LoadReplay("Shuffled");
    ASSERT_NE(loaded, nullptr);
    // Values must move together with their times; sorting the times alone would pair 0 with the
    // value 2.
    EXPECT_EQ(loaded->Curves()[0]->Keys(), (std::vector<ReplayKey>{{0, 0}, {0.1f, 1}, {0.2f, 2}}));
    // B is stored first at 0.5 and A second at 0.25, so A leads once the events are sorted by
    // time.
    EXPECT_EQ(loaded->Events()[0]->MethodName(), "A");
}

}  // namespace
