// The browser's rules seen on the wire: the menu scene headless with the browser
// open, the connection to a scripted server on 127.0.0.1 that reads every request
// the browser sends and answers what the test chooses.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "app/main_menu.h"
#include "editor/storage/custom_levels_cache.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/slider.h"
#include "foundation/localization/sl.h"
#include "net/browser/level_exchange_wiring.h"
#include "net/browser/online_level_item.h"
#include "net/browser/online_levels_screen.h"
#include "net/client/net_client.h"
#include "net/handlers/level_exchange_handlers.h"
#include "net/protocol/serializer.h"
#include "tests/app/hosted_fixture.h"
#include "tests/net/client/scripted_server.h"
#include "ui/screens/screen_manager.h"

namespace {

using apptest::Store;
using Tab = OnlineLevelsScreen::Tab;

std::shared_ptr<LevelInfo> Listing(std::int32_t id, float rate = 0) {
    auto info = std::make_shared<LevelInfo>("Level " + std::to_string(id), std::string("Ana"));
    info->Id = id;
    info->Rate = rate;
    return info;
}

GetLevelInfosServer Page(const std::vector<std::int32_t>& ids, bool isNextPageEmpty) {
    GetLevelInfosServer page;
    page.IsSuccess = true;
    page.IsNextPageEmpty = isNextPageEmpty;
    page.LevelInfos.emplace();
    for (std::int32_t id : ids) page.LevelInfos->push_back(Listing(id));
    return page;
}

std::vector<std::int32_t> Range(std::int32_t from, std::size_t count) {
    std::vector<std::int32_t> ids(count);
    std::iota(ids.begin(), ids.end(), from);
    return ids;
}

class OnlineBrowserRulesTest : public apptest::HostedTest {
protected:
    void SetUp() override {
        HostedTest::SetUp();
        Data().Write("level_server.json", "{\"address\": \"127.0.0.1\", \"port\": " + std::to_string(_server.Port()) + "}");
        CustomLevelsCache::Reset();
        InstallLevelExchangeHooks();
        Store::Init("player.gd", nullptr);
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Menu"));
        ASSERT_TRUE(Until([] { return MainMenu::Instance() != nullptr; }, 3.0));
        Frames(30);
    }
    void TearDown() override {
        NetClient::Disconnect();
        SetLevelExchangeHooks({});
        CustomLevelsCache::SetRequestSender(nullptr);
        HostedTest::TearDown();
    }
    bool NetUntil(const std::function<bool()>& done, double seconds = 5.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void Connect() {
        NetClient::CreateKept();
        NetClient::Connect();
        _connection = _server.Accept();
        ASSERT_TRUE(_connection);
        ASSERT_TRUE(NetUntil([] { return NetClient::IsConnected(); }));
        Frames(2);
    }
    OnlineLevelsScreen* Browser() { return ScreenManager::Get<OnlineLevelsScreen>(); }
    void Open() {
        ScreenManager::Show(*Browser(), {});
        Until([] { return !ScreenManager::IsShowing(); }, 2.0);
        Frames(2);
    }
    // The next request the browser sent of type T, skipping others (checks, downloads).
    template <class T>
    T Next() {
        for (int tries = 0; tries < 20; ++tries) {
            const auto frames = _connection->Frames(1);
            if (frames.empty()) break;
            if (frames[0].Type() == T::TypeAttribute.Type) return Serializer::Deserialize<T>(frames[0].Body());
        }
        ADD_FAILURE() << "no request of the expected type";
        return T{};
    }
    // Nothing of type T among what the browser sends within a short while.
    template <class T>
    bool SendsNo() {
        Frames(10);
        for (const PacketInfo& frame : _connection->Frames(100, std::chrono::milliseconds(200)))
            if (frame.Type() == T::TypeAttribute.Type) return false;
        return true;
    }
    void Answer(const Packet& packet) {
        _connection->Answer(packet);
        NetUntil([] { return false; }, 0.2);
    }

    ScriptedServer _server;
    std::unique_ptr<ScriptedConnection> _connection;
};

// The own-levels tab pages over the local ids: the list's length, not the server's
// flag, decides whether another page follows.
TEST_F(OnlineBrowserRulesTest, OwnTabPagesOverTheLocalIds) {
    struct Case {
        std::size_t ownIds;
        int maxAfterFirstPage;
    };
    Connect();
    Open();
    Next<GetLevelInfosClient>();  // the newest levels
    Answer(Page({}, true));
    for (const Case c : {Case{8, 0}, Case{9, 1}, Case{17, 1}}) {
        SCOPED_TRACE(c.ownIds);
        Store::Save([&](PlayerData& data) {
            data.GetMyOnlineLevelsIds().clear();
            for (std::int32_t id : Range(100, c.ownIds)) data.AddMyOnlineLevelsIds(id);
        });
        Browser()->SelectTab(Tab::Own);
        const auto first = Next<GetLevelInfosClient>();
        EXPECT_EQ(first.Ids, std::optional(Range(100, 8)));
        Answer(Page(Range(100, 8), false));
        ASSERT_TRUE(NetUntil([&] { return Browser()->Entries().size() == 8; }));
        EXPECT_EQ(Browser()->PageField()->MaxValue(), c.maxAfterFirstPage);
        EXPECT_EQ(Browser()->PageField()->TextValueProcessor("0"), "1") << "pages show 1-based";
        if (c.maxAfterFirstPage == 1) {
            Browser()->PageField()->Next();
            const auto second = Next<GetLevelInfosClient>();
            const auto rest = Range(108, std::min<std::size_t>(8, c.ownIds - 8));
            EXPECT_EQ(second.Ids, std::optional(rest));
            Answer(Page(rest, false));
            ASSERT_TRUE(NetUntil([&] { return Browser()->Entries().size() == rest.size(); }));
        }
        Browser()->SelectTab(Tab::Newest);
        Next<GetLevelInfosClient>();
        Answer(Page({}, true));
        ASSERT_TRUE(NetUntil([&] { return !Browser()->IsWaitingForPage(); }));
    }
}

// Deleting an own level asks for the page it stood on again, or for the one before
// when it was the page's only entry.
TEST_F(OnlineBrowserRulesTest, DeletingAnOwnLevelAsksForThePageAfresh) {
    struct Case {
        int page;
        std::size_t shown;
        int pageAsked;
    };
    Store::Save([](PlayerData& data) {
        for (std::int32_t id : Range(1, 40)) data.AddMyOnlineLevelsIds(id);
    });
    Connect();
    Open();
    Next<GetLevelInfosClient>();
    Answer(Page({}, true));
    Browser()->SelectTab(Tab::Own);
    Next<GetLevelInfosClient>();
    for (const Case c : {Case{2, 1, 1}, Case{0, 3, 0}, Case{2, 3, 2}}) {
        SCOPED_TRACE(c.page);
        Answer(Page(Range(1, 8), false));  // raises the page field's maximum
        Browser()->PageField()->SetMaxValue(4);
        Browser()->PageField()->SetValue(c.page);
        const auto asked = Next<GetLevelInfosClient>();
        ASSERT_TRUE(asked.Ids.has_value());
        const std::int32_t first = 1 + 8 * c.page;
        Answer(Page(Range(first, c.shown), false));
        ASSERT_TRUE(NetUntil([&] { return Browser()->Entries().size() == c.shown; }));
        Browser()->DeleteLevel(Browser()->Entries().front());
        const auto removal = Next<RemoveLevelClient>();
        EXPECT_EQ(removal.Id, first);
        const auto again = Next<GetLevelInfosClient>();
        ASSERT_TRUE(again.Ids.has_value());
        EXPECT_EQ(again.Ids->front(), 1 + 8 * c.pageAsked) << "page " << c.pageAsked << " asked for";
        EXPECT_EQ(Browser()->PageField()->Value(), c.pageAsked);
    }
}

// The slider snaps a player's change up to the next whole rating; closing sends one
// rating with the stored one as the old; the stored rating changes when the server
// confirms, so reopening and closing untouched sends nothing.
TEST_F(OnlineBrowserRulesTest, RatingTravelsOnCloseAndIsStoredOnConfirmation) {
    Connect();
    Open();
    Next<GetLevelInfosClient>();
    Answer(Page({7, 8}, false));
    ASSERT_TRUE(NetUntil([&] { return Browser()->Entries().size() == 2; }));
    OnlineLevelItem* item = Browser()->Entries().front();
    EXPECT_FALSE(item->IsClickable()) << "its level has not arrived";
    auto level = std::make_shared<CustomLevel>("Level 7");
    item->SetCustomLevel(level);
    ASSERT_TRUE(item->IsClickable());
    OnlineLevelPanel* panel = Browser()->Panel();
    auto* slider = panel->Owner().GetComponentInChildren<engine::Slider>(true);
    ASSERT_NE(slider, nullptr);

    struct Snap {
        float dragged;
        float shown;
    };
    for (const Snap s : {Snap{2.3f, 3}, Snap{3.0f, 4}, Snap{0.1f, 1}, Snap{4.6f, 5}, Snap{5.0f, 5}}) {
        item->Click();
        slider->SetValue(s.dragged);
        EXPECT_EQ(slider->Value(), s.shown) << s.dragged;
        panel->Hide();
        Frames(40);
        const auto rating = Next<RateLevelClient>();
        EXPECT_EQ(rating.Id, 7);
        EXPECT_EQ(rating.OldRate, 0) << "nothing stored until the server confirms";
        EXPECT_EQ(rating.NewRate, static_cast<std::uint8_t>(s.shown));
    }
    item->Click();
    EXPECT_FALSE(panel->IsOpen() && panel->Item() != item);
    panel->Show(*Browser()->Entries().back());  // while open: nothing
    EXPECT_EQ(panel->Item(), item);
    RateLevelServer confirmed;
    confirmed.IsSuccess = true;
    confirmed.Id = 7;
    confirmed.Rate = 5;
    confirmed.TotalRate = 4.96f;
    slider->SetValue(4.2f);
    panel->Hide();
    Frames(40);
    Next<RateLevelClient>();
    Answer(confirmed);
    ASSERT_TRUE(NetUntil([] { return Store::Cached()->GetOnlineLevelRate(7) == 5; }));
    EXPECT_EQ(FormatLevelRate(item->Info().Rate), "5.0") << "the listed average follows";
    panel->Hide();  // while closed: nothing
    item->Click();
    panel->Hide();
    EXPECT_TRUE(SendsNo<RateLevelClient>()) << "reopened and closed untouched";
}

TEST(OnlineLevelRateText, OneDecimalWithAPointWhateverTheLanguage) {
    struct Case {
        float rate;
        const char* shown;
    };
    for (const Case c : {Case{2.96f, "3.0"}, Case{3.27f, "3.3"}, Case{0.0f, "0.0"}, Case{5.0f, "5.0"},
                         Case{-0.01f, "0.0"}, Case{std::nanf(""), "0.0"}})
        EXPECT_EQ(FormatLevelRate(c.rate), c.shown) << c.rate;
}

// The server answers in the order asked. Answers that come late, twice or not at
// all never leave the browser waiting:
// only the latest page is shown, a repeated answer changes nothing, a lost one is
// asked again after the reconnection, and while away the overlay says why.
TEST_F(OnlineBrowserRulesTest, LateRepeatedAndLostAnswersNeverWedgeTheBrowser) {
    Connect();
    Open();
    Next<GetLevelInfosClient>();
    Browser()->SelectTab(Tab::BestRated);
    const auto best = Next<GetLevelInfosClient>();
    EXPECT_EQ(best.SortType, LevelsSortType::Rate);
    Answer(Page({1, 2, 3}, true));  // the late answer to the newest levels: dropped
    Answer(Page({4}, true));        // the answer to the best rated
    ASSERT_TRUE(NetUntil([&] { return Browser()->Entries().size() == 1; }));
    EXPECT_EQ(Browser()->Entries().front()->Info().Id, 4);
    Answer(Page({5, 6}, true));  // the same answer again: nobody asked
    EXPECT_EQ(Browser()->Entries().size(), 1u);
    EXPECT_EQ(Browser()->Entries().front()->Info().Id, 4);
    EXPECT_EQ(Browser()->PageField()->MaxValue(), 0) << "the server said no page follows";

    // The answer is lost with the connection: the overlay says so, and the page is
    // asked again once the connection is back.
    Browser()->SelectTab(Tab::MostPlayed);
    Next<GetLevelInfosClient>();
    _connection->Close();
    ASSERT_TRUE(NetUntil([] { return !NetClient::IsConnected(); }));
    Frames(5);
    EXPECT_EQ(Browser()->StatusText(), Sl::GetValue("ServerUnreachable"));
    EXPECT_TRUE(Browser()->Entries().empty());
    NetUntil([] { return false; }, 3.5);  // the reconnection delay
    _connection = _server.Accept(std::chrono::seconds(5));
    ASSERT_TRUE(_connection);
    ASSERT_TRUE(NetUntil([] { return NetClient::IsConnected(); }, 6.0));
    const auto again = Next<GetLevelInfosClient>();
    EXPECT_EQ(again.SortType, LevelsSortType::PlayedTimes);
    Answer(Page({9, 10}, false));
    ASSERT_TRUE(NetUntil([&] { return Browser()->Entries().size() == 2; }));
    EXPECT_EQ(Browser()->PageField()->MaxValue(), 1);

    // A server that takes the request and never answers: the overlay says so.
    Browser()->PageField()->Next();
    Next<GetLevelInfosClient>();
    NetUntil([] { return false; }, OnlineLevelsScreen::PageAnswerTime + 1);
    EXPECT_EQ(Browser()->StatusText(), Sl::GetValue("ServerNotAnswering"));
    Browser()->SelectTab(Tab::Newest);
    Next<GetLevelInfosClient>();
    Answer(Page({11}, true));
    ASSERT_TRUE(NetUntil([&] { return Browser()->Entries().size() == 1; })) << "the next page still works";
}

// Opened while the server cannot be reached: no entries, the overlay says why, and
// the editor's lock still follows the coins.
TEST_F(OnlineBrowserRulesTest, OpenedWhileDisconnectedSaysTheServerCannotBeReached) {
    Store::Save([](PlayerData& data) { data.SetCoins(App::EDITOR_PRICE); });
    Open();
    Frames(30);
    EXPECT_TRUE(Browser()->Entries().empty());
    EXPECT_EQ(Browser()->StatusText(), Sl::GetValue("ServerUnreachable"));
    EXPECT_FALSE(Browser()->IsEditorOpen());
    MyButton* editor = nullptr;
    for (MyButton* button : Browser()->Owner().GetComponentsInChildren<MyButton>())
        if (button->Owner().Name() == "Level Editor") editor = button;
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsEnabled()) << "100000 coins pay for it";
}

}  // namespace
