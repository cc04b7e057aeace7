/*
 * Turns one request frame into one reply body: the packet type picks a decoder, the decoded
 * request goes to its handler, and the handler reads or changes the storage and serializes a
 * response. Handlers check limits before they touch the storage, and those that build lists keep a
 * running byte count so the reply stays within one frame. Errors thrown along the way end in a
 * default-built response of the same type, with the reason left in a string for the caller.
 * Framing is a separate, last step that adds the header to a finished body.
 */
#include "tools/level_server/level_store.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "net/protocol/serializer.h"
#include "net/protocol/utilites.h"
#include "tools/level_server/memory_level_storage.h"

namespace {

// Room for a reply body's own bytes besides its list.
constexpr std::size_t ReplyHeadroom = 64;
// The most an id takes in a body (a five-byte count).
constexpr std::size_t MaxIdBytes = 5;

// The type number comes from the response class itself, so a body cannot be paired with another
// packet's type.
template <class TResponse>
LevelStoreReply ReplyOf(const TResponse& response) {
    return {TResponse::TypeAttribute.Type, Serializer::Serialize(response)};
}

// Bytes of a listing inside a GetLevelInfosServer body: a presence byte, and
// room for its counts to grow to five bytes each.
std::size_t ListingWireSize(const LevelInfo& info) {
    // Serializes the listing just to measure it, then adds 1 + 2 * 5 = 11 bytes of allowance.
    return Serializer::Serialize(info).size() + 1 + 2 * MaxIdBytes;
}

}  // namespace

LevelStore::LevelStore() : LevelStore(LevelStoreLimits{}) {}

LevelStore::LevelStore(const LevelStoreLimits& limits, std::unique_ptr<LevelStorage> storage)
    : _limits(limits), _storage(storage ? std::move(storage) : std::make_unique<MemoryLevelStorage>()) {}

// The request type selects the Handle overload, while the response type matters here only for the
// failure answer. Only decoding errors are caught at this level; whatever a handler throws passes
// on to Answer.
template <class TRequest, class TResponse>
LevelStoreReply LevelStore::Decode(const PacketInfo& frame, std::string& problem) {
    TRequest request;
    try {
        request = Serializer::Deserialize<TRequest>(frame.Body());
    } catch (const SerializerError& error) {
        problem = std::string(engine::RecordName<TRequest>()) + ": " + error.what();
        return ReplyOf(TResponse{});
    }
    return Handle(request, problem);
}

std::optional<LevelStoreReply> LevelStore::Answer(const PacketInfo& request, std::string& problem) {
    try {
        // A type number that matches no case, like Test, runs past the switch to the ending that
        // returns no answer.
        switch (static_cast<PacketType>(request.Type())) {
            case PacketType::SaveLevel: return Decode<SaveLevelClient, SaveLevelServer>(request, problem);
            case PacketType::RemoveLevel: return Decode<RemoveLevelClient, RemoveLevelServer>(request, problem);
            case PacketType::GetLevelInfos: return Decode<GetLevelInfosClient, GetLevelInfosServer>(request, problem);
            case PacketType::GetLevels: return Decode<GetLevelsClient, GetLevelsServer>(request, problem);
            case PacketType::PlayLevel: return Decode<PlayLevelClient, PlayLevelServer>(request, problem);
            case PacketType::RateLevel: return Decode<RateLevelClient, RateLevelServer>(request, problem);
            case PacketType::CheckLevels: return Decode<CheckLevelsClient, CheckLevelsServer>(request, problem);
            case PacketType::Test: break;
        }
    } catch (const std::exception& error) {
        // Out of memory, a storage that cannot write, a reply that cannot be built:
        // this request fails (a storage change is all or nothing), the rest carry on.
        problem = "packet type " + std::to_string(request.Type()) + " failed: " + error.what();
        return FailureAnswer(request.Type());
    }
    problem = "packet type " + std::to_string(request.Type()) + " has no request; frame ignored";
    return std::nullopt;
}

