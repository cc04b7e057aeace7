/*
 * Turns one decoded frame into one reply and keeps the published levels behind it. Answer picks
 * the request and response types from the packet type, deserializes the body, and passes the
 * request to the matching Handle overload, which reads or changes the id-keyed map. Saving
 * measures a level and its listing once and stores both sizes with them; the listing and download
 * replies later add up those sizes to stay within a frame instead of serializing again. The
 * running byte total has to move together with the map, so saving adds to it and removing
 * subtracts the same stored size.
 */
#include "tools/level_server/level_store.h"

#include <algorithm>
#include <limits>
#include <set>
#include <type_traits>
#include <vector>

#include "net/protocol/serializer.h"
#include "net/protocol/utilites.h"

namespace {

// Decodes the request and answers it; a damaged body gets the failure response.
template <class TRequest, class TResponse>
std::unique_ptr<ServerPacket> Decode(LevelStore& store, const PacketInfo& frame, std::string& problem) {
    TRequest request;
    try {
        request = Serializer::Deserialize<TRequest>(frame.Body());
    } catch (const SerializerError& error) {
        problem = std::string(engine::RecordName<TRequest>()) + ": " + error.what();
        // A default-constructed response is the failure reply, so nothing has to be filled in
        // here.
        return std::make_unique<TResponse>();
    }
    // The type of `request` selects the Handle overload.
    auto response = std::make_unique<TResponse>(store.Handle(request));
    // Saving is the one request that writes the refusal reason, and the reason outlives the call.
    // Checking it after other requests would report a stale one from an earlier save.
    if constexpr (std::is_same_v<TRequest, SaveLevelClient>) {
        if (!store.RefusalReason().empty()) {
            problem = "SaveLevelClient refused: " + store.RefusalReason();
        }
    }
    return response;
}

// Room for a reply body's own bytes besides its list.
constexpr std::size_t ReplyHeadroom = 64;
// The most an id takes in a body (a five-byte count).
constexpr std::size_t MaxIdBytes = 5;

std::unique_ptr<ServerPacket> AnswerOf(LevelStore& store, const PacketInfo& request, std::string& problem) {
    switch (static_cast<PacketType>(request.Type())) {
        case PacketType::SaveLevel: return Decode<SaveLevelClient, SaveLevelServer>(store, request, problem);
        case PacketType::RemoveLevel: return Decode<RemoveLevelClient, RemoveLevelServer>(store, request, problem);
        case PacketType::GetLevelInfos:
            return Decode<GetLevelInfosClient, GetLevelInfosServer>(store, request, problem);
        case PacketType::GetLevels: return Decode<GetLevelsClient, GetLevelsServer>(store, request, problem);
        case PacketType::PlayLevel: return Decode<PlayLevelClient, PlayLevelServer>(store, request, problem);
        case PacketType::RateLevel: return Decode<RateLevelClient, RateLevelServer>(store, request, problem);
        case PacketType::CheckLevels: return Decode<CheckLevelsClient, CheckLevelsServer>(store, request, problem);
        // Leaves the switch like an unknown number does, ending in the "no request" problem and a
        // null reply.
        case PacketType::Test: break;
    }
    problem = "packet type " + std::to_string(request.Type()) + " has no request; frame ignored";
    return nullptr;
}

}  // namespace

// `problem` is written only when something went wrong; a successful request leaves the caller's
// string as it was.
std::unique_ptr<ServerPacket> LevelStore::Answer(const PacketInfo& request, std::string& problem) {
    try {
        return AnswerOf(*this, request, problem);
    } catch (const std::exception& error) {
        // Out of memory or a reply that cannot be built: this request fails, the
        // server and every other request carry on.
        problem = "packet type " + std::to_string(request.Type()) + " failed: " + error.what();
        return FailureAnswer(request.Type());
    }
}

// Pairs packet types with responses exactly as AnswerOf does. A new packet type needs a case in
// both switches, or a request that throws would get no reply.
std::unique_ptr<ServerPacket> LevelStore::FailureAnswer(std::int32_t packetType) {
    switch (static_cast<PacketType>(packetType)) {
        case PacketType::SaveLevel: return std::make_unique<SaveLevelServer>();
        case PacketType::RemoveLevel: return std::make_unique<RemoveLevelServer>();
        case PacketType::GetLevelInfos: return std::make_unique<GetLevelInfosServer>();
        case PacketType::GetLevels: return std::make_unique<GetLevelsServer>();
        case PacketType::PlayLevel: return std::make_unique<PlayLevelServer>();
        case PacketType::RateLevel: return std::make_unique<RateLevelServer>();
        case PacketType::CheckLevels: return std::make_unique<CheckLevelsServer>();
        case PacketType::Test: break;
    }
    return nullptr;
}

