/*
 * Hooks into the engine's log for the length of a scope and stores each message with its level
 * under a mutex, so tests can count or list what was logged, from other threads too.
 */
#pragma once
// Collects the log messages written while it lives, and keeps them off stderr.

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/log.h"

namespace enginetest {

class LogCapture {
public:
    struct Entry {
        std::string text;
        engine::LogLevel level;
    };

    LogCapture() {
        engine::Log::SetConsoleSink(false);
        // The hook keeps a pointer to this object, so the object must stay where it is until the
        // destructor removes the hook by its token.
        _token = engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogLevel level) {
            std::lock_guard lock(_mutex);
            _entries.push_back({text, level});
        });
    }
    ~LogCapture() {
        engine::Log::RemoveHook(_token);
        engine::Log::SetConsoleSink(true);
    }

    // Returns a copy, so the caller can go through it without the lock while logging continues.
    std::vector<Entry> Entries() const {
        std::lock_guard lock(_mutex);
        return _entries;
    }
    /// How many messages of the level contain the text.
    int Count(engine::LogLevel level, const std::string& part) const {
        std::lock_guard lock(_mutex);
        return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [&](const Entry& e) {
            return e.level == level && e.text.find(part) != std::string::npos;
        }));
    }
    bool Empty() const {
        std::lock_guard lock(_mutex);
        return _entries.empty();
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _entries.clear();
    }

private:
    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
    int _token = 0;
};

}  // namespace enginetest