// Builds default responses without touching the storage, so it works when the storage is what
// failed. Its cases must match those in Answer: a request type handled there but absent here would
// get no answer at all when its handler throws.
std::optional<LevelStoreReply> LevelStore::FailureAnswer(std::int32_t packetType) {
    switch (static_cast<PacketType>(packetType)) {
        case PacketType::SaveLevel: return ReplyOf(SaveLevelServer{});
        case PacketType::RemoveLevel: return ReplyOf(RemoveLevelServer{});
        case PacketType::GetLevelInfos: return ReplyOf(GetLevelInfosServer{});
        case PacketType::GetLevels: return ReplyOf(GetLevelsServer{});
        case PacketType::PlayLevel: return ReplyOf(PlayLevelServer{});
        case PacketType::RateLevel: return ReplyOf(RateLevelServer{});
        case PacketType::CheckLevels: return ReplyOf(CheckLevelsServer{});
        case PacketType::Test: break;
    }
    return std::nullopt;
}

// Writes body length, packet id, type, then body; the length counts the body alone. The size check
// comes first because the length is then narrowed to 32 bits.
std::vector<std::uint8_t> LevelStore::Frame(const LevelStoreReply& reply, std::uint8_t id) {
    if (reply.Body.size() > Utilites::MaxBodyLength) {
        throw std::length_error("an answer of " + std::to_string(reply.Body.size()) + " bytes is over the frame limit");
    }
    std::vector<std::uint8_t> frame = Utilites::GetDynamicBytes(static_cast<std::int32_t>(reply.Body.size()));
    frame.push_back(id);
    const std::vector<std::uint8_t> type = Utilites::GetDynamicBytes(reply.Type);
    frame.insert(frame.end(), type.begin(), type.end());
    frame.insert(frame.end(), reply.Body.begin(), reply.Body.end());
    return frame;
}

// Keeps the first occurrence of each id in request order. With a cap of 2, the ids 7, 7, 9, 4 give
// 7 and 9, and the loop stops on reaching 4. Reaching the cap fills `problem` although the request
// goes on, so a filled `problem` does not by itself mean failure.
std::vector<std::int32_t> LevelStore::DistinctIds(const std::vector<std::int32_t>& ids, std::string& problem) const {
    std::vector<std::int32_t> distinct;
    std::set<std::int32_t> seen;
    for (const std::int32_t id : ids) {
        if (distinct.size() == _limits.MaxIdsPerRequest) {
            problem = "only the first " + std::to_string(_limits.MaxIdsPerRequest) + " ids of " +
                      std::to_string(ids.size()) + " are looked up";
            break;
        }
        if (seen.insert(id).second) {
            distinct.push_back(id);
        }
    }
    return distinct;
}

