#pragma once
// The download cache of levels published on the level server: files named after the
// level id in "CustomLevels/Cache", trimmed to the newest 100.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct CustomLevel;

/// Static cache. A level is cached when its file exists; the levels it lacks are
/// asked of the server through the request sender the network client installs.
/// Main thread only.
class CustomLevelsCache {
public:
    /// Receives each level asked for: at once from a file, or when the server answers.
    using OnGet = std::function<void(std::int32_t id, const std::shared_ptr<CustomLevel>& level)>;
    /// Sends one request for the levels of these ids (the network client installs it,
    /// so the cache stays below the network layer).
    using RequestSender = std::function<void(const std::vector<std::int32_t>& ids)>;

    /// The cache's subfolder of the level folder.
    static constexpr const char* Path = "Cache";
    /// Files kept after each answer: the newest ones.
    static constexpr std::size_t MaxFiles = 100;

    /// Makes `onGetAction` the pending callback (replacing any), hands it every cached
    /// level of `ids` in their order, and asks the server for the rest in one request.
    static void Get(const std::vector<std::int32_t>& ids, OnGet onGetAction);
    /// The same without a callback; the pending one is kept.
    static void Get(const std::vector<std::int32_t>& ids);
    /// The server's answer: saves the levels not yet cached, hands every one to the
    /// pending callback, which is then cleared, and trims the cache. Levels that fail
    /// the checks of a level from outside are neither saved nor handed on.
    static void Add(const std::map<std::int32_t, std::shared_ptr<CustomLevel>>& customLevels);

    /// The file name of a level id: its decimal text, with "n" for a minus sign so
    /// that the name survives the name correction and -5 never meets 5.
    static std::string FileName(std::int32_t id);
    /// Installs the sender of requests; an empty one drops them with a log line.
    static void SetRequestSender(RequestSender sender);
    /// Forgets the pending callback (tests, and a new session).
    static void Reset();

private:
    static void Collect(const std::vector<std::int32_t>& ids, const OnGet* onGet);
    static void Trim();
    static OnGet _onGetAction;
    static RequestSender _sender;
};
