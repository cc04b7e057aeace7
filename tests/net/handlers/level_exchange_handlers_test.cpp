// The answer handlers: what each answer changes in the player's record and
// hands on, and that answers not matching what was asked change nothing.

#include "net/handlers/level_exchange_handlers.h"

#include <gtest/gtest.h>

#include "net/client/net_client.h"
#include "net/protocol/packet_processor.h"
#include "net/protocol/serializer.h"
#include "tests/net/client/net_client_fixture.h"
#include "tests/net/sample_levels.h"

namespace nettest {
namespace {

class LevelExchangeHandlersTest : public NetClientTest {
protected:
    void SetUp() override {
        NetClientTest::SetUp();
        BaseGameData<PlayerData>::Reset();
        BaseGameData<PlayerData>::Init("player.gd", [this](const PlayerData&, const auto&) { ++_writes; });
        NetClient::CreateKept();
        LevelExchangeHooks hooks;
        hooks.DeleteLocalLevel = [this](const std::string& name) { _deleted.push_back(name); };
        hooks.AddToCache = [this](const std::map<std::int32_t, std::shared_ptr<CustomLevel>>& levels) { _cached = levels; };
        hooks.ShowLevelInfos = [this](const auto&, bool) { ++_shownPages; };
        SetLevelExchangeHooks(hooks);
    }

    // The request as sent on the connection, and its answer handed over.
    static void Asked(const ClientPacket& request) { NetClient::Requests()->Note(request, 0); }
    template <class T>
    static void Answer(const T& packet) {
        const auto body = Serializer::Serialize(packet);
        try {
            PacketProcessor<>::Process(Guid{}, PacketInfo(T::TypeAttribute.Type, body, static_cast<std::int32_t>(body.size())));
        } catch (const std::exception& error) {
            engine::Log::Exception(error);  // as the frame step does
        }
    }
    static const PlayerData& Record() { return *BaseGameData<PlayerData>::Cached(); }