LevelStoreReply LevelStore::Handle(const SaveLevelClient& request, std::string& problem) {
    SaveLevelServer response;
    // Captures the response by reference, so a refusal carries whatever is set by then: the level
    // name is in it only once the name checks have passed. IsSuccess is not set until the level is
    // stored.
    const auto refuse = [&](const std::string& why) {
        problem = "SaveLevelClient refused: " + why;
        return ReplyOf(response);
    };
    if (!request.Level) {
        return refuse("no level");
    }
    // The reply echoes the name, so only a name within the cap goes back.
    // Absent names travel as absent; only present ones can be too long.
    const auto tooLong = [this](const std::optional<std::string>& name) {
        return name && name->size() > _limits.MaxNameBytes;
    };
    if (tooLong(request.Level->Name) || tooLong(request.PlayerName)) {
        return refuse("a name is over " + std::to_string(_limits.MaxNameBytes) + " bytes");
    }
    response.LevelName = request.Level->Name;
    const std::size_t items = request.Level->LevelItemsInfo ? request.Level->LevelItemsInfo->size() : 0;
    if (items > _limits.MaxItemsPerLevel) {
        return refuse("the level has " + std::to_string(items) + " items, over " +
                      std::to_string(_limits.MaxItemsPerLevel));
    }
    // These bytes are what a download later copies in behind a presence byte, so they must stay
    // the plain serialized level. The size test below adds up the same terms as the one in the
    // GetLevelsClient handler; if it were looser, a level could be accepted that no download could
    // ever return.
    std::vector<std::uint8_t> levelBytes = Serializer::Serialize(*request.Level);
    // A presence byte and the key beside it in a download.
    if (levelBytes.size() + 1 + MaxIdBytes + ReplyHeadroom > Utilites::MaxBodyLength) {
        return refuse("the level could never be sent back in one frame");
    }
    const LevelInfo info(request.Level->Name, request.PlayerName);
    const std::size_t held = levelBytes.size() + ListingHeldBytes(info);
    // Filling a cap exactly is allowed: with MaxLevels at 10,000, a store of 9,999 takes one more
    // and a store of 10,000 refuses. The check and the Add below are separate steps, which holds
    // because the store is used from one thread.
    if (_storage->LevelCount() >= _limits.MaxLevels || _storage->HeldBytes() + held > _limits.MaxStoredBytes) {
        return refuse("the server holds its most levels (" + std::to_string(_limits.MaxLevels) + " levels or " +
                      std::to_string(_limits.MaxStoredBytes) + " bytes)");
    }
    // The bytes are moved away here, so their size has to be taken before this call. A
    // StorageError leaves through Answer, which sends the failure answer instead of this response.
    response.Id = _storage->Add(info, std::move(levelBytes));
    if (response.Id == 0) {
        return refuse("no ids left");
    }
    response.IsSuccess = true;
    return ReplyOf(response);
}

// The id is echoed on failure too. An unknown id and a wrong author give the same answer, and
// neither fills `problem`.
LevelStoreReply LevelStore::Handle(const RemoveLevelClient& request, std::string&) {
    RemoveLevelServer response;
    response.Id = request.Id;
    response.IsSuccess = _storage->Remove(request.Id, request.PlayerName);
    return ReplyOf(response);
}

// Works in two modes: a present id list, even an empty one, looks up just those ids and ignores
// page and sort order; otherwise one page of the sorted listing is returned.
LevelStoreReply LevelStore::Handle(const GetLevelInfosClient& request, std::string& problem) {
    GetLevelInfosServer response;
    response.IsSuccess = true;
    response.LevelInfos.emplace();
    std::size_t size = ReplyHeadroom;
    // Adds a listing only if the whole reply still fits, and otherwise returns false with the
    // count and list unchanged.
    const auto add = [&](const LevelInfo& info) {
        const std::size_t wireSize = ListingWireSize(info);
        if (size + wireSize > Utilites::MaxBodyLength) {
            return false;
        }
        size += wireSize;
        response.LevelInfos->push_back(std::make_shared<LevelInfo>(info));
        return true;
    };
    if (request.Ids) {
        for (const std::int32_t id : DistinctIds(*request.Ids, problem)) {
            if (const auto listing = _storage->Find(id)) {
                // The result is ignored on purpose of the lookup: after a listing that does not
                // fit, a smaller one further on still may.
                add(listing->Info);
            }
        }
        response.IsNextPageEmpty = true;
        return ReplyOf(response);
    }
    // Widened before multiplying, so the product is computed in size_t. Pages count from zero:
    // page 3 with a count of 20 skips 60 listings.
    const std::size_t skip = static_cast<std::size_t>(request.Page) * request.Count;
    for (const LevelInfo& info : _storage->Page(request.SortType, skip, request.Count)) {
        // Stops at the first listing that does not fit, so a page has no gaps in its order.
        if (!add(info)) {
            break;
        }
    }
    // For skip 60 and count 20, 80 published levels mean the next page is empty, and 81 mean it is
    // not.
    response.IsNextPageEmpty = skip + request.Count >= _storage->LevelCount();
    return ReplyOf(response);
}

