#pragma once
// The requests sent on the current connection that still wait for their
// answer, so that an answer can be checked against what was asked. The server
// answers one connection's requests in order, so each answer belongs to the
// oldest waiting request of its packet type.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "net/protocol/packet.h"

/// Waiting requests per packet type; main thread only. Cleared when a
/// connection is lost, since no answer can come for it any more.
class SentRequests {
public:
    /// Requests kept per packet type; past it the oldest is forgotten and its
    /// answer, should it still come, is refused as not asked for.
    static constexpr std::size_t MaxPerType = 64;
    /// A page request unanswered for this many seconds of real time is forgotten
    /// when the next one is sent, so a server that never answers one cannot hold
    /// back every later page.
    static constexpr double PageAnswerTimeout = 10.0;

    /// A page request as sent.
    struct Page {
        /// Whether given levels were listed (favourites, own levels) rather than a server order.
        bool IsOfIds = false;
        /// The listed ids when IsOfIds.
        std::vector<std::int32_t> Ids;
        /// Entries asked for.
        std::size_t Count = 0;
        /// No later page request waits: its answer is the one to show.
        bool IsLatest = false;
        /// When it was sent, in seconds of real time.
        double SentAt = 0;
    };

    /// Notes a request that was handed to the connection at `now` (seconds of real time).
    void Note(const ClientPacket& packet, double now);
    /// Forgets every waiting request.
    void Clear();

    /// The oldest waiting publication; true when it published `levelName`.
    bool TakePublication(const std::optional<std::string>& levelName);
    /// The oldest waiting deletion; true when it deleted `id`.
    bool TakeRemoval(std::int32_t id);
    /// The oldest waiting rating; true when it rated `id`.
    bool TakeRating(std::int32_t id);
    /// The oldest waiting page request.
    std::optional<Page> TakePage();
    /// The ids of the oldest waiting download.
    std::optional<std::vector<std::int32_t>> TakeDownload();
    /// The ids of the oldest waiting check.
    std::optional<std::vector<std::int32_t>> TakeCheck();

    /// Page requests waiting for their answer.
    std::size_t WaitingPages() const { return _pages.size(); }

private:
    template <class T>
    static void Push(std::deque<T>& queue, T value) {
        if (queue.size() == MaxPerType) {
            queue.pop_front();
        }
        queue.push_back(std::move(value));
    }
    template <class T>
    static std::optional<T> Pop(std::deque<T>& queue) {
        if (queue.empty()) {
            return std::nullopt;
        }
        std::optional<T> front(std::in_place, std::move(queue.front()));
        queue.pop_front();
        return front;
    }

    std::deque<std::optional<std::string>> _publications;
    std::deque<std::int32_t> _removals;
    std::deque<std::int32_t> _ratings;
    std::deque<Page> _pages;
    std::deque<std::vector<std::int32_t>> _downloads;
    std::deque<std::vector<std::int32_t>> _checks;
};
