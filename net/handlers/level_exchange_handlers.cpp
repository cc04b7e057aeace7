/*
 * Pairs answers of the level exchange with the oldest waiting request of their kind, then stores
 * the result in the player's data or passes it to the installed hooks. The request is taken before
 * the success flag is read, because one left in its queue would be paired with the next answer. A
 * mismatch throws through Refuse, so no later step of that handler runs. Lists are filtered entry
 * by entry instead, so one unusable entry does not cost the others.
 */
#include "net/handlers/level_exchange_handlers.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "app/main_menu.h"
#include "engine/base/log.h"
#include "foundation/game_data/base_game_data.h"
#include "foundation/player/player_data.h"
#include "gameplay/level/custom_level_load.h"
#include "net/client/net_client.h"

namespace {

// The static is built on first use, so hooks can be installed without depending on the
// initialization order of source files.
LevelExchangeHooks& Hooks() {
    static LevelExchangeHooks hooks;
    return hooks;
}

// An answer that does not fit what was asked: thrown so that the frame step
// logs it and no subscriber of the answer acts on it.
[[noreturn]] void Refuse(const std::string& what) {
    throw std::runtime_error("level server: " + what + "; ignored");
}

// Throws instead of returning null, so the handlers can use the result directly.
SentRequests& Requests() {
    SentRequests* requests = NetClient::Requests();
    if (!requests) {
        Refuse("an answer arrived without a NetClient");
    }
    return *requests;
}

// A menu that is being destroyed counts as not loaded, so no hook that needs it is called while it
// is torn down.
bool IsMenuLoaded() {
    const MainMenu* menu = MainMenu::Instance();
    return menu && !menu->IsDestroying();
}

std::string Quoted(const std::optional<std::string>& name) {
    return name ? "'" + *name + "'" : "a level without a name";
}

// A listing as the browser may show it: numbers in their ranges.
std::shared_ptr<LevelInfo> Sanitized(const LevelInfo& info) {
    auto shown = std::make_shared<LevelInfo>(info);
    // NaN must go before the clamp, since its comparisons are all false and std::clamp would
    // return it unchanged. An infinite rate also becomes 0, while a finite 7.5 becomes 5.
    const float rate = std::isfinite(info.Rate) ? info.Rate : 0.0f;
    shown->Rate = std::clamp(rate, 0.0f, static_cast<float>(RateLevelClient::MaxRate));
    shown->RateTimes = std::max(0, info.RateTimes);
    shown->PlayedTimes = std::max(0, info.PlayedTimes);
    return shown;
}

}  // namespace

// The whole set is replaced, so a hook left empty in the new set is switched off even if it was
// installed before.
void SetLevelExchangeHooks(LevelExchangeHooks hooks) {
    Hooks() = std::move(hooks);
}

void RegisterLevelExchangeHandlers() {
    PacketProcessor<>::Register<SaveLevelProcessor>();
    PacketProcessor<>::Register<RemoveLevelProcessor>();
    PacketProcessor<>::Register<GetLevelsInfosProcessor>();
    PacketProcessor<>::Register<GetLevelsProcessor>();
    PacketProcessor<>::Register<PlayLevelProcessor>();
    PacketProcessor<>::Register<RateLevelProcessor>();
    PacketProcessor<>::Register<CheckLevelsProcessor>();
}

