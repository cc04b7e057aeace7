#include "foundation/game_data/game_data_service.h"

#include <cstdio>

#include "engine/base/system.h"

std::filesystem::path GameDataService::GetSavePath(const std::string& name) { return engine::Files::Resolve(name); }

bool GameDataService::IsDataExists(const std::string& fileName) {
    try {
        return engine::Files::Exists(fileName);
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
        return false;
    }
}

bool GameDataService::DeleteData(const std::string& fileName) {
    try {
        if (!engine::Files::Exists(fileName)) return false;
        return engine::Files::Delete(fileName);
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
        return false;
    }
}

std::optional<std::string> GameDataService::KeepAside(const std::string& fileName) {
    const engine::DateTime now = engine::System::Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour, now.minute,
                  now.second);
    std::string aside = fileName + ".unreadable-" + stamp;
    try {
        for (int n = 2; engine::Files::Exists(aside); ++n) aside = fileName + ".unreadable-" + stamp + "-" + std::to_string(n);
        engine::Files::Rename(fileName, aside);
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
        return std::nullopt;
    }
    engine::Log::Warning("'" + fileName + "' could not be read; it is kept as '" + aside +
                         "' and a fresh record is used");
    return aside;
}
