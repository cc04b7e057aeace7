#pragma once
// The client-side handlers of the seven answers of the level exchange: they
// record results in the player's record and pass lists and levels on to the
// online browser and the download cache. Each answer is first checked against
// the request it answers (SentRequests): an answer nobody asked for, or one
// that names another level than was asked, changes nothing and is logged.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/custom_level/custom_level.h"
#include "foundation/custom_level/level_info.h"
#include "net/client/sent_requests.h"
#include "net/protocol/level_exchange_packets.h"
#include "net/protocol/packet_processor.h"

/// What the handlers hand on to the screens and stores above them, installed
/// by the program. An empty hook is skipped.
struct LevelExchangeHooks {
    /// A page of listings to show, with whether no page follows. Called only
    /// with the answer to the latest page request of the connection (earlier
    /// answers are dropped here) and only while the menu scene is loaded.
    std::function<void(const std::vector<std::shared_ptr<LevelInfo>>& infos, bool isNextPageEmpty)> ShowLevelInfos;
    /// A confirmed rating's new average for a listed level (menu scene only).
    std::function<void(std::int32_t id, float rate)> UpdateLevelRate;
    /// Downloaded levels for the download cache, each id one that was asked for.
    std::function<void(const std::map<std::int32_t, std::shared_ptr<CustomLevel>>& levels)> AddToCache;
    /// Deletes the player's own level file of that name (the storage reduces the
    /// name to its stored form), after the server confirmed its publication.
    std::function<void(const std::string& levelName)> DeleteLocalLevel;
};

/// Installs the hooks (replacing earlier ones).
void SetLevelExchangeHooks(LevelExchangeHooks hooks);

/// Registers the seven handlers with the packet registry (once; NetClient does it
/// when it is created).
void RegisterLevelExchangeHandlers();

/// The listings of a page answer that may be shown for the page request it
/// answers: none on failure; else each level once, for a listing of ids only
/// those asked for, at most as many as asked, with rates within 0 to the
/// slider's maximum and counts not below 0.
std::vector<std::shared_ptr<LevelInfo>> ListingsToShow(const SentRequests::Page& page,
                                                       const GetLevelInfosServer& packet);

/// Most pixels a side of a downloaded thumbnail may have; a level whose
/// thumbnail is larger, or is no PNG, comes without one.
inline constexpr std::uint32_t MaxThumbnailSide = 1024;

/// Whether `png` starts as a PNG whose header declares sides of 1 to
/// MaxThumbnailSide pixels, so decoding it allocates a bounded picture.
bool IsThumbnailWithinBounds(const std::vector<std::uint8_t>& png);

/// Publication answers: own id recorded, local file and record removed.
class SaveLevelProcessor final : public PacketProcessor<SaveLevelServer> {
protected:
    void OnProcess(const SaveLevelServer& packet) override;
};
/// Deletion answers: the id leaves the player's own levels.
class RemoveLevelProcessor final : public PacketProcessor<RemoveLevelServer> {
protected:
    void OnProcess(const RemoveLevelServer& packet) override;
};
/// Page answers: the listings go to the browser.
class GetLevelsInfosProcessor final : public PacketProcessor<GetLevelInfosServer> {
protected:
    void OnProcess(const GetLevelInfosServer& packet) override;
};
/// Download answers: the levels go to the download cache.
class GetLevelsProcessor final : public PacketProcessor<GetLevelsServer> {
protected:
    void OnProcess(const GetLevelsServer& packet) override;
};
/// Play answers: nothing to do.
class PlayLevelProcessor final : public PacketProcessor<PlayLevelServer> {
protected:
    void OnProcess(const PlayLevelServer&) override {}
};
/// Rating answers: the player's rating stored, the browser's average updated.
class RateLevelProcessor final : public PacketProcessor<RateLevelServer> {
protected:
    void OnProcess(const RateLevelServer& packet) override;
};
/// Check answers: levels gone from the server leave favourites, own levels and ratings.
class CheckLevelsProcessor final : public PacketProcessor<CheckLevelsServer> {
protected:
    void OnProcess(const CheckLevelsServer& packet) override;
};
