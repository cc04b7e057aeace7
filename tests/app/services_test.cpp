// The two service stand-ins on their own: settings, readiness, and completions that
// always come on a later frame.
#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "engine/services/games_services.h"
#include "engine/services/video_ads.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text_label.h"
#include "app/gpgs.h"
#include "tests/app/app_fixture.h"
#include "tests/support/log_capture.h"

namespace {

class ServicesTest : public apptest::AppTest {
protected:
    void TearDown() override {
        // The signed-in user must not carry over to the next test: some tests expect NotAuthorized
        // or a "not logined" warning at their start.
        engine::GamesServices::Reset();
        AppTest::TearDown();
    }
};

TEST_F(ServicesTest, AdvertisementsEndOnALaterFrameAsConfigured) {
    // Each placement gives only some of its fields. "video" has no ready flag yet is expected to
    // be ready, so a missing field keeps its default.
    engine::Files::WriteText("services.json", R"({"videoAds": {"video": {"result": "skipped", "seconds": 0.5},
                                                  "rewardedVideo": {"ready": false}}})");
    engine::VideoAds::LoadSettings();
    EXPECT_TRUE(engine::VideoAds::IsReady("video"));
    EXPECT_FALSE(engine::VideoAds::IsReady("rewardedVideo"));
    EXPECT_TRUE(engine::VideoAds::IsReady("unnamed")) << "placements not named get the defaults";

    std::optional<engine::AdResult> result;
    engine::VideoAds::Show("video", [&](engine::AdResult r) { result = r; });
    EXPECT_FALSE(result) << "never inside Show";
    EXPECT_TRUE(engine::VideoAds::IsShowing());
    EXPECT_FALSE(engine::VideoAds::IsReady("video")) << "one at a time";
    // Ten frames have to add up to less than the configured 0.5 seconds, so the callback must
    // still be waiting here.
    Step(10);
    EXPECT_FALSE(result) << "shown for its seconds of real time";
    StepUntil([&] { return result.has_value(); }, 1.0);
    EXPECT_EQ(result, engine::AdResult::Skipped);
    // The callback may run before the ad is taken down, so one more frame passes before the
    // showing flag is checked.
    Step(1);
    EXPECT_FALSE(engine::VideoAds::IsShowing());

    // Without the reset the optional would still hold Skipped from the first ad, and the check
    // after the next Show would fail.
    result.reset();
    // Showing a placement that is not ready is allowed. It answers Failed, and that too arrives on
    // a later frame and not inside Show.
    engine::VideoAds::Show("rewardedVideo", [&](engine::AdResult r) { result = r; });
    EXPECT_FALSE(result);
    Step(2);
    EXPECT_EQ(result, engine::AdResult::Failed);
}

TEST_F(ServicesTest, DamagedSettingsFallBackToTheDefaults) {
    // Three kinds of damage: text that is not JSON, a result name that is not known, and an array
    // where an object belongs. Each has to log exactly one error and leave the placement ready.
    for (const char* text : {"{not json", R"({"videoAds": {"video": {"result": "maybe"}}})",
                             R"({"videoAds": [1, 2]})"}) {
        engine::Files::WriteText("services.json", text);
        // Made anew in each pass, so the expected count of 1 covers this text alone.
        enginetest::LogCapture log;
        engine::VideoAds::LoadSettings();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "VideoAds: services.json"), 1) << text;
        EXPECT_TRUE(engine::VideoAds::IsReady("video")) << text;
    }
    // A well-formed file with an unknown signIn value. Initialize logs the error, and the SignIn
    // below shows that the default took its place.
    engine::Files::WriteText("services.json", R"({"gamesServices": {"signIn": "sometimes"}})");
    enginetest::LogCapture log;
    engine::GamesServices::Initialize();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "GamesServices: services.json"), 1);
    std::optional<engine::ServiceStatus> status;
    engine::GamesServices::SignIn(true, [&](engine::ServiceStatus s) { status = s; });
    StepUntil([&] { return status.has_value(); }, 1.0);
    EXPECT_EQ(status, engine::ServiceStatus::Success) << "sign-in succeeds by default";
}

