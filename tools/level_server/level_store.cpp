#include "tools/level_server/level_store.h"

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

#include "net/protocol/serializer.h"
#include "net/protocol/utilites.h"

namespace {

// Decodes the request and answers it; a damaged body gets the failure response.
template <class TRequest, class TResponse>
std::unique_ptr<ServerPacket> Decode(LevelStore& store, const PacketInfo& frame, std::string& problem) {
    try {
        return std::make_unique<TResponse>(store.Handle(Serializer::Deserialize<TRequest>(frame.Body())));
    } catch (const SerializerError& error) {
        problem = std::string(engine::RecordName<TRequest>()) + ": " + error.what();
        return std::make_unique<TResponse>();
    }
}

// Room for a GetLevelsServer body's own bytes besides its levels.
constexpr std::size_t ReplyHeadroom = 64;

}  // namespace

std::unique_ptr<ServerPacket> LevelStore::Answer(const PacketInfo& request, std::string& problem) {
    switch (static_cast<PacketType>(request.Type())) {
        case PacketType::SaveLevel: return Decode<SaveLevelClient, SaveLevelServer>(*this, request, problem);
        case PacketType::RemoveLevel: return Decode<RemoveLevelClient, RemoveLevelServer>(*this, request, problem);
        case PacketType::GetLevelInfos:
            return Decode<GetLevelInfosClient, GetLevelInfosServer>(*this, request, problem);
        case PacketType::GetLevels: return Decode<GetLevelsClient, GetLevelsServer>(*this, request, problem);
        case PacketType::PlayLevel: return Decode<PlayLevelClient, PlayLevelServer>(*this, request, problem);
        case PacketType::RateLevel: return Decode<RateLevelClient, RateLevelServer>(*this, request, problem);
        case PacketType::CheckLevels: return Decode<CheckLevelsClient, CheckLevelsServer>(*this, request, problem);
        case PacketType::Test: break;
    }
    problem = "packet type " + std::to_string(request.Type()) + " has no request; frame ignored";
    return nullptr;
}

SaveLevelServer LevelStore::Handle(const SaveLevelClient& request) {
    SaveLevelServer response;
    if (request.Level) {
        response.LevelName = request.Level->Name;
    }
    if (!request.Level || _nextId == std::numeric_limits<std::int32_t>::max()) {
        return response;
    }
    StoredLevel stored;
    stored.EncodedSize = Serializer::Serialize(*request.Level).size() + 1 + 5;  // presence byte, key
    if (stored.EncodedSize + ReplyHeadroom > Utilites::MaxBodyLength) {
        return response;  // could never be downloaded in one frame
    }
    stored.Level = request.Level;
    stored.Info = std::make_shared<LevelInfo>(request.Level->Name, request.PlayerName);
    stored.Info->Id = _nextId++;
    response.IsSuccess = true;
    response.Id = stored.Info->Id;
    _levels.emplace(response.Id, std::move(stored));
    return response;
}

RemoveLevelServer LevelStore::Handle(const RemoveLevelClient& request) {
    RemoveLevelServer response;
    response.Id = request.Id;
    const auto found = _levels.find(request.Id);
    if (found != _levels.end() && found->second.Info->PlayerName == request.PlayerName) {
        _levels.erase(found);
        response.IsSuccess = true;
    }
    return response;
}

GetLevelInfosServer LevelStore::Handle(const GetLevelInfosClient& request) {
    GetLevelInfosServer response;
    response.IsSuccess = true;
    response.LevelInfos.emplace();
    if (request.Ids) {
        std::set<std::int32_t> seen;
        for (const std::int32_t id : *request.Ids) {
            const auto found = _levels.find(id);
            if (found != _levels.end() && seen.insert(id).second) {
                response.LevelInfos->push_back(found->second.Info);
            }
        }
        response.IsNextPageEmpty = true;
        return response;
    }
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
            case LevelsSortType::Date:
            default:
                if (a->CreatedTime.Ticks() != b->CreatedTime.Ticks()) {
                    return a->CreatedTime.Ticks() > b->CreatedTime.Ticks();
                }
                break;
        }
        return a->Id > b->Id;
    };
    const std::size_t skip = static_cast<std::size_t>(request.Page) * request.Count;
    const std::size_t end = std::min(order.size(), skip + request.Count);
    if (skip < end) {
        std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(end), order.end(), isBefore);
        for (std::size_t i = skip; i < end; ++i) {
            response.LevelInfos->push_back(_levels.at(order[i]->Id).Info);
        }
    }
    response.IsNextPageEmpty = skip + request.Count >= order.size();
    return response;
}

GetLevelsServer LevelStore::Handle(const GetLevelsClient& request) {
    GetLevelsServer response;
    if (!request.Ids) {
        return response;
    }
    response.IsSuccess = true;
    response.Levels.emplace();
    std::size_t size = ReplyHeadroom;
    for (const std::int32_t id : *request.Ids) {
        const auto found = _levels.find(id);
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
    std::set<std::int32_t> seen;
    for (const std::int32_t id : *request.Ids) {
        if (!_levels.contains(id) && seen.insert(id).second) {
            response.DeletedIds->push_back(id);
        }
    }
    return response;
}
