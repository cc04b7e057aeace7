// Cloud saves through the games-services stand-in: sign-in, the decision between the
// downloaded record and the device's, and the upload after local saves.
#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "game/game_types.h"
#include "app/gpgs.h"
#include "engine/base/files.h"
#include "engine/core/assets.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/services/games_services.h"
#include "engine/ui/event_system.h"
#include "foundation/game_data/game_data_service.h"
#include "tests/app/app_fixture.h"
#include "ui/dialogs/message_box.h"
#include "ui/widgets/my_button.h"

namespace {

using apptest::Store;

// Makes a fresh record with the given coins. The play time goes in through NrbfMap, the record's
// own field mapping, by matching the stored field name.
PlayerData Record(std::int32_t playedTime, std::int32_t coins) {
    PlayerData data = PlayerData::CreateFresh();
    data.SetCoins(coins);
    // The visitor is generic because the mapping hands it fields of different types. The if
    // constexpr drops the assignment for fields that are not std::int32_t, and the name then picks
    // the one field to change. The trailing pack accepts further arguments and ignores them.
    auto setPlayedTime = [&](std::string_view name, auto& field, auto&&...) {
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::int32_t>)
            if (name == "PlayedTime") field = playedTime;
    };
    PlayerData::NrbfMap(data, setPlayedTime);
    return data;
}

// Both player.gd and cloud.gd are written from this form, so the two sides of a test differ only
// in what Record was given.
std::vector<std::uint8_t> Bytes(const PlayerData& data) { return *GameDataService::Serialize(&data); }

class CloudSaveTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        RegisterGameTypes();
        // No scene is loaded here, so the dialog is put into the world by hand. Press looks for it
        // among the root objects.
        if (auto box = engine::Assets::LoadTemplate("UI/MessageBox")) engine::Instantiate(*box);
    }
    // Writes the device record and the services settings, then starts the process.
    void Start(const PlayerData& device, nlohmann::json services, std::function<void()> afterSignIn = {}) {
        // Both files have to be on disk before App::Init, which is where the process begins to use
        // them.
        engine::Files::WriteAll("player.gd", Bytes(device));
        engine::Files::WriteText("services.json", services.dump());
        // afterSignIn takes the third place and the first two hooks stay empty.
        App::SetStartupHooks({{}, {}, std::move(afterSignIn)});
        App::Init();
        // Cleared again so that a callback holding references to one test's locals is not picked
        // up by a later Init.
        App::SetStartupHooks({});
        // Sign-in may still be running after Init. The result of the wait is not checked here; a
        // test that depends on it looks at IsGPGSLogining itself.
        StepUntil([] { return !App::IsGPGSLogining(); }, 2.0);
    }
    // Besides returning the settings this writes cloud.gd. As an argument of Start it is evaluated
    // before Start's body, so the file is there when the process begins. The announced
    // playedSeconds comes from the record itself, so the two agree.
    static nlohmann::json CloudHolding(const PlayerData& cloud) {
        engine::Files::WriteAll("cloud.gd", Bytes(cloud));
        return {{"gamesServices", {{"cloudRecord", {{"file", "cloud.gd"}, {"playedSeconds", cloud.PlayedTime()}}}}}};
    }
    // The saved game as the service keeps it.
    static std::shared_ptr<PlayerData> StoredCloud() {
        // Reads and decodes the file again at each call, so the result shows the latest upload and
        // not an earlier one.
        auto bytes = engine::Files::ReadAll("GamesServices/GPGSgame.data");
        return GameDataService::Deserialize<PlayerData>(bytes);
    }
    // Calls the click handler directly, with no window or pointer position involved. If no button
    // has the name, nothing happens and the test notices only through its later expectations.
    static void Press(const std::string& buttonName) {
        for (engine::GameObject* root : engine::World::Get().Roots())
            if (root->GetComponent<MessageBox>())
                for (MyButton* button : root->GetComponentsInChildren<MyButton>())
                    if (button->Owner().Name() == buttonName) {
                        engine::PointerEventData click;
                        button->OnPointerClick(click);
                    }
    }
};

TEST_F(CloudSaveTest, ConflictTable) {
    struct Case {
        std::int32_t cloudTime, deviceTime;
        bool asks;
    };
    // The limit is tried from both directions: 300 against 286 is 14 apart and passes silently,
    // 315 against 300 is 15 apart and asks. The coins always differ, 777 against 100, so no case
    // is one of equal records.
    const Case cases[] = {
        {300, 310, false},  // within 14 s: the device record stays, nothing asked
        {300, 286, false},
        {300, 315, true},   // 15 s apart
        {315, 300, true},
        {0, 0, true},       // a cloud record without play time always asks
    };
    for (const Case& c : cases) {
        // Each case gets its own process, and SetUp has to follow Restart to register the types
        // and create the dialog again.
        Restart();
        SetUp();
        Start(Record(c.deviceTime, 100), CloudHolding(Record(c.cloudTime, 777)));
        ASSERT_TRUE(App::HasCloudPlayerData()) << c.cloudTime << " / " << c.deviceTime;
        // The check uses up the downloaded record whether or not it asks, which is why
        // HasCloudPlayerData turns false in every case.
        App::CheckCloudSave();
        EXPECT_FALSE(App::HasCloudPlayerData()) << "decided once";
        Step(2);
        EXPECT_EQ(MessageBox::IsVisible(), c.asks) << c.cloudTime << " / " << c.deviceTime;
        EXPECT_EQ(Store::Cached()->Coins(), 100) << "nothing changes before the player answers";
    }
}