TEST_F(ServicesTest, GamesServicesCompleteLaterAndRefuseWithoutAUser) {
    engine::Files::WriteText("services.json", R"({"gamesServices": {"displayName": "Ada", "delaySeconds": 0.2}})");
    engine::GamesServices::Initialize();
    std::optional<engine::ServiceStatus> opened;
    // Nobody has signed in yet. The service still answers through the callback, with
    // NotAuthorized, so a caller waiting for completion is not left hanging.
    engine::GamesServices::OpenSavedGame("GPGSgame", [&](engine::ServiceStatus s, auto) { opened = s; });
    StepUntil([&] { return opened.has_value(); }, 1.0);
    EXPECT_EQ(opened, engine::ServiceStatus::NotAuthorized);

    std::optional<engine::ServiceStatus> signedIn;
    engine::GamesServices::SignIn(true, [&](engine::ServiceStatus s) { signedIn = s; });
    // Six frames must stay below the 0.2 second delay; at 60 frames a second they would be 0.1
    // seconds.
    Step(6);
    EXPECT_FALSE(signedIn) << "the configured delay";
    StepUntil([&] { return signedIn.has_value(); }, 1.0);
    EXPECT_EQ(engine::GamesServices::DisplayName(), "Ada");

    std::optional<engine::SavedGameMetadata> game;
    engine::GamesServices::OpenSavedGame("GPGSgame", [&](engine::ServiceStatus, auto meta) { game = meta; });
    StepUntil([&] { return game.has_value(); }, 1.0);
    // The result of StepUntil is not checked here, so this assertion keeps the dereferences below
    // from reading an empty optional.
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->isOpen);
    std::optional<std::vector<std::uint8_t>> bytes;
    engine::GamesServices::ReadSavedGame(*game, [&](engine::ServiceStatus, std::vector<std::uint8_t> b) { bytes = b; });
    StepUntil([&] { return bytes.has_value(); }, 1.0);
    EXPECT_TRUE(bytes->empty()) << "a new saved game is empty";
    std::optional<engine::SavedGameMetadata> committed;
    // The commit takes the metadata that the open returned and answers with new metadata. The old
    // copy in game is not updated, so the closed state is read from committed.
    engine::GamesServices::CommitSavedGame(*game, 42, "Saved game at noon", {1, 2, 3},
                                           [&](engine::ServiceStatus, auto meta) { committed = meta; });
    StepUntil([&] { return committed.has_value(); }, 1.0);
    ASSERT_TRUE(committed);
    EXPECT_FALSE(committed->isOpen) << "a commit closes the game";
    EXPECT_EQ(committed->totalPlayedSeconds, 42);
    EXPECT_EQ(engine::Files::ReadAll("GamesServices/GPGSgame.data"), (std::vector<std::uint8_t>{1, 2, 3}));
    // The commit closed it: another commit on the same handle is refused and writes nothing.
    std::optional<engine::ServiceStatus> again;
    engine::GamesServices::CommitSavedGame(*committed, 99, "Saved game later", {9},
                                           [&](engine::ServiceStatus s, auto) { again = s; });
    StepUntil([&] { return again.has_value(); }, 1.0);
    EXPECT_EQ(again, engine::ServiceStatus::InternalError);
    EXPECT_EQ(engine::Files::ReadAll("GamesServices/GPGSgame.data"), (std::vector<std::uint8_t>{1, 2, 3}));

    std::optional<engine::ServiceStatus> refused;
    // Joined to the store's folder, this name would lead out of it. A user is signed in by now, so
    // the refusal is InternalError and not NotAuthorized.
    engine::GamesServices::OpenSavedGame("../escape", [&](engine::ServiceStatus s, auto) { refused = s; });
    StepUntil([&] { return refused.has_value(); }, 1.0);
    EXPECT_EQ(refused, engine::ServiceStatus::InternalError) << "names stay inside the store";
}

