/*
 * Keeps what each outgoing request asked for in one queue per kind, so that its answer can be
 * compared with it. Note picks the queue by the packet's dynamic type, and packets of other types,
 * such as play requests, leave no entry. The Take methods remove the front entry whether or not it
 * matches, so requests must be noted in the order they are sent.
 */
#include "net/client/sent_requests.h"

#include "net/protocol/level_exchange_packets.h"

void SentRequests::Note(const ClientPacket& packet, double now) {
    if (const auto* save = dynamic_cast<const SaveLevelClient*>(&packet)) {
        Push(_publications, save->Level ? save->Level->Name : std::nullopt);
    } else if (const auto* remove = dynamic_cast<const RemoveLevelClient*>(&packet)) {
        Push(_removals, remove->Id);
    } else if (const auto* rate = dynamic_cast<const RateLevelClient*>(&packet)) {
        Push(_ratings, rate->Id);
    } else if (const auto* page = dynamic_cast<const GetLevelInfosClient*>(&packet)) {
        // A request sent at 5.0 is still kept at 15.0 and dropped at 15.1.
        while (!_pages.empty() && now - _pages.front().SentAt > PageAnswerTimeout) {
            _pages.pop_front();
        }
        for (Page& earlier : _pages) {
            earlier.IsLatest = false;
        }
        Page sent;
        sent.SentAt = now;
        sent.IsOfIds = page->Ids.has_value();
        sent.Ids = page->Ids.value_or(std::vector<std::int32_t>{});
        // A listing of ids expects one entry per id, a server order its page size.
        sent.Count = page->Ids ? page->Ids->size() : page->Count;
        sent.IsLatest = true;
        Push(_pages, std::move(sent));
    } else if (const auto* download = dynamic_cast<const GetLevelsClient*>(&packet)) {
        Push(_downloads, download->Ids.value_or(std::vector<std::int32_t>{}));
    } else if (const auto* check = dynamic_cast<const CheckLevelsClient*>(&packet)) {
        Push(_checks, check->Ids.value_or(std::vector<std::int32_t>{}));
    }
}

void SentRequests::Clear() {
    *this = SentRequests{};
}

bool SentRequests::TakePublication(const std::optional<std::string>& levelName) {
    const auto sent = Pop(_publications);
    // The outer optional tells whether a request waited, the inner one whether its level had a
    // name.
    return sent && *sent == levelName;
}

bool SentRequests::TakeRemoval(std::int32_t id) {
    const auto sent = Pop(_removals);
    return sent && *sent == id;
}

bool SentRequests::TakeRating(std::int32_t id) {
    const auto sent = Pop(_ratings);
    return sent && *sent == id;
}

std::optional<SentRequests::Page> SentRequests::TakePage() {
    return Pop(_pages);
}

std::optional<std::vector<std::int32_t>> SentRequests::TakeDownload() {
    return Pop(_downloads);
}

std::optional<std::vector<std::int32_t>> SentRequests::TakeCheck() {
    return Pop(_checks);
}
