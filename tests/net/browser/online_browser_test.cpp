// The online level browser as a player meets it: the menu scene headless, taps
// injected at the widgets' places, against the level_server program on the loopback
// interface with a database file of its own, killed with SIGKILL and started again.
// FLING_MENU_SCREENSHOTS=folder (with FLING_MENU_SIZE, FLING_MENU_LANGUAGE) writes
// pictures of every tab, the level panel and the purchase dialog.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "app/loading.h"
#include "app/main_menu.h"
#include "app/main_screen.h"
#include "editor/list/custom_levels_screen.h"
#include "editor/storage/custom_levels_cache.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "foundation/localization/sl.h"
#include "gameplay/run/run_request.h"
#include "net/browser/level_exchange_wiring.h"
#include "net/browser/online_level_item.h"
#include "net/browser/online_level_panel.h"
#include "net/browser/online_levels_screen.h"
#include "net/client/net_client.h"
#include "net/handlers/level_exchange_handlers.h"
#include "tests/app/hosted_fixture.h"
#include "tests/net/loopback_client.h"
#include "tests/net/sample_levels.h"
#include "tests/net/server_process.h"
#include "ui/dialogs/message_box.h"
#include "ui/screens/screen_manager.h"

namespace {

using apptest::Store;
using Tab = OnlineLevelsScreen::Tab;

// A level of `name` whose thumbnail is a real 240x180 picture in `hue`'s colours.
std::shared_ptr<CustomLevel> PicturedLevel(const std::string& name, int hue) {
    auto level = MakeSampleLevel(name);
    engine::Image picture(240, 180, engine::Color32{200, 220, 240, 255});
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 240; ++x) {
            const bool ground = y > 120 - (x * (hue % 5 + 1)) / 12;
            const bool sun = (x - 60 * (hue % 3 + 1)) * (x - 60 * (hue % 3 + 1)) + (y - 40) * (y - 40) < 300;
            if (ground)
                picture.SetPixel(x, y, engine::Color32{static_cast<std::uint8_t>(60 + 40 * (hue % 4)),
                                                       static_cast<std::uint8_t>(120 + 20 * (hue % 3)), 70, 255});
            else if (sun) picture.SetPixel(x, y, engine::Color32{255, 200, 60, 255});
        }
    level->Image = picture.EncodePng();
    return level;
}

class OnlineBrowserTest : public apptest::HostedTest {
protected:
    void SetUp() override {
        HostedTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(nettest::ServerProgram())) << nettest::ServerProgram();
        _database = (Data().Path() / "levels.db").string();
        _server = std::make_unique<nettest::ServerProcess>(_database);
        Data().Write("level_server.json",
                     "{\"address\": \"127.0.0.1\", \"port\": " + std::to_string(_server->Port()) + "}");
        CustomLevelsCache::Reset();
        InstallLevelExchangeHooks();
    }
    void TearDown() override {
        NetClient::Disconnect();
        SetLevelExchangeHooks({});
        CustomLevelsCache::SetRequestSender(nullptr);
        CustomLevelScrollElement::Publish = nullptr;
        _server.reset();
        HostedTest::TearDown();
    }

    // Frames with a pause each, so the network thread gets the wall time it needs.
    bool NetUntil(const std::function<bool()>& done, double seconds = 5.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    void OpenMenuConnected() {
        Store::Init("player.gd", nullptr);
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Menu"));
        ASSERT_TRUE(Until([] { return MainMenu::Instance() != nullptr; }, 3.0));
        Frames(60);
        NetClient::CreateKept();
        NetClient::Connect();
        ASSERT_TRUE(NetUntil([] { return NetClient::IsConnected(); })) << "connected to the level server";
    }
    OnlineLevelsScreen* Browser() { return ScreenManager::Get<OnlineLevelsScreen>(); }
    void OpenBrowser() {
        MainScreen* main = ScreenManager::Get<MainScreen>();
        ASSERT_NE(main, nullptr);
        Tap(ButtonNamed(main->Owner(), "Online Levels"));
        ASSERT_TRUE(Until([this] { return ScreenManager::IsCurrent<OnlineLevelsScreen>() && !ScreenManager::IsShowing(); },
                          3.0));
    }
    // The page shown, its overlay gone, once every entry's level arrived.
    bool PageArrives(std::size_t count) {
        return NetUntil([this, count] {
            const auto entries = Browser()->Entries();
            return !Browser()->IsWaitingForPage() && Browser()->StatusText().empty() && entries.size() == count &&
                   std::ranges::all_of(entries, [](OnlineLevelItem* item) { return item->IsClickable(); });
        });
    }
    void TapTab(const std::string& name) {
        for (engine::Toggle* toggle : Browser()->Owner().GetComponentsInChildren<engine::Toggle>())
            if (toggle->Owner().Name() == name) return Tap(toggle);
        FAIL() << "no tab " << name;
    }
    static MyButton* ButtonNamed(const engine::GameObject& root, const std::string& name) {
        for (MyButton* button : root.GetComponentsInChildren<MyButton>(true))
            if (button->Owner().Name() == name) return button;
        return nullptr;
    }
    MyButton* PanelButton(const std::string& name) { return ButtonNamed(Browser()->Panel()->Owner(), name); }
    OnlineLevelItem* EntryNamed(const std::string& name) {
        for (OnlineLevelItem* item : Browser()->Entries())
            if (item->Info().LevelName == name) return item;
        return nullptr;
    }
    void WaitPanel(bool open) {
        Until([this, open] { return Browser()->Panel()->IsOpen() == open; }, 2.0);
        Frames(30);
    }
    std::vector<std::string> ShownNames() {
        std::vector<std::string> names;
        for (OnlineLevelItem* item : Browser()->Entries()) names.push_back(item->Info().LevelName.value_or(""));
        return names;
    }

    std::string _database;
    std::unique_ptr<nettest::ServerProcess> _server;
};