SaveLevelServer LevelStore::Handle(const SaveLevelClient& request) {
    SaveLevelServer response;
    // Cleared before the first return, so a reason left by an earlier save cannot be taken for
    // this one's.
    _refusal.clear();
    if (!request.Level) {
        _refusal = "no level";
        return response;
    }
    // The reply echoes the name, so only a name within the cap goes back.
    // Absent names travel as absent; only present ones can be too long.
    const auto tooLong = [this](const std::optional<std::string>& name) {
        return name && name->size() > _limits.MaxNameBytes;
    };
    if (tooLong(request.Level->Name) || tooLong(request.PlayerName)) {
        _refusal = "a name is over " + std::to_string(_limits.MaxNameBytes) + " bytes";
        return response;
    }
    // Set before the remaining checks, so the refusals below still echo the name.
    response.LevelName = request.Level->Name;
    // The highest id is never handed out: once `_nextId` reaches it, saving stops, which keeps the
    // increment below from overflowing.
    if (_nextId == std::numeric_limits<std::int32_t>::max()) {
        _refusal = "no ids left";
        return response;
    }
    StoredLevel stored;
    stored.EncodedSize = Serializer::Serialize(*request.Level).size() + 1 + MaxIdBytes;  // presence byte, key
    // This is the same sum the GetLevels reply starts from. A level encoded in 1000 bytes counts
    // as 1006, and with the headroom 1070 must fit in a body. Passing here means the level fits in
    // a reply at least on its own.
    if (stored.EncodedSize + ReplyHeadroom > Utilites::MaxBodyLength) {
        _refusal = "the level could never be sent back in one frame";
        return response;
    }
    if (_levels.size() >= _limits.MaxLevels || _storedBytes + stored.EncodedSize > _limits.MaxStoredBytes) {
        _refusal = "the server holds its most levels (" + std::to_string(_limits.MaxLevels) + " levels or " +
                   std::to_string(_limits.MaxStoredBytes) + " bytes)";
        return response;
    }
    stored.Level = request.Level;
    stored.Info = std::make_shared<LevelInfo>(request.Level->Name, request.PlayerName);
    stored.Info->Id = _nextId++;
    // A presence byte, and room for the counts to grow to five bytes each.
    stored.InfoSize = Serializer::Serialize(*stored.Info).size() + 1 + 2 * MaxIdBytes;
    response.IsSuccess = true;
    // Read before `stored` is moved into the map, since the move empties its Info pointer.
    response.Id = stored.Info->Id;
    _storedBytes += stored.EncodedSize;
    _levels.emplace(response.Id, std::move(stored));
    return response;
}

RemoveLevelServer LevelStore::Handle(const RemoveLevelClient& request) {
    RemoveLevelServer response;
    response.Id = request.Id;
    const auto found = _levels.find(request.Id);
    // An unknown id and another player's level give the same failure reply.
    if (found != _levels.end() && found->second.Info->PlayerName == request.PlayerName) {
        _storedBytes -= found->second.EncodedSize;
        _levels.erase(found);
        response.IsSuccess = true;
    }
    return response;
}

GetLevelInfosServer LevelStore::Handle(const GetLevelInfosClient& request) {
    GetLevelInfosServer response;
    response.IsSuccess = true;
    response.LevelInfos.emplace();
    std::size_t size = ReplyHeadroom;
    if (request.Ids) {
        std::set<std::int32_t> seen;
        for (const std::int32_t id : *request.Ids) {
            const auto found = _levels.find(id);
            // Skips instead of stopping, so a smaller listing later in the list can still fit.
            if (found == _levels.end() || size + found->second.InfoSize > Utilites::MaxBodyLength) {
                continue;
            }
            if (seen.insert(id).second) {
                size += found->second.InfoSize;
                response.LevelInfos->push_back(found->second.Info);
            }
        }
        response.IsNextPageEmpty = true;
        return response;
    }
    // Plain pointers are enough, because the map does not change during this call.
    std::vector<const LevelInfo*> order;
    order.reserve(_levels.size());
    for (const auto& [id, stored] : _levels) {
        order.push_back(stored.Info.get());
    }
    const auto isBefore = [&](const LevelInfo* a, const LevelInfo* b) {
        switch (request.SortType) {
            case LevelsSortType::Rate:
                if (a->Rate != b->Rate) {
                    return a->Rate > b->Rate;
                }
                break;
            case LevelsSortType::PlayedTimes:
                if (a->PlayedTimes != b->PlayedTimes) {
                    return a->PlayedTimes > b->PlayedTimes;
                }
                break;
            // Unknown sort types are ordered by date too.
            case LevelsSortType::Date:
            default:
                if (a->CreatedTime.Ticks() != b->CreatedTime.Ticks()) {
                    return a->CreatedTime.Ticks() > b->CreatedTime.Ticks();
                }
                break;
        }
        // Ids are unique, so no two entries compare equal and the order is the same for every page
        // request.
        return a->Id > b->Id;
    };
    // Pages count from 0. With 25 levels, Page 2 and Count 10 give skip 20 and end 25, so five
    // entries are sent, and 30 >= 25 marks the next page as empty.
    const std::size_t skip = static_cast<std::size_t>(request.Page) * request.Count;
    const std::size_t end = std::min(order.size(), skip + request.Count);
    if (skip < end) {
        // Only the first `end` places need sorting; later entries stay in no particular order.
        std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(end), order.end(), isBefore);
        for (std::size_t i = skip; i < end; ++i) {
            const StoredLevel& stored = _levels.at(order[i]->Id);
            if (size + stored.InfoSize > Utilites::MaxBodyLength) {
                // Stops instead of skipping, so the entries sent are an unbroken run from the
                // start of the page.
                break;
            }
            size += stored.InfoSize;
            response.LevelInfos->push_back(stored.Info);
        }
    }
    response.IsNextPageEmpty = skip + request.Count >= order.size();
    return response;
}

