/*
 * Serves requested level ids from files in the cache folder and passes the ids it could not load
 * to the installed sender in one call. The answer arrives later through Add, which checks, stores
 * and hands on the levels, then trims the folder. The two halves share one static callback: Get
 * with a callback sets it and Add takes it, so at most one is waiting at a time.
 */
#include "editor/storage/custom_levels_cache.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "editor/storage/custom_levels_manager.h"
#include "foundation/custom_level/custom_level.h"
#include "foundation/custom_level/custom_level_check.h"

CustomLevelsCache::OnGet CustomLevelsCache::_onGetAction;
CustomLevelsCache::RequestSender CustomLevelsCache::_sender;

std::string CustomLevelsCache::FileName(std::int32_t id) {
    if (id >= 0) return std::to_string(id);
    // Widened before the sign is flipped, because the smallest id has no positive 32-bit
    // counterpart: -2147483648 becomes "n2147483648".
    return "n" + std::to_string(-static_cast<std::int64_t>(id));
}

void CustomLevelsCache::SetRequestSender(RequestSender sender) { _sender = std::move(sender); }

void CustomLevelsCache::Reset() { _onGetAction = nullptr; }

void CustomLevelsCache::Get(const std::vector<std::int32_t>& ids, OnGet onGetAction) {
    _onGetAction = std::move(onGetAction);
    Collect(ids, &_onGetAction);
}

void CustomLevelsCache::Get(const std::vector<std::int32_t>& ids) { Collect(ids, nullptr); }

void CustomLevelsCache::Collect(const std::vector<std::int32_t>& ids, const OnGet* onGet) {
    std::vector<std::int32_t> missing;
    for (std::int32_t id : ids) {
        const std::string name = FileName(id);
        std::shared_ptr<CustomLevel> level;
        if (CustomLevelsManager::CheckLevelExist(name, Path)) level = CustomLevelsManager::LoadLevel(name, Path);
        // A file that exists but fails to load leaves `level` null too, so its id is requested
        // from the server like an absent one.
        if (!level) {
            missing.push_back(id);
            continue;
        }
        // A copy of the callback: it may start another Get and replace the pending one.
        if (onGet && *onGet) {
            const OnGet call = *onGet;
            call(id, level);
        }
    }
    if (missing.empty()) return;
    if (!_sender) {
        engine::Log::Warning("custom level cache: no connection to ask for " + std::to_string(missing.size()) +
                             " levels");
        return;
    }
    _sender(missing);
}

void CustomLevelsCache::Add(const std::map<std::int32_t, std::shared_ptr<CustomLevel>>& customLevels) {
    // Taken out before the loop, not cleared after it: a callback that calls Get installs a new
    // pending callback, and a later clear would wipe that one.
    const OnGet onGet = std::exchange(_onGetAction, nullptr);
    for (const auto& [id, received] : customLevels) {
        if (!received) continue;
        // A level from another player: checked once here, on its way to file and screen.
        auto level = std::make_shared<CustomLevel>(*received);
        if (auto refused = CheckOutsideLevel(*level, "from the server (id " + std::to_string(id) + ")")) {
            engine::Log::Warning("custom level from the server (id " + std::to_string(id) + ") is refused: " + *refused);
            continue;
        }
        const std::string name = FileName(id);
        // A file already there is left as it is. The result of the save is ignored, so a failed
        // write still lets the callback have the level.
        if (!CustomLevelsManager::CheckLevelExist(name, Path)) CustomLevelsManager::SaveLevel(*level, Path, name);
        if (onGet) onGet(id, level);
    }
    Trim();
}

void CustomLevelsCache::Trim() {
    const std::vector<std::string> files = CustomLevelsManager::LoadLevelFileNames(Path);
    if (files.size() <= MaxFiles) return;
    std::vector<std::pair<std::chrono::system_clock::time_point, std::size_t>> byTime;
    byTime.reserve(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        try {
            // A file whose time cannot be read is logged and left out of `byTime`, so it is
            // neither counted below nor deleted.
            byTime.emplace_back(engine::Files::GetFileTime(files[i]), i);
        } catch (const std::exception& error) {
            engine::Log::Exception(error);
        }
    }
    std::stable_sort(byTime.begin(), byTime.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Counts only files with a known time: 103 files with one unreadable give 102 - 100 = 2
    // deletions. The comparison guards the unsigned subtraction, which would wrap around if only
    // 99 times were read.
    const std::size_t excess = byTime.size() > MaxFiles ? byTime.size() - MaxFiles : 0;
    for (std::size_t k = 0; k < excess; ++k) CustomLevelsManager::DeleteListedFile(files[byTime[k].second], Path);
}