TEST_F(OnlineBrowserTest, PublishBrowseRateFavouritePlayDeleteAndSurviveAServerKill) {
    // Nine levels of another player, published straight to the server.
    std::vector<std::int32_t> others;
    {
        LoopbackClient other(_server->Port());
        for (int i = 0; i < 9; ++i)
            others.push_back(other.Ask<SaveLevelServer>(SaveLevelClient("Mira", PicturedLevel("Hill " + std::to_string(i), i))).Id);
    }
    OpenMenuConnected();

    // Two own levels published from the custom level list's tiles.
    for (const std::string name : {"My Jump", "My Drop"}) {
        auto level = PicturedLevel(name, static_cast<int>(name.size()));
        App::CustomLevels().push_back(level);
        engine::GameObject* holder = engine::GameObject::Create("tile " + name);
        auto* tile = holder->AddComponent<CustomLevelScrollElement>();
        tile->Init(nullptr, level);
        ASSERT_TRUE(CustomLevelScrollElement::Publish);
        CustomLevelScrollElement::Publish(*tile);
    }
    ASSERT_TRUE(NetUntil([] { return Store::Cached()->GetMyOnlineLevelsIds().size() == 2; }))
        << "both publications confirmed";
    EXPECT_TRUE(NetUntil([] { return App::CustomLevels().empty(); })) << "published levels leave the local list";
    const std::vector<std::int32_t> own = Store::Cached()->GetMyOnlineLevelsIds();

    // Newest first: a full page of eight, a second page with the other three.
    OpenBrowser();
    ASSERT_TRUE(PageArrives(8));
    EXPECT_EQ(Browser()->CurrentTab(), Tab::Newest);
    EXPECT_EQ(ShownNames().front(), "My Drop");
    EXPECT_EQ(Browser()->PageField()->MaxValue(), 1) << "the server says another page follows";
    Shot("online-newest");
    Tap(ButtonNamed(Browser()->PageField()->Owner(), "Next"));
    ASSERT_TRUE(PageArrives(3));
    EXPECT_EQ(ShownNames().back(), "Hill 0");

    // Another player's level: favourite it, rate it 4 (a drag to 3.2 snaps up), play it.
    TapTab("Popular");
    ASSERT_TRUE(PageArrives(8));
    EXPECT_EQ(Browser()->CurrentTab(), Tab::MostPlayed);
    const auto entries = Browser()->Entries();
    const auto found = std::ranges::find_if(entries, [](OnlineLevelItem* item) {
        return item->Info().LevelName.value_or("").starts_with("Hill");
    });
    ASSERT_NE(found, entries.end());
    OnlineLevelItem* hill = *found;
    const std::string hillName = hill->Info().LevelName.value_or("");
    Tap(hill);
    WaitPanel(true);
    OnlineLevelPanel* panel = Browser()->Panel();
    ASSERT_EQ(panel->Item(), hill);
    EXPECT_FALSE(PanelButton("Delete")->Owner().ActiveSelf()) << "not the player's own level";
    auto* favourite = panel->Owner().GetComponentInChildren<engine::Toggle>();
    ASSERT_NE(favourite, nullptr);
    Tap(favourite);
    EXPECT_EQ(Store::Cached()->GetFavoriteOnlineLevelsIds(), std::vector<std::int32_t>{hill->Info().Id});
    auto* slider = panel->Owner().GetComponentInChildren<engine::Slider>();
    ASSERT_NE(slider, nullptr);
    slider->SetValue(3.2f);
    EXPECT_EQ(slider->Value(), 4.0f);
    Shot("online-panel");
    const std::int32_t hillId = hill->Info().Id;
    Tap(PanelButton("Close"));
    ASSERT_TRUE(NetUntil([hillId] { return Store::Cached()->GetOnlineLevelRate(hillId) == 4; })) << "rating confirmed";
    EXPECT_EQ(FormatLevelRate(EntryNamed(hillName)->Info().Rate), "4.0") << "the listed average follows";
    WaitPanel(false);

    Tap(EntryNamed(hillName));
    WaitPanel(true);
    Tap(PanelButton("Play"));
    ASSERT_TRUE(Until([] { return engine::SceneManager::ActiveScene() == "Game"; }, 3.0)) << "the run starts";
    EXPECT_TRUE(RunRequest::Pending().IsOnlineLevel && RunRequest::Pending().CustomLevel) << "played as an online level";
    ASSERT_TRUE(Until([] { return !Loading::IsVisible(); }, 3.0));
    Loading::Load("Menu");
    ASSERT_TRUE(NetUntil([] { return MainMenu::Instance() != nullptr && !Loading::IsVisible(); }, 6.0));
    Frames(30);

    // Best rated and favourites list it; the most played tab now leads with it.
    OpenBrowser();
    ASSERT_TRUE(PageArrives(8));
    TapTab("Best");
    ASSERT_TRUE(PageArrives(8));
    EXPECT_EQ(ShownNames().front(), hillName);
    Shot("online-best");
    TapTab("Popular");
    ASSERT_TRUE(PageArrives(8));
    EXPECT_EQ(ShownNames().front(), hillName);
    EXPECT_EQ(Browser()->Entries().front()->Info().PlayedTimes, 1);
    Shot("online-popular");
    TapTab("Favorite");
    ASSERT_TRUE(PageArrives(1));
    Shot("online-favourites");

    // The own tab: delete one of them; it leaves the lists and the favourites (where
    // another device had put it).
    Store::Save([&](PlayerData& data) { data.AddFavoriteOnlineLevelsIds(own.front()); });
    TapTab("My");
    ASSERT_TRUE(PageArrives(2));
    Shot("online-own");
    OnlineLevelItem* mine = EntryNamed("My Jump");
    ASSERT_NE(mine, nullptr);
    Tap(mine);
    WaitPanel(true);
    EXPECT_TRUE(PanelButton("Delete")->Owner().ActiveSelf());
    EXPECT_FALSE(Browser()->Panel()->Owner().GetComponentInChildren<engine::Slider>()) << "no rating of one's own level";
    Shot("online-panel-own");
    Tap(PanelButton("Delete"));
    ASSERT_TRUE(PageArrives(1));
    EXPECT_EQ(ShownNames(), std::vector<std::string>{"My Drop"});
    ASSERT_TRUE(NetUntil([] { return Store::Cached()->GetMyOnlineLevelsIds().size() == 1; }));
    WaitPanel(false);
    TapTab("New");
    ASSERT_TRUE(PageArrives(8));
    EXPECT_EQ(EntryNamed("My Jump"), nullptr);
    ScreenManager::Show<MainScreen>();
    Until([] { return !ScreenManager::IsShowing(); }, 2.0);
    Frames(30);
    OpenBrowser();  // the check on opening drops the deleted level from the favourites
    ASSERT_TRUE(PageArrives(8));
    ASSERT_TRUE(NetUntil([] { return Store::Cached()->GetFavoriteOnlineLevelsIds().size() == 1; }));
    EXPECT_EQ(Store::Cached()->GetFavoriteOnlineLevelsIds(), std::vector<std::int32_t>{hillId});

    // The server killed mid-session: the browser says so instead of waiting; back on
    // the same database, the game reconnects within 3 s and asks for the page again.
    const std::uint16_t port = _server->Port();
    _server->Kill();
    ASSERT_TRUE(NetUntil([] { return !NetClient::IsConnected(); }));
    TapTab("Best");
    Frames(20);
    EXPECT_EQ(Browser()->StatusText(), Sl::GetValue("ServerUnreachable"));
    Shot("online-unreachable");
    _server = std::make_unique<nettest::ServerProcess>(_database, port);
    const double back = engine::Time::RealTime();
    ASSERT_TRUE(NetUntil([] { return NetClient::IsConnected(); }, 6.0));
    EXPECT_LE(engine::Time::RealTime() - back, 3.2) << "reconnected within 3 s of the server's return";
    ASSERT_TRUE(PageArrives(8)) << "the page asked for while away arrives";
    EXPECT_EQ(ShownNames().front(), hillName);
    EXPECT_EQ(Browser()->Entries().front()->Info().Rate, 4.0f) << "the rating survived the kill";
    TapTab("Popular");
    ASSERT_TRUE(PageArrives(8));
    EXPECT_EQ(Browser()->Entries().front()->Info().PlayedTimes, 1) << "the play survived the kill";
    TapTab("My");
    ASSERT_TRUE(PageArrives(1));
}