// A new player's own first upload comes back with no play time: the same record on
// both sides is no conflict to ask about.
TEST_F(CloudSaveTest, SameRecordOnBothSidesAsksNothing) {
    // Play time 0 on both sides is also the last case of ConflictTable, which asks. Here the coins
    // are equal too, and that alone makes the difference.
    const PlayerData record = Record(0, 100);
    Start(record, CloudHolding(record));
    ASSERT_TRUE(App::HasCloudPlayerData());
    App::CheckCloudSave();
    Step(2);
    EXPECT_FALSE(MessageBox::IsVisible());
}

TEST_F(CloudSaveTest, ChoosingCloudRestoresItAndDeviceUploadsTheDeviceRecord) {
    Start(Record(10, 100), CloudHolding(Record(900, 777)));
    App::CheckCloudSave();
    Step(2);
    Press("Ok");
    StepUntil([] { return !MessageBox::IsVisible(); }, 2.0);
    // The choice must reach both the record in memory and the file, or the next start would bring
    // the 100 coins back.
    EXPECT_EQ(Store::Cached()->Coins(), 777);
    EXPECT_EQ(GameDataService::LoadData<PlayerData>("player.gd")->Coins(), 777);

    // The other answer needs a new process. Start writes player.gd and cloud.gd again, because the
    // first half left 777 coins on the device.
    Restart();
    SetUp();
    Start(Record(10, 100), CloudHolding(Record(900, 777)));
    App::CheckCloudSave();
    Step(2);
    Press("Cancel");
    // Cancel starts an upload, so the wait covers the service's pending calls as well as the
    // closing dialog.
    StepUntil([] { return engine::GamesServices::PendingCount() == 0 && !MessageBox::IsVisible(); }, 2.0);
    Step(3);
    EXPECT_EQ(Store::Cached()->Coins(), 100);
    ASSERT_NE(StoredCloud(), nullptr);
    EXPECT_EQ(StoredCloud()->Coins(), 100) << "the device record replaced the cloud copy";
}

TEST_F(CloudSaveTest, AChosenCloudCopyWithHostileValuesIsRestoredWithinTheirRanges) {
    PlayerData hostile = Record(900, std::numeric_limits<std::int32_t>::min());
    hostile.SetGoalIndex(-4);
    hostile.SetGoalValue(std::numeric_limits<float>::quiet_NaN());
    Start(Record(10, 100), CloudHolding(hostile));
    App::CheckCloudSave();
    Step(2);
    Press("Ok");
    StepUntil([] { return !MessageBox::IsVisible(); }, 2.0);
    const auto restored = Store::Cached();
    EXPECT_EQ(restored->Coins(), 0);
    EXPECT_EQ(restored->GoalIndex(), 0);
    EXPECT_EQ(restored->GoalValue(), 0.0f);
    EXPECT_EQ(restored->PlayedTime(), 900);
}

// A save made while the sign-in's read is still on its way waits for the decision:
// uploading it at once would replace the copy the player is about to choose, and a
// chosen cloud copy with less play time than the device's would never go back up.
TEST_F(CloudSaveTest, SaveDuringTheSignInReadWaitsAndTheChosenRecordIsCommitted) {
    struct Case {
        const char* button;
        std::int32_t keptCoins;
    };
    for (const Case& c : {Case{"Ok", 777}, Case{"Cancel", 150}}) {
        Restart();
        SetUp();
        engine::Files::Delete("GamesServices/GPGSgame.data");
        engine::Files::Delete("GamesServices/GPGSgame.json");
        auto services = CloudHolding(Record(10, 777));
        services["gamesServices"]["delaySeconds"] = 0.3;
        engine::Files::WriteAll("player.gd", Bytes(Record(900, 100)));
        engine::Files::WriteText("services.json", services.dump());
        App::Init();
        ASSERT_TRUE(StepUntil([] { return GPGS::GameData().has_value(); }, 3.0));
        ASSERT_TRUE(App::IsGPGSLogining()) << "the read is still on its way";
        Store::Save([](PlayerData& data) { data.SetCoins(150); });  // free coins during the read
        ASSERT_TRUE(StepUntil([] { return !App::IsGPGSLogining(); }, 3.0));
        StepUntil([] { return engine::GamesServices::PendingCount() == 0; }, 3.0);
        EXPECT_EQ(StoredCloud()->Coins(), 777) << c.button << ": the cloud copy waits for the decision";

        App::CheckCloudSave();
        Step(2);
        ASSERT_TRUE(MessageBox::IsVisible());
        Press(c.button);
        StepUntil([] { return engine::GamesServices::PendingCount() == 0 && !MessageBox::IsVisible(); }, 3.0);
        StepUntil([] { return engine::GamesServices::PendingCount() == 0; }, 3.0);
        EXPECT_EQ(Store::Cached()->Coins(), c.keptCoins) << c.button;
        ASSERT_NE(StoredCloud(), nullptr);
        EXPECT_EQ(StoredCloud()->Coins(), c.keptCoins) << c.button << ": the cloud holds the chosen record";
    }
}