// A copy the service refuses for its size is lost to the cloud: the wrapper's warning
// says what was too large, whether or not its own log lines are on.
TEST_F(ServicesTest, ASaveTheServiceRefusesIsLoggedWithTheServicesReason) {
    // 3 x 1,048,576 = 3,145,728 bytes. The save below is one byte longer, the smallest size that
    // must be refused.
    const std::size_t limit = std::size_t{3} << 20;
    for (const bool logEnabled : {true, false}) {
        // The second pass has to log in and load again. With state left from the first pass, the
        // waits below could end at once.
        GPGS::Reset();
        GPGS::Init(logEnabled);
        GPGS::Login(true, {});
        ASSERT_TRUE(StepUntil([] { return GPGS::IsLogined(); }, 1.0));
        GPGS::LoadGameData({});
        ASSERT_TRUE(StepUntil([] { return GPGS::GameData().has_value(); }, 1.0));
        // Opened after the login and the load, so only messages from the save are counted. Waiting
        // for both also rules out a missing user or game as the cause of the refusal.
        enginetest::LogCapture log;
        std::optional<GPGS::Status> saved;
        GPGS::SaveGameData(std::vector<std::uint8_t>(limit + 1, 7), GPGS::PlayedTime(10),
                           [&](GPGS::Status status) { saved = status; });
        ASSERT_TRUE(StepUntil([&] { return saved.has_value(); }, 1.0));
        EXPECT_EQ(saved, GPGS::Status::InternalError);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "GPGS - Can't save a game. InternalError: the saved game is " +
                                                           std::to_string(limit + 1) + " bytes, over the service's limit of " +
                                                           std::to_string(limit) + " bytes"),
                  1)
            << logEnabled;
    }
}

// Achievements through the wrapper: refused without a user, progress kept in the
// stand-in's folder and never lowered, and a window that a tap closes.
TEST_F(ServicesTest, AchievementsAreKeptAndShownInAWindow) {
    enginetest::LogCapture log;
    GPGS::Init(true);
    GPGS::ReportAchievement("first_flight", 50);
    // The wrapper refuses in another way than the service: it logs a warning and drops the
    // callback, where the service would call back with NotAuthorized.
    GPGS::ShowAchievements([](GPGS::Status) { ADD_FAILURE() << "a refusal runs no callback"; });
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Can't report an achievement. Is not logined!"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Can't show an achievements. Is not logined!"), 1);
    // Lets anything queued by the refused calls finish before the login, so a late callback would
    // still be caught.
    StepUntil([] { return engine::GamesServices::PendingCount() == 0; }, 1.0);
    GPGS::Login(true, {});
    StepUntil([] { return GPGS::IsLogined(); }, 1.0);

    struct Case {
        float reported;
        double stored;
    };
    // The cases build on each other and depend on their order: 50 is stored, 30 leaves the 50 in
    // place, and 120 is capped to 100.
    for (const Case& c : {Case{50, 50}, Case{30, 50}, Case{120, 100}}) {
        GPGS::ReportAchievement("first_flight", c.reported);
        StepUntil([] { return engine::GamesServices::PendingCount() == 0; }, 1.0);
        const auto stored = engine::GamesServices::Achievements();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].second, c.stored) << c.reported;
    }
    // All three reports count as successful, including the 30 that changed nothing and the 120
    // that was capped.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Achievement first_flight reported successfuly"), 3);
    GPGS::ReportAchievement("../escape", 10);
    StepUntil([] { return engine::GamesServices::PendingCount() == 0; }, 1.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Achievement ../escape reported unsuccessfuly"), 1);

    std::optional<GPGS::Status> shown;
    // The status tells that the window has opened, not that it was closed: the window is still
    // showing after the callback has run.
    GPGS::ShowAchievements([&](GPGS::Status status) { shown = status; });
    StepUntil([&] { return shown.has_value(); }, 1.0);
    EXPECT_EQ(shown, GPGS::Status::Success);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Showing achievement. Success"), 1);
    ASSERT_TRUE(engine::GamesServices::IsShowingAchievements());
    engine::GameObject* window = engine::GameObject::Find("Achievements");
    ASSERT_NE(window, nullptr);
    bool listed = false;
    // Any label in the window may hold the row, so all are searched. The 100% comes from the
    // capped report of 120.
    for (auto* text : window->GetComponentsInChildren<engine::TextLabel>())
        listed |= text->Text.find("first_flight: 100%") != std::string::npos;
    EXPECT_TRUE(listed);
    // The tap goes straight to the click handlers, with no pointer position involved. The window
    // gets two frames to go away before the check.
    for (auto* handler : window->GetComponentsInChildren<engine::PointerClickHandler>()) {
        engine::PointerEventData tap;
        handler->OnPointerClick(tap);
    }
    Step(2);
    EXPECT_FALSE(engine::GamesServices::IsShowingAchievements()) << "a tap closes it";
}

}  // namespace
