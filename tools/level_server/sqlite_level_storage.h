#pragma once
// Published levels kept in an SQLite database file, so that a stopped or
// killed server loses nothing it acknowledged.

#include <filesystem>
#include <memory>

#include "tools/level_server/level_storage.h"

struct sqlite3;

/// A LevelStorage in one SQLite database (write-ahead log, full sync): each
/// change is committed before the call returns. Ids grow and are never reused,
/// also across restarts. Throws StorageError when the database cannot be
/// opened, read or written.
class SqliteLevelStorage final : public LevelStorage {
public:
    /// Opens (or creates) the database file; ":memory:" keeps it in memory.
    explicit SqliteLevelStorage(const std::string& path);
    /// Closes the database.
    ~SqliteLevelStorage() override;
    /// One owner per connection to the database.
    SqliteLevelStorage(const SqliteLevelStorage&) = delete;
    /// One owner per connection to the database.
    SqliteLevelStorage& operator=(const SqliteLevelStorage&) = delete;

    std::size_t LevelCount() const override { return _levelCount; }
    std::size_t HeldBytes() const override { return _heldBytes; }
    std::int32_t Add(const LevelInfo& info, std::vector<std::uint8_t> levelBytes) override;
    bool Remove(std::int32_t id, const std::optional<std::string>& author) override;
    std::optional<StoredListing> Find(std::int32_t id) const override;
    std::shared_ptr<const std::vector<std::uint8_t>> LevelBytes(std::int32_t id) const override;
    std::vector<LevelInfo> Page(LevelsSortType order, std::size_t skip, std::size_t count) const override;
    bool AddPlay(std::int32_t id, DateTime when) override;
    std::optional<StoredListing> Rate(std::int32_t id, std::uint8_t oldRate, std::uint8_t newRate) override;

private:
    class Statement;

    void Execute(const char* sql) const;

    sqlite3* _db = nullptr;
    std::size_t _levelCount = 0;
    std::size_t _heldBytes = 0;
};
