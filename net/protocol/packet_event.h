#pragma once
// A static event of decoded packets: subscribers added and removed without a
// lock (copy the list, swap it in, retry on a race), called in subscription order.

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

/// Subscribers of one kind of decoded packet.
template <class TPacket>
class PacketEvent {
public:
    /// A subscriber; it gets the very object the handler acted on.
    using Subscriber = std::function<void(const TPacket& packet)>;

    /// Adds a subscriber; the returned token removes it.
    int Add(Subscriber subscriber) {
        const int token = _nextToken.fetch_add(1);
        Update([&](List& list) { list.push_back({token, std::move(subscriber)}); });
        return token;
    }

    /// Removes the subscriber of `token`; an unknown token changes nothing.
    void Remove(int token) {
        Update([&](List& list) { std::erase_if(list, [&](const Entry& entry) { return entry.Token == token; }); });
    }

    /// Whether anyone subscribed.
    bool HasSubscribers() const {
        const auto list = _list.load();
        return list && !list->empty();
    }

    /// Calls every subscriber in the order they subscribed; a subscriber that
    /// throws stops the ones after it, and the error reaches the caller.
    void Invoke(const TPacket& packet) const {
        const auto list = _list.load();  // a subscriber that unsubscribes does not disturb this call
        if (!list) {
            return;
        }
        for (const Entry& entry : *list) {
            entry.Call(packet);
        }
    }

private:
    struct Entry {
        int Token;
        Subscriber Call;
    };
    using List = std::vector<Entry>;

    template <class TChange>
    void Update(TChange&& change) {
        std::shared_ptr<const List> current = _list.load();
        while (true) {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            change(*next);
            if (_list.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) {
                return;
            }
        }
    }

    std::atomic<std::shared_ptr<const List>> _list;
    std::atomic<int> _nextToken{1};
};
