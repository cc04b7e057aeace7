/*
 * Fills in the callbacks through which the level exchange reaches the game. Listings and ratings
 * go to the browser screen when there is one, downloaded levels go to the cache, and the cache's
 * own requests leave through the net client. Publishing runs in two halves that share one waiting
 * list: Publish sends a tile's level and queues its name, then Published matches the answer to
 * that name and takes the tile away.
 */
#include "net/browser/level_exchange_wiring.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "editor/list/custom_levels_screen.h"
#include "editor/storage/custom_levels_cache.h"
#include "editor/storage/custom_levels_manager.h"
#include "engine/base/log.h"
#include "foundation/game_data/base_game_data.h"
#include "foundation/localization/sl.h"
#include "foundation/player/player_data.h"
#include "net/browser/online_levels_screen.h"
#include "net/client/net_client.h"
#include "net/handlers/level_exchange_handlers.h"
#include "net/protocol/level_exchange_packets.h"
#include "ui/dialogs/message_box.h"
#include "ui/screens/screen_manager.h"

namespace {

// A publication sent from a tile of the custom level list, waiting for its answer.
struct Publication {
    std::string LevelName;
    engine::Handle<CustomLevelScrollElement> Tile;
};

// The list is built on first use and shared by Publish and Published, which have no other link
// between them.
std::vector<Publication>& Publications() {
    static std::vector<Publication> publications;
    return publications;
}

// The screen is looked up only while a main menu exists; callers take null as nothing to update.
OnlineLevelsScreen* Browser() {
    if (!MainMenu::Instance()) return nullptr;
    return ScreenManager::Get<OnlineLevelsScreen>();
}

void Tell(const std::string& text) {
    MessageBoxConfig config;
    config.SetText(text);
    MessageBox::Show(config);
}

// Sends the tile's level; the tile leaves the list once the server confirms it.
void Publish(CustomLevelScrollElement& tile) {
    const auto& level = tile.Level();
    if (!level) return;
    if (!NetClient::IsConnected()) {
        Tell(Sl::GetValue("ServerUnavailable"));
        return;
    }
    NetClient::SendAsync(SaveLevelClient(App::PlayerName(), level));
    // A missing name is queued as an empty string, the same substitution Published makes, so both
    // sides compare equal.
    Publications().push_back({level->Name.value_or(""), engine::Handle<CustomLevelScrollElement>(&tile)});
}

// The answer to a publication: on success the handler already recorded the id and
// removed the file and the record; the tile and the listed level go too. Only an
// answer for a name this list published, whose id the record now holds, counts.
void Published(const SaveLevelServer& packet) {
    auto& waiting = Publications();
    // Entries whose tile is gone are dropped before the search, so an answer for such a tile ends
    // quietly, without a message.
    std::erase_if(waiting, [](const Publication& p) { return !p.Tile; });
    const std::string name = packet.LevelName.value_or("");
    // The first match wins, so two waiting publications with the same name are answered in the
    // order they were sent.
    const auto found = std::find_if(waiting.begin(), waiting.end(),
                                    [&](const Publication& p) { return p.LevelName == name; });
    if (found == waiting.end()) return;
    // The handle is copied out first because erase invalidates `found`.
    engine::Handle<CustomLevelScrollElement> tile = found->Tile;
    waiting.erase(found);
    const auto record = BaseGameData<PlayerData>::Cached();
    const bool recorded = record && std::ranges::find(record->GetMyOnlineLevelsIds(), packet.Id) !=
                                        record->GetMyOnlineLevelsIds().end();
    if (!packet.IsSuccess || !recorded) {
        Tell(Sl::GetValue("ServerUnavailable"));
        return;
    }
    if (CustomLevelScrollElement* shown = tile.Get()) shown->RemoveLevel();
}

}  // namespace

void InstallLevelExchangeHooks() {
    LevelExchangeHooks hooks;
    hooks.ShowLevelInfos = [](const std::vector<std::shared_ptr<LevelInfo>>& infos, bool isNextPageEmpty) {
        if (OnlineLevelsScreen* browser = Browser()) browser->InitLevelsInfos(infos, isNextPageEmpty);
    };
    hooks.UpdateLevelRate = [](std::int32_t id, float rate) {
        if (OnlineLevelsScreen* browser = Browser()) browser->UpdateLevelRate(id, rate);
    };
    hooks.AddToCache = [](const std::map<std::int32_t, std::shared_ptr<CustomLevel>>& levels) {
        CustomLevelsCache::Add(levels);
    };
    hooks.DeleteLocalLevel = [](const std::string& levelName) {
        CustomLevelsManager::DeleteLevel(CustomLevelsManager::CorrectName(levelName));
    };
    SetLevelExchangeHooks(std::move(hooks));
    CustomLevelsCache::SetRequestSender([](const std::vector<std::int32_t>& ids) {
        NetClient::SendAsync(GetLevelsClient(ids));
    });
    CustomLevelScrollElement::Publish = Publish;
    // The static initialiser runs once, so installing the hooks again does not subscribe Published
    // a second time.
    static const int publishedToken = PacketProcessor<SaveLevelServer>::Processed.Add(Published);
    (void)publishedToken;
}

void InstallLevelExchange(App::StartupHooks& hooks) {
    // Nothing connects here; the lambda is only stored, and when it runs it makes the kept client
    // before connecting.
    hooks.afterSignIn = [] {
        NetClient::CreateKept();
        NetClient::Connect();
    };
    InstallLevelExchangeHooks();
}
