/*
 * Checks, deletes and sets aside files of the data folder in step with the writer thread's queue.
 * GetSavePath lets exceptions through; the other functions log them and return an empty or false
 * result.
 */
#include "foundation/game_data/game_data_service.h"

std::filesystem::path GameDataService::GetSavePath(const std::string& name) { return engine::Files::Resolve(name); }

std::filesystem::path GameDataService::Locate(const std::string& fileName) {
    try {
        return engine::Files::Resolve(fileName);
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
        // BaseGameData::Save(record) tests for this empty path, then queues nothing and hands its
        // callback no bytes.
        return {};
    }
}

bool GameDataService::IsDataExists(const std::string& fileName) {
    try {
        // The queue is asked first because a file's first write may still be waiting there, with
        // nothing on disk yet.
        return SaveWorker::Pending(engine::Files::Resolve(fileName)) || engine::Files::Exists(fileName);
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
        return false;
    }
}

bool GameDataService::DeleteData(const std::string& fileName) {
    try {
        SaveWorker::WaitIdle();  // a pending write would bring the file back
        if (!engine::Files::Exists(fileName)) return false;
        return engine::Files::Delete(fileName);
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
        return false;
    }
}

std::optional<std::string> GameDataService::KeepAside(const std::string& fileName) {
    std::string aside;
    try {
        // Otherwise a queued write could recreate the file under its old name after the move.
        SaveWorker::WaitIdle();
        aside = engine::Files::KeepAside(fileName).string();
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
        return std::nullopt;
    }
    engine::Log::Warning("'" + fileName + "' could not be read; it is kept as '" + aside +
                         "' and a fresh record is used");
    return aside;
}