bool IsThumbnailWithinBounds(const std::vector<std::uint8_t>& png) {
    // Signature, then the IHDR chunk: length 13, "IHDR", width, height (big-endian).
    static constexpr std::uint8_t Head[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // The size test comes first because the comparison reads 16 bytes and the two sides another 8,
    // so at least 24 bytes must be there.
    if (png.size() < sizeof Head + 8 || !std::equal(std::begin(Head), std::end(Head), png.begin())) {
        return false;
    }
    const auto side = [&](std::size_t at) {
        // The bytes 00 00 04 00 give 4 x 256 = 1024, the largest side accepted. The casts keep the
        // shifts unsigned, as a byte of 0x80 or more shifted by 24 would reach the sign bit of an
        // int.
        return static_cast<std::uint32_t>(png[at]) << 24 | static_cast<std::uint32_t>(png[at + 1]) << 16 |
               static_cast<std::uint32_t>(png[at + 2]) << 8 | png[at + 3];
    };
    const std::uint32_t width = side(sizeof Head);
    const std::uint32_t height = side(sizeof Head + 4);
    return width >= 1 && height >= 1 && width <= MaxThumbnailSide && height <= MaxThumbnailSide;
}

void SaveLevelProcessor::OnProcess(const SaveLevelServer& packet) {
    if (!Requests().TakePublication(packet.LevelName)) {
        Refuse("a publication answer names " + Quoted(packet.LevelName) +
               ", which is not the level this player published; nothing is deleted");
    }
    const std::string name = packet.LevelName.value_or("");
    if (!packet.IsSuccess) {
        engine::Log::Info("Level " + name + " is not saved");
        return;
    }
    // The online id is stored before the local level is deleted, so an exception here leaves the
    // local level in place.
    BaseGameData<PlayerData>::Save([&](PlayerData& data) { data.AddMyOnlineLevelsIds(packet.Id); });
    if (Hooks().DeleteLocalLevel && packet.LevelName) {
        Hooks().DeleteLocalLevel(name);
    }
    // Level records are keyed by "Custom" and the name, so a level named Maze has the record
    // CustomMaze.
    BaseGameData<PlayerData>::Save([&](PlayerData& data) { data.RemoveLevelRecord("Custom" + name); });
}

void RemoveLevelProcessor::OnProcess(const RemoveLevelServer& packet) {
    if (!Requests().TakeRemoval(packet.Id)) {
        Refuse("a deletion answer names level " + std::to_string(packet.Id) + ", which this player did not delete");
    }
    // On failure the request is used up but the id stays among the player's own levels.
    if (packet.IsSuccess) {
        BaseGameData<PlayerData>::Save([&](PlayerData& data) { data.RemoveMyOnlineLevelId(packet.Id); });
    }
}

std::vector<std::shared_ptr<LevelInfo>> ListingsToShow(const SentRequests::Page& page,
                                                       const GetLevelInfosServer& packet) {
    std::vector<std::shared_ptr<LevelInfo>> infos;
    if (!packet.IsSuccess || !packet.LevelInfos) {
        return infos;
    }
    const std::set<std::int32_t> asked(page.Ids.begin(), page.Ids.end());
    std::set<std::int32_t> shown;
    // Keeps the server's order. With ids 7 and 9 asked for, an answer of 7, 7, 8, 9 gives 7, 9:
    // the second 7 is a repeat and 8 was not asked for.
    for (const auto& info : *packet.LevelInfos) {
        if (infos.size() == page.Count) {
            break;
        }
        // The null test must stay first, as the later conditions read the listing. The insertion
        // reports false for an id already shown, so the first listing of an id wins.
        if (info && (!page.IsOfIds || asked.contains(info->Id)) && shown.insert(info->Id).second) {
            infos.push_back(Sanitized(*info));
        }
    }
    return infos;
}

void GetLevelsInfosProcessor::OnProcess(const GetLevelInfosServer& packet) {
    const std::optional<SentRequests::Page> page = Requests().TakePage();
    if (!page) {
        Refuse("a page of levels arrived that was not asked for");
    }
    // When two page requests are sent in a row, the first answer ends here and the second is
    // shown.
    if (!page->IsLatest) {
        engine::Log::Info("NetClient: a page answer overtaken by a later page request is dropped");
        return;
    }
    if (!IsMenuLoaded()) {
        return;
    }
    const std::vector<std::shared_ptr<LevelInfo>> infos = ListingsToShow(*page, packet);
    if (packet.LevelInfos && infos.size() < packet.LevelInfos->size()) {
        engine::Log::Warning("NetClient: " + std::to_string(packet.LevelInfos->size() - infos.size()) +
                             " listings of a page answer were not asked for and are left out");
    }
    if (Hooks().ShowLevelInfos) {
        // A failed answer still reaches the hook, as an empty last page, so the browser learns
        // that its request has ended.
        Hooks().ShowLevelInfos(infos, packet.IsSuccess ? packet.IsNextPageEmpty : true);
    }
}

void GetLevelsProcessor::OnProcess(const GetLevelsServer& packet) {
    const std::optional<std::vector<std::int32_t>> asked = Requests().TakeDownload();
    // No value means that no download was waiting. An empty list means that one was waiting
    // without ids, and then every level in the answer is left out.
    if (!asked) {
        Refuse("levels arrived that were not asked for");
    }
    if (!packet.IsSuccess || !packet.Levels) {
        return;
    }
    const std::set<std::int32_t> wanted(asked->begin(), asked->end());
    std::map<std::int32_t, std::shared_ptr<CustomLevel>> levels;
    for (const auto& [id, level] : *packet.Levels) {
        if (!level || !wanted.contains(id)) {
            engine::Log::Warning("NetClient: level " + std::to_string(id) + " was not asked for; left out");
            continue;
        }
        const std::size_t items = level->LevelItemsInfo ? level->LevelItemsInfo->size() : 0;
        if (items > static_cast<std::size_t>(CustomLevelMaxItems)) {
            engine::Log::Warning("NetClient: level " + std::to_string(id) + " has " + std::to_string(items) +
                                 " items, over " + std::to_string(CustomLevelMaxItems) + "; left out");
            continue;
        }
        auto kept = level;
        if (level->Image && !IsThumbnailWithinBounds(*level->Image)) {
            engine::Log::Warning("NetClient: the thumbnail of level " + std::to_string(id) +
                                 " is no PNG of at most " + std::to_string(MaxThumbnailSide) +
                                 " pixels a side; the level comes without it");
            // The level is shared with the packet through its pointer, so the image is removed
            // from a copy and the packet's own level keeps it.
            kept = std::make_shared<CustomLevel>(*level);
            kept->Image.reset();
        }
        levels.emplace(id, std::move(kept));
    }
    // The hook is also called with an empty map when every level was left out, but not after a
    // failed answer.
    if (Hooks().AddToCache) {
        Hooks().AddToCache(levels);
    }
}

void RateLevelProcessor::OnProcess(const RateLevelServer& packet) {
    if (!Requests().TakeRating(packet.Id)) {
        Refuse("a rating answer names level " + std::to_string(packet.Id) + ", which this player did not rate");
    }
    if (!packet.IsSuccess) {
        return;
    }
    // The rate is an unsigned byte, so only the upper bound needs a test. Throwing here leaves the
    // stored rating as it was.
    if (packet.Rate > RateLevelClient::MaxRate) {
        Refuse("a rating answer stores " + std::to_string(packet.Rate) + ", outside 0 to " +
               std::to_string(RateLevelClient::MaxRate));
    }
    BaseGameData<PlayerData>::Save([&](PlayerData& data) { data.RateOnlineLevel(packet.Id, packet.Rate); });
    if (IsMenuLoaded() && Hooks().UpdateLevelRate) {
        // A temporary listing lets the average pass through the same range rules as a page's
        // rates. The player's own rating is saved above even when no menu is loaded.
        LevelInfo average;
        average.Rate = packet.TotalRate;
        Hooks().UpdateLevelRate(packet.Id, Sanitized(average)->Rate);
    }
}

void CheckLevelsProcessor::OnProcess(const CheckLevelsServer& packet) {
    const std::optional<std::vector<std::int32_t>> asked = Requests().TakeCheck();
    if (!asked) {
        Refuse("a check answer arrived that was not asked for");
    }
    if (!packet.DeletedIds || packet.DeletedIds->empty()) {
        return;
    }
    // Only ids that were checked can be gone.
    const std::set<std::int32_t> checked(asked->begin(), asked->end());
    std::vector<std::int32_t> gone;
    // If 3, 5 and 8 were checked and the answer names 5 and 6, only 5 is kept for removal.
    for (const std::int32_t id : *packet.DeletedIds) {
        if (checked.contains(id)) {
            gone.push_back(id);
        }
    }
    if (gone.empty()) {
        return;
    }
    // One save covers all ids. Each id is removed from all three places because the request does
    // not record which of them it came from.
    BaseGameData<PlayerData>::Save([&](PlayerData& data) {
        for (const std::int32_t id : gone) {
            data.RemoveFavoriteOnlineLevelId(id);
            data.RemoveMyOnlineLevelId(id);
            data.RemoveOnlineLevelRate(id);
        }
    });
}