// Hiding the question from code (whether on screen or still queued behind another
// box) answers nothing: the device record stays, and the uploads held for the
// decision go out under the usual rule, as do the saves after it.
TEST_F(CloudSaveTest, HidingTheQuestionKeepsTheDeviceRecordAndReleasesHeldUploads) {
    struct Case {
        bool queued;           // behind another box when hidden
        bool menuCheckFirst;   // a menu frame comes before the next local save
    };
    for (const Case& c : {Case{false, true}, Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(::testing::Message() << "queued " << c.queued << ", menu check first " << c.menuCheckFirst);
        Restart();
        SetUp();
        engine::Files::Delete("GamesServices/GPGSgame.data");
        engine::Files::Delete("GamesServices/GPGSgame.json");
        auto services = CloudHolding(Record(10, 777));
        services["gamesServices"]["delaySeconds"] = 0.3;
        engine::Files::WriteAll("player.gd", Bytes(Record(900, 100)));
        engine::Files::WriteText("services.json", services.dump());
        App::Init();
        ASSERT_TRUE(StepUntil([] { return GPGS::GameData().has_value(); }, 3.0));
        Store::Save([](PlayerData& data) { data.SetCoins(150); });  // held for the decision
        ASSERT_TRUE(StepUntil([] { return !App::IsGPGSLogining(); }, 3.0));

        if (c.queued) MessageBox::Show("", "Something else first", false, nullptr);
        App::CheckCloudSave();
        Step(2);
        ASSERT_TRUE(MessageBox::IsVisible());
        MessageBox::Hide();
        ASSERT_TRUE(StepUntil([] { return !MessageBox::IsVisible(); }, 3.0));
        if (c.menuCheckFirst) {
            App::CheckCloudSave();
            StepUntil([] { return engine::GamesServices::PendingCount() == 0; }, 3.0);
            Step(2);
            EXPECT_EQ(Store::Cached()->Coins(), 150);
            ASSERT_NE(StoredCloud(), nullptr);
            EXPECT_EQ(StoredCloud()->Coins(), 150) << "the held save went up";
        }

        Store::Save([](PlayerData& data) { data.SetCoins(160); });
        StepUntil([] { return engine::GamesServices::PendingCount() == 0; }, 3.0);
        Step(2);
        ASSERT_NE(StoredCloud(), nullptr);
        EXPECT_EQ(StoredCloud()->Coins(), 160) << "later saves upload under the usual rule";
    }
}

// A cloud copy that does not decode never replaces the device record; the device
// record becomes the cloud copy instead.
TEST_F(CloudSaveTest, UndecodableCloudRecordKeepsTheDeviceRecord) {
    engine::Files::WriteText("cloud.gd", "not a record");
    // The settings are written out because CloudHolding would store a valid record. The announced
    // 500 s exceed the device's 40 s, so play time alone would not favour the device.
    Start(Record(40, 123), {{"gamesServices", {{"cloudRecord", {{"file", "cloud.gd"}, {"playedSeconds", 500}}}}}});
    EXPECT_FALSE(App::HasCloudPlayerData());
    // CheckCloudSave is not called: the upload follows from the sign-in by itself.
    StepUntil([] { return engine::GamesServices::PendingCount() == 0; }, 2.0);
    Step(2);
    EXPECT_EQ(Store::Cached()->Coins(), 123);
    ASSERT_NE(StoredCloud(), nullptr);
    EXPECT_EQ(StoredCloud()->Coins(), 123);
}

TEST_F(CloudSaveTest, FirstSignInUploadsTheDeviceRecord) {
    // An empty settings object means no cloud record is configured, so the 250 coins found later
    // can only come from the device.
    Start(Record(30, 250), nlohmann::json::object());
    StepUntil([] { return engine::GamesServices::PendingCount() == 0; }, 2.0);
    Step(2);
    EXPECT_FALSE(App::HasCloudPlayerData());
    ASSERT_NE(StoredCloud(), nullptr);
    EXPECT_EQ(StoredCloud()->Coins(), 250);
}

TEST_F(CloudSaveTest, FailuresKeepTheGameOffline) {
    // Shared by both halves: the failed sign-in must leave it at 0, so exactly 1 after the second
    // start proves a single call.
    int connections = 0;
    Start(Record(30, 250), {{"gamesServices", {{"signIn", "networkError"}}}}, [&] { ++connections; });
    EXPECT_FALSE(GPGS::IsLogined());
    EXPECT_EQ(connections, 0) << "no level server without a sign-in";
    EXPECT_FALSE(App::IsGPGSLogining());

    Restart();
    SetUp();
    // Here the sign-in succeeds and only opening the saved game fails, which separates the two
    // conditions for an upload.
    Start(Record(30, 250), {{"gamesServices", {{"fail", {{"open", "timeout"}}}}}}, [&] { ++connections; });
    EXPECT_EQ(connections, 1) << "the level server follows a successful sign-in";
    EXPECT_FALSE(App::HasCloudPlayerData());
    EXPECT_FALSE(GPGS::GameData().has_value());
    Store::Save([](PlayerData& data) { data.SetCoins(1); });
    StepUntil([] { return engine::GamesServices::PendingCount() == 0; }, 1.0);
    EXPECT_FALSE(engine::Files::Exists("GamesServices/GPGSgame.data")) << "nothing opened: no upload";
}

// A local save uploads unless the saved game holds more play time than the record.
TEST_F(CloudSaveTest, LocalSavesNeverOverwriteALongerCloudGame) {
    Start(Record(10, 100), CloudHolding(Record(5000, 777)));
    App::CheckCloudSave();  // the question stays unanswered
    Store::Save([](PlayerData& data) { data.SetCoins(5); });
    StepUntil([] { return engine::GamesServices::PendingCount() == 0; }, 1.0);
    EXPECT_EQ(StoredCloud()->Coins(), 777);

    Restart();
    SetUp();
    // The files outlive Restart. The 5000 s copy of the first half would win over the 395 s one,
    // so it has to go first.
    engine::Files::Delete("GamesServices/GPGSgame.data");  // another account
    engine::Files::Delete("GamesServices/GPGSgame.json");
    // 400 s against 395 s is within the limit, so no question is asked, and the device's longer
    // play time lets the save upload its 6 coins.
    Start(Record(400, 100), CloudHolding(Record(395, 777)));
    App::CheckCloudSave();
    Store::Save([](PlayerData& data) { data.SetCoins(6); });
    StepUntil([] { return engine::GamesServices::PendingCount() == 0; }, 1.0);
    Step(2);
    EXPECT_EQ(StoredCloud()->Coins(), 6);
}

// The rule's edge: a saved game with exactly the record's play time is replaced by a
// local save; one second more and it is kept.
TEST_F(CloudSaveTest, LocalSaveUploadsAtEqualPlayTimeOnly) {
    struct Case {
        std::int32_t cloudTime;
        std::int32_t storedCoins;
    };
    for (const Case& c : {Case{400, 6}, Case{401, 777}}) {
        Restart();
        SetUp();
        engine::Files::Delete("GamesServices/GPGSgame.data");
        engine::Files::Delete("GamesServices/GPGSgame.json");
        Start(Record(400, 100), CloudHolding(Record(c.cloudTime, 777)));
        App::CheckCloudSave();
        ASSERT_FALSE(App::HasCloudPlayerData());
        Store::Save([](PlayerData& data) { data.SetCoins(6); });
        StepUntil([] { return engine::GamesServices::PendingCount() == 0; }, 1.0);
        Step(2);
        EXPECT_EQ(StoredCloud()->Coins(), c.storedCoins) << c.cloudTime;
    }
}

// The stand-in's own conflict resolution: of two copies the longer play time wins.
TEST_F(CloudSaveTest, StandInKeepsTheLongerOfTwoCopies) {
    Start(Record(10, 100), nlohmann::json::object());  // uploads a 10 s copy
    StepUntil([] { return engine::GamesServices::PendingCount() == 0; }, 1.0);
    Step(2);
    ASSERT_EQ(StoredCloud()->Coins(), 100);
    const PlayerData shorter = Record(5, 1), longer = Record(60, 2);
    // The order matters: 5 s loses to the stored 10 s and leaves 100 coins in place, then 60 s
    // beats the same 10 s copy and leaves 2.
    for (const auto& [copy, expected] : {std::pair{shorter, 100}, std::pair{longer, 2}}) {
        Restart();
        SetUp();
        Start(Record(10, 100), CloudHolding(copy));
        EXPECT_EQ(StoredCloud()->Coins(), expected);
    }
}

}  // namespace