GetLevelsServer LevelStore::Handle(const GetLevelsClient& request) {
    GetLevelsServer response;
    // An absent list is a failure, while an empty list succeeds with no levels.
    if (!request.Ids) {
        return response;
    }
    response.IsSuccess = true;
    response.Levels.emplace();
    std::size_t size = ReplyHeadroom;
    for (const std::int32_t id : *request.Ids) {
        const auto found = _levels.find(id);
        // Repeats are dropped before the size is added, so a level is never counted twice.
        if (found == _levels.end() || response.Levels->contains(id)) {
            continue;
        }
        // A level that would push the reply over the frame limit is left out; the
        // client asks again for the levels it still lacks.
        if (size + found->second.EncodedSize > Utilites::MaxBodyLength) {
            continue;
        }
        size += found->second.EncodedSize;
        response.Levels->emplace(id, found->second.Level);
    }
    return response;
}

PlayLevelServer LevelStore::Handle(const PlayLevelClient& request) {
    PlayLevelServer response;
    const auto found = _levels.find(request.Id);
    if (found != _levels.end()) {
        LevelInfo& info = *found->second.Info;
        // The count stays at its maximum instead of overflowing.
        if (info.PlayedTimes < std::numeric_limits<std::int32_t>::max()) {
            ++info.PlayedTimes;
        }
        info.LastPlayedTime = DateTime::UtcNow();
        response.IsSuccess = true;
    }
    return response;
}

RateLevelServer LevelStore::Handle(const RateLevelClient& request) {
    RateLevelServer response;
    response.Id = request.Id;
    const auto found = _levels.find(request.Id);
    if (found == _levels.end()) {
        return response;
    }
    // Withdraws the old rating, then adds the new one. With ratings 4 and 5 (sum 9, count 2),
    // changing the 4 to a 2 goes to sum 5, count 1, then sum 7, count 2, for an average of 3.5.
    StoredLevel& stored = found->second;
    LevelInfo& info = *stored.Info;
    // The old rating is the client's word; never let it take the sums below zero.
    if (request.OldRate > 0 && info.RateTimes > 0) {
        stored.RateSum = std::max<std::int64_t>(0, stored.RateSum - request.OldRate);
        --info.RateTimes;
    }
    if (request.NewRate > 0 && info.RateTimes < std::numeric_limits<std::int32_t>::max()) {
        stored.RateSum += request.NewRate;
        ++info.RateTimes;
    }
    // A claimed old rating may differ from the one given. If a single 5 is withdrawn as a 3, the
    // sum is left at 2 with no ratings, and without this reset it would distort the next average.
    if (info.RateTimes == 0) {
        stored.RateSum = 0;
    }
    info.Rate = info.RateTimes > 0 ? static_cast<float>(static_cast<double>(stored.RateSum) / info.RateTimes) : 0.0f;
    response.IsSuccess = true;
    response.Rate = request.NewRate;
    response.TotalRate = info.Rate;
    return response;
}

CheckLevelsServer LevelStore::Handle(const CheckLevelsClient& request) {
    CheckLevelsServer response;
    response.DeletedIds.emplace();
    if (!request.Ids) {
        return response;
    }
    // Counts every id at its largest size: a body limit of 1064 bytes would allow (1064 - 64) / 5
    // = 200 ids.
    const std::size_t most = (Utilites::MaxBodyLength - ReplyHeadroom) / MaxIdBytes;
    std::set<std::int32_t> seen;
    for (const std::int32_t id : *request.Ids) {
        // Ids after this point are not looked at, so when the list is full, an id missing from it
        // may still be a deleted one.
        if (response.DeletedIds->size() == most) {
            break;
        }
        if (!_levels.contains(id) && seen.insert(id).second) {
            response.DeletedIds->push_back(id);
        }
    }
    return response;
}