    int _writes = 0;
    int _shownPages = 0;
    std::vector<std::string> _deleted;
    std::map<std::int32_t, std::shared_ptr<CustomLevel>> _cached;
};

SaveLevelServer Published(bool isSuccess, std::int32_t id, const std::string& name) {
    SaveLevelServer packet;
    packet.IsSuccess = isSuccess;
    packet.Id = id;
    packet.LevelName = name;
    return packet;
}

TEST_F(LevelExchangeHandlersTest, APublicationRecordsTheIdAndRemovesOnlyTheLevelThatWasPublished) {
    BaseGameData<PlayerData>::Save([](PlayerData& data) {
        data.SetAndSaveLevelRecord("CustomHill", 500);
        data.SetAndSaveLevelRecord("CustomPit", 300);
    });
    int subscribers = 0;
    const OnProcessed<SaveLevelServer> tile([&](const SaveLevelServer&) { ++subscribers; });

    // A reply naming a level the player never published deletes nothing.
    Answer(Published(true, 40, "Pit"));
    Asked(SaveLevelClient("Ana", MakeSampleLevel("Hill")));
    Answer(Published(true, 41, "Pit"));
    EXPECT_TRUE(Record().GetMyOnlineLevelsIds().empty());
    EXPECT_TRUE(_deleted.empty());
    EXPECT_EQ(Record().GetLevelRecord("CustomPit"), 300);
    EXPECT_EQ(subscribers, 0);
    EXPECT_EQ(Logs().Count(engine::LogLevel::Exception, "which is not the level this player published"), 2);

    Asked(SaveLevelClient("Ana", MakeSampleLevel("Hill")));
    Answer(Published(false, 0, "Hill"));
    EXPECT_EQ(Logs().Count(engine::LogLevel::Info, "Level Hill is not saved"), 1);
    EXPECT_TRUE(_deleted.empty());

    Asked(SaveLevelClient("Ana", MakeSampleLevel("Hill")));
    Answer(Published(true, 42, "Hill"));
    EXPECT_EQ(Record().GetMyOnlineLevelsIds(), std::vector<std::int32_t>{42});
    EXPECT_EQ(_deleted, std::vector<std::string>{"Hill"});
    EXPECT_EQ(Record().GetLevelRecord("CustomHill"), 0);
    EXPECT_EQ(Record().GetLevelRecord("CustomPit"), 300);
    EXPECT_EQ(subscribers, 2);  // the refusal and the publication, never the unasked ones
}

TEST_F(LevelExchangeHandlersTest, RemovalsAndRatingsActOnlyOnSuccessForTheLevelAsked) {
    BaseGameData<PlayerData>::Save([](PlayerData& data) {
        data.AddMyOnlineLevelsIds(5);
        data.AddMyOnlineLevelsIds(6);
        data.RateOnlineLevel(9, 2);
    });
    RemoveLevelServer removed;
    removed.IsSuccess = true;
    removed.Id = 6;
    Answer(removed);  // never asked
    Asked(RemoveLevelClient(5, "Ana"));
    Answer(removed);  // asked for 5, names 6
    EXPECT_EQ(Record().GetMyOnlineLevelsIds(), (std::vector<std::int32_t>{5, 6}));
    Asked(RemoveLevelClient(6, "Ana"));
    Answer(removed);
    EXPECT_EQ(Record().GetMyOnlineLevelsIds(), std::vector<std::int32_t>{5});

    struct Case {
        const char* what;
        bool isAsked;
        bool isSuccess;
        std::uint8_t rate;
        std::uint8_t stored;
    };
    for (const Case& c : {Case{"refused", true, false, 4, 2}, Case{"not asked", false, true, 4, 2},
                          Case{"outside the slider", true, true, 9, 2}, Case{"confirmed", true, true, 4, 4}}) {
        SCOPED_TRACE(c.what);
        if (c.isAsked) {
            Asked(RateLevelClient(9, 2, c.rate));
        }
        RateLevelServer rated;
        rated.IsSuccess = c.isSuccess;
        rated.Id = 9;
        rated.Rate = c.rate;
        rated.TotalRate = 3.5f;
        Answer(rated);
        EXPECT_EQ(Record().GetOnlineLevelRate(9), c.stored);
    }
}

TEST_F(LevelExchangeHandlersTest, ACheckRemovesGoneIdsFromEveryListInOneWriteAndAnEmptyAnswerWritesNothing) {
    BaseGameData<PlayerData>::Save([](PlayerData& data) {
        for (const std::int32_t id : {7, 8, 10}) {
            data.AddFavoriteOnlineLevelsIds(id);
            data.AddMyOnlineLevelsIds(id);
            data.RateOnlineLevel(id, 3);
        }
    });
    struct Case {
        const char* what;
        std::optional<std::vector<std::int32_t>> deleted;
        int writes;
    };
    const Case cases[] = {
        {"absent", std::nullopt, 0},
        {"empty", std::vector<std::int32_t>{}, 0},
        {"ids that were not checked", std::vector<std::int32_t>{10, 11}, 0},
        {"7 and 8", std::vector<std::int32_t>{7, 8, 10}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Asked(CheckLevelsClient(std::vector<std::int32_t>{7, 8}));
        const int before = _writes;
        CheckLevelsServer answer;
        answer.DeletedIds = c.deleted;
        Answer(answer);
        EXPECT_EQ(_writes - before, c.writes);
    }
    EXPECT_EQ(Record().GetFavoriteOnlineLevelsIds(), std::vector<std::int32_t>{10});
    EXPECT_EQ(Record().GetMyOnlineLevelsIds(), std::vector<std::int32_t>{10});
    EXPECT_EQ(Record().GetOnlineLevelRate(7), 0);
    EXPECT_EQ(Record().GetOnlineLevelRate(10), 3);
}

TEST_F(LevelExchangeHandlersTest, DownloadsKeepOnlyAskedLevelsWithinBoundsAndPagesWaitForTheMenu) {
    auto crowded = MakeSampleLevel("Crowded", 1001);
    auto huge = MakeSampleLevel("Huge Picture");
    huge->Image = std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13,
                                            'I',  'H', 'D', 'R', 0, 0, 0x75, 0x30, 0, 0, 0x75, 0x30};  // 30000 x 30000
    GetLevelsServer download;
    download.IsSuccess = true;
    download.Levels.emplace();
    (*download.Levels)[1] = MakeSampleLevel("Fine");
    (*download.Levels)[2] = crowded;
    (*download.Levels)[3] = huge;
    (*download.Levels)[4] = MakeSampleLevel("Not Asked");
    Answer(download);
    EXPECT_TRUE(_cached.empty());  // nothing was asked
    Asked(GetLevelsClient(std::vector<std::int32_t>{1, 2, 3}));
    Answer(download);
    ASSERT_EQ(_cached.size(), 2u);
    EXPECT_EQ(_cached.at(1)->Name, "Fine");
    EXPECT_EQ(_cached.at(3)->Name, "Huge Picture");
    EXPECT_FALSE(_cached.at(3)->Image.has_value());
    EXPECT_EQ(Logs().Count(engine::LogLevel::Warning, "has 1001 items, over 1000"), 1);

    // No menu scene: a page answer is taken off the requests but shown nowhere.
    Asked(GetLevelInfosClient(LevelsSortType::Date, 8, 0));
    GetLevelInfosServer page;
    page.IsSuccess = true;
    page.LevelInfos.emplace();
    Answer(page);
    EXPECT_EQ(_shownPages, 0);
    EXPECT_EQ(NetClient::Requests()->WaitingPages(), 0u);
}

TEST(ListingsToShowTest, APageShowsOnlyWhatWasAskedWithNumbersInRange) {
    const auto info = [](std::int32_t id, float rate = 3.0f, std::int32_t plays = 2) {
        auto listing = std::make_shared<LevelInfo>("Level " + std::to_string(id), "Ana");
        listing->Id = id;
        listing->Rate = rate;
        listing->PlayedTimes = plays;
        return listing;
    };
    SentRequests::Page server;
    server.Count = 3;
    SentRequests::Page ids;
    ids.IsOfIds = true;
    ids.Ids = {4, 5};
    ids.Count = 2;
    struct Case {
        const char* what;
        const SentRequests::Page& page;
        bool isSuccess;
        std::vector<std::shared_ptr<LevelInfo>> infos;
        std::vector<std::int32_t> shown;
    };
    const Case cases[] = {
        {"a failure", server, false, {info(1)}, {}},
        {"more than asked", server, true, {info(1), info(2), info(3), info(4)}, {1, 2, 3}},
        {"repeats and gaps", server, true, {info(1), nullptr, info(1), info(2)}, {1, 2}},
        {"ids not asked for", ids, true, {info(4), info(9), info(5)}, {4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GetLevelInfosServer packet;
        packet.IsSuccess = c.isSuccess;
        packet.LevelInfos = c.infos;
        std::vector<std::int32_t> shown;
        for (const auto& listing : ListingsToShow(c.page, packet)) {
            shown.push_back(listing->Id);
        }
        EXPECT_EQ(shown, c.shown);
    }
    GetLevelInfosServer odd;
    odd.IsSuccess = true;
    odd.LevelInfos = std::vector<std::shared_ptr<LevelInfo>>{info(1, std::nanf(""), -4), info(2, 9.0f), info(3, -1.0f)};
    const auto shown = ListingsToShow(server, odd);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0]->Rate, 0.0f);
    EXPECT_EQ(shown[0]->PlayedTimes, 0);
    EXPECT_EQ(shown[1]->Rate, 5.0f);
    EXPECT_EQ(shown[2]->Rate, 0.0f);
}

TEST(ThumbnailBoundsTest, OnlyPngsOfBoundedSidesPass) {
    const auto png = [](std::uint32_t width, std::uint32_t height) {
        std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        for (const std::uint32_t side : {width, height}) {
            for (int shift = 24; shift >= 0; shift -= 8) {
                bytes.push_back(static_cast<std::uint8_t>(side >> shift));
            }
        }
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool isWithin;
    };
    auto cut = png(64, 64);
    cut.resize(20);
    auto notPng = png(64, 64);
    notPng[1] = 'J';
    for (const Case& c : {Case{"64 x 64", png(64, 64), true}, Case{"1024 x 1", png(1024, 1), true},
                          Case{"1025 wide", png(1025, 8), false}, Case{"no height", png(8, 0), false},
                          Case{"cut short", cut, false}, Case{"not a PNG", notPng, false},
                          Case{"empty", {}, false}}) {
        EXPECT_EQ(IsThumbnailWithinBounds(c.bytes), c.isWithin) << c.what;
    }
}

}  // namespace
}  // namespace nettest
