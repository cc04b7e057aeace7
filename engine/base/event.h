#pragma once
// Multicast events with removable handlers.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/log.h"

namespace engine {

namespace detail {

/// What an event and its subscriptions share, so either may outlive the other.
struct EventCore {
    virtual ~EventCore() = default;
    virtual void Remove(std::uint64_t id) = 0;
    virtual bool Contains(std::uint64_t id) const = 0;
};

}  // namespace detail

/// Keeps one handler subscribed; removing it (or destroying this) unsubscribes.
/// Outliving the event is harmless. Move-only.
class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept
        : _core(std::move(other._core)), _id(std::exchange(other._id, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Remove();
            _core = std::move(other._core);
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Remove(); }

    /// Unsubscribes now; later calls do nothing.
    void Remove() {
        if (auto core = _core.lock()) core->Remove(_id);
        _core.reset();
        _id = 0;
    }
    /// True while the handler is subscribed to a living event.
    bool IsActive() const {
        auto core = _core.lock();
        return core && core->Contains(_id);
    }

private:
    template <typename... Args>
    friend class Event;
    Subscription(std::weak_ptr<detail::EventCore> core, std::uint64_t id) : _core(std::move(core)), _id(id) {}

    std::weak_ptr<detail::EventCore> _core;
    std::uint64_t _id = 0;
};

/// A multicast event. Handlers run in the order they were added. During a dispatch
/// a handler may add or remove handlers, itself included: handlers added then wait
/// for the next dispatch, handlers removed then are not called afterwards. A handler
/// that throws is logged (Log::Exception) and the others still run. One thread only.
template <typename... Args>
class Event {
public:
    /// A handler's signature.
    using Handler = std::function<void(Args...)>;

    Event() : _core(std::make_shared<Core>()) {}
    /// A dispatch running while the event is destroyed calls no further handler.
    ~Event() { Clear(); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Subscribes a handler; it stays subscribed as long as the returned token lives.
    [[nodiscard]] Subscription Add(Handler handler) {
        std::uint64_t id = _core->nextId++;
        _core->entries.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return Subscription(_core, id);
    }
    /// Unsubscribes the token's handler (the same as token.Remove()).
    void Remove(Subscription& token) { token.Remove(); }

    /// Calls every subscribed handler with the arguments.
    void Invoke(Args... args) {
        std::shared_ptr<Core> core = _core;  // a handler may destroy this event
        std::size_t count = core->entries.size();
        ++core->dispatchDepth;
        for (std::size_t i = 0; i < count; ++i) {
            std::shared_ptr<Handler> handler = core->entries[i].handler;  // survives its own removal
            if (!handler) continue;
            try {
                (*handler)(args...);
            } catch (const std::exception& error) {
                Log::Exception(error);
            } catch (...) {
                Log::Exception("event handler threw a non-standard exception");
            }
        }
        if (--core->dispatchDepth == 0) core->Compact();
    }

    /// Unsubscribes every handler; their tokens become inactive.
    void Clear() {
        for (auto& entry : _core->entries) entry.handler.reset();
        _core->removed = true;
        if (_core->dispatchDepth == 0) _core->Compact();
    }
    /// Number of subscribed handlers.
    std::size_t Count() const {
        std::size_t count = 0;
        for (const auto& entry : _core->entries) count += entry.handler ? 1 : 0;
        return count;
    }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Handler> handler;  // null once removed
    };
    struct Core : detail::EventCore {
        std::vector<Entry> entries;
        std::uint64_t nextId = 1;
        int dispatchDepth = 0;
        bool removed = false;

        void Remove(std::uint64_t id) override {
            for (auto& entry : entries) {
                if (entry.id == id) {
                    entry.handler.reset();
                    removed = true;
                    break;
                }
            }
            if (dispatchDepth == 0) Compact();
        }
        bool Contains(std::uint64_t id) const override {
            for (const auto& entry : entries) {
                if (entry.id == id) return entry.handler != nullptr;
            }
            return false;
        }
        // Removal during a dispatch only empties the entry, so the indices a running
        // dispatch walks stay valid; the slots go once the outermost dispatch ends.
        void Compact() {
            if (!removed) return;
            std::erase_if(entries, [](const Entry& entry) { return !entry.handler; });
            removed = false;
        }
    };

    std::shared_ptr<Core> _core;
};

}  // namespace engine