// The editor is sold for 100000 coins: too few leave the button dead; enough open the
// dialog, and OK takes the coins the record holds at that moment.
TEST_F(OnlineBrowserTest, EditorPurchaseTakesTheCoinsOfTheRecordAtOk) {
    OpenMenuConnected();
    Store::Save([](PlayerData& data) { data.SetCoins(App::EDITOR_PRICE - 1); });
    OpenBrowser();
    ASSERT_TRUE(PageArrives(0));
    EXPECT_TRUE(Browser()->ShowsEmptyPage()) << "an empty page says so";
    MyButton* editor = ButtonNamed(Browser()->Owner(), "Level Editor");
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->IsEnabled());
    Browser()->EditorButtonClick();
    Frames(30);
    EXPECT_FALSE(MessageBox::IsVisible()) << "99999 coins buy nothing";

    ScreenManager::Show<MainScreen>();
    Until([] { return !ScreenManager::IsShowing(); }, 2.0);
    Store::Save([](PlayerData& data) { data.SetCoins(App::EDITOR_PRICE + 20); });
    OpenBrowser();
    Frames(40);
    EXPECT_TRUE(editor->IsEnabled());
    Shot("online-editor-affordable");
    Tap(editor);
    ASSERT_TRUE(Until([] { return MessageBox::IsVisible(); }, 2.0));
    Frames(30);
    Shot("online-buy-editor");
    // Spent elsewhere while the dialog is open: OK takes nothing and grants nothing.
    Store::Save([](PlayerData& data) { data.SetCoins(99000); });
    EXPECT_FALSE(Browser()->BuyEditor());
    EXPECT_EQ(Store::Cached()->Coins(), 99000);
    EXPECT_FALSE(Store::Cached()->GetItemBuyStatus("Level Editor"));
    // Coins won while the dialog is open are kept, not overwritten by a stale balance.
    Store::Save([](PlayerData& data) { data.SetCoins(App::EDITOR_PRICE + 520); });
    EXPECT_TRUE(Browser()->BuyEditor());
    EXPECT_EQ(Store::Cached()->Coins(), 520);
    EXPECT_TRUE(Store::Cached()->GetItemBuyStatus("Level Editor"));
    EXPECT_TRUE(Browser()->IsEditorOpen());
    EXPECT_FALSE(Browser()->BuyEditor()) << "bought once";
    EXPECT_EQ(Store::Cached()->Coins(), 520);
    MessageBox::Hide();
}

}  // namespace