LevelStoreReply LevelStore::Handle(const GetLevelsClient& request, std::string& problem) {
    if (!request.Ids) {
        return ReplyOf(GetLevelsServer{});
    }
    // The body of a GetLevelsServer written from the kept bytes: success, the
    // dictionary's presence and count, then each id with its level.
    std::vector<std::pair<std::int32_t, std::shared_ptr<const std::vector<std::uint8_t>>>> levels;
    // Counts the reply at its largest: a single level of 200 bytes makes it 64 + 200 + 1 + 5 =
    // 270.
    std::size_t size = ReplyHeadroom;
    for (const std::int32_t id : DistinctIds(*request.Ids, problem)) {
        auto bytes = _storage->LevelBytes(id);
        // A level that would push the reply over the frame limit is left out; the
        // client asks again for the levels it still lacks.
        if (!bytes || size + bytes->size() + 1 + MaxIdBytes > Utilites::MaxBodyLength) {
            continue;
        }
        size += bytes->size() + 1 + MaxIdBytes;
        levels.emplace_back(id, std::move(bytes));
    }
    // Entries go out by ascending id whatever order the request used. Keys cannot repeat, since
    // DistinctIds has removed duplicates.
    std::sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Serializer::KSWriter writer;
    Serializer::WriteBool(writer, true);
    writer.WriteByte(Serializer::FLAG_NOT_NULL);
    // The count precedes the entries, which is why the levels are gathered and filtered before
    // anything is written.
    writer.WriteDynamic(static_cast<std::int32_t>(levels.size()));
    for (const auto& [id, bytes] : levels) {
        writer.WriteDynamic(id);
        writer.WriteByte(Serializer::FLAG_NOT_NULL);
        writer.WriteBytes(*bytes);
    }
    return {GetLevelsServer::TypeAttribute.Type, writer.TakeBytes()};
}

// The play is stamped with the server's own UTC time; an id that is not published gives a failure
// without a `problem`.
LevelStoreReply LevelStore::Handle(const PlayLevelClient& request, std::string&) {
    PlayLevelServer response;
    response.IsSuccess = _storage->AddPlay(request.Id, DateTime::UtcNow());
    return ReplyOf(response);
}

LevelStoreReply LevelStore::Handle(const RateLevelClient& request, std::string& problem) {
    RateLevelServer response;
    response.Id = request.Id;
    // Checked before the storage call so that bad rates get a logged reason; past this point, no
    // listing means the level does not exist.
    if (request.OldRate > RatingCounts::MaxRate || request.NewRate > RatingCounts::MaxRate) {
        problem = "RateLevelClient refused: rates go from 0 to " + std::to_string(RatingCounts::MaxRate);
        return ReplyOf(response);
    }
    if (const auto listing = _storage->Rate(request.Id, request.OldRate, request.NewRate)) {
        response.IsSuccess = true;
        response.Rate = request.NewRate;
        // Rate returns the player's own new rating, while TotalRate is the level's rating after
        // the change.
        response.TotalRate = listing->Info.Rate;
    }
    return ReplyOf(response);
}

// Reports the ids the storage does not know, whether removed or never published. Without an id
// list the answer is an empty list, not an absent one. Ids beyond the request cap are not reported
// at all, so their absence from the answer does not prove those levels still exist.
LevelStoreReply LevelStore::Handle(const CheckLevelsClient& request, std::string& problem) {
    CheckLevelsServer response;
    response.DeletedIds.emplace();
    if (!request.Ids) {
        return ReplyOf(response);
    }
    // MaxIdsPerRequest ids of at most five bytes each always fit in one frame.
    for (const std::int32_t id : DistinctIds(*request.Ids, problem)) {
        if (!_storage->Find(id)) {
            response.DeletedIds->push_back(id);
        }
    }
    return ReplyOf(response);
}
