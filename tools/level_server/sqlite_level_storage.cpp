/*
 * Stores levels as rows of one SQLite table and runs its queries through short-lived prepared
 * statements. Opening the database creates the table if needed and walks the rows once to rebuild
 * the level count and byte total, which Add and Remove then adjust only after their commit. Add,
 * Remove and Rate each run in a transaction that is rolled back on an exception, while AddPlay
 * relies on its single UPDATE being atomic. The connection is opened without SQLite's own mutex,
 * so calls on one object must not run at the same time.
 */
#include "tools/level_server/sqlite_level_storage.h"

#include <sqlite3.h>

#include <cstring>
#include <limits>

namespace {

// AUTOINCREMENT makes SQLite remember the highest id used, so deleting the newest level does not
// free its id. Each index matches one ORDER BY in Page, so a page can be read in index order
// without sorting the table.
constexpr const char* Schema = R"sql(
CREATE TABLE IF NOT EXISTS levels (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    level_name   TEXT,
    player_name  TEXT,
    created      INTEGER NOT NULL,
    last_played  INTEGER NOT NULL,
    played_times INTEGER NOT NULL DEFAULT 0,
    rate         REAL    NOT NULL DEFAULT 0,
    rate_times   INTEGER NOT NULL DEFAULT 0,
    ratings      BLOB    NOT NULL,
    level        BLOB    NOT NULL
);
CREATE INDEX IF NOT EXISTS levels_by_date  ON levels (created DESC, id DESC);
CREATE INDEX IF NOT EXISTS levels_by_rate  ON levels (rate DESC, id DESC);
CREATE INDEX IF NOT EXISTS levels_by_plays ON levels (played_times DESC, id DESC);
)sql";

// Statement::Listing reads these columns by position, so this order and the offsets there must
// change together.
constexpr const char* ListingColumns =
    "id, level_name, player_name, created, last_played, played_times, rate, rate_times, ratings";

// Copies the raw memory of the counts, so the stored layout is that of RatingCounts; changing the
// size of Counts makes Listing pass over the blobs already stored.
std::vector<std::uint8_t> RatingsBlob(const RatingCounts& ratings) {
    std::vector<std::uint8_t> blob(sizeof ratings.Counts);
    std::memcpy(blob.data(), ratings.Counts.data(), blob.size());
    return blob;
}

}  // namespace

// One prepared statement, finalised with its scope; binds by position from 1.
class SqliteLevelStorage::Statement {
public:
    Statement(sqlite3* db, const std::string& sql) : _db(db) {
        // A constructor that throws does not run its destructor, but nothing leaks: a failed
        // prepare leaves the statement null.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &_statement, nullptr) != SQLITE_OK) {
            throw StorageError(std::string("level database: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::int64_t value) {
        Check(sqlite3_bind_int64(_statement, index, value));
        return *this;
    }
    Statement& Bind(int index, double value) {
        Check(sqlite3_bind_double(_statement, index, value));
        return *this;
    }
    Statement& Bind(int index, const std::optional<std::string>& text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the bound value may be gone before
        // Step runs. An empty optional becomes NULL, which Text turns back into an empty optional.
        Check(text ? sqlite3_bind_text(_statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT)
                   : sqlite3_bind_null(_statement, index));
        return *this;
    }
    Statement& Bind(int index, const std::vector<std::uint8_t>& blob) {
        // A zero-length blob still binds as a blob, not as null.
        Check(sqlite3_bind_blob(_statement, index, blob.empty() ? "" : static_cast<const void*>(blob.data()),
                                static_cast<int>(blob.size()), SQLITE_TRANSIENT));
        return *this;
    }

    /// Steps once: true while a row is there, false when done.
    bool Step() {
        const int result = sqlite3_step(_statement);
        if (result == SQLITE_ROW) {
            return true;
        }
        // A lock that outlasts the busy timeout also ends here, as an error and not as "no row".
        if (result != SQLITE_DONE) {
            throw StorageError(std::string("level database: ") + sqlite3_errmsg(_db));
        }
        return false;
    }

    std::int64_t Int(int column) const { return sqlite3_column_int64(_statement, column); }
    double Real(int column) const { return sqlite3_column_double(_statement, column); }
    std::optional<std::string> Text(int column) const {
        if (sqlite3_column_type(_statement, column) == SQLITE_NULL) {
            return std::nullopt;
        }
        // The text is fetched before its byte count, since the fetch may convert the value and
        // change its size. Passing the length keeps any zero bytes inside the text.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
        return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(_statement, column)));
    }
    std::vector<std::uint8_t> Blob(int column) const {
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(_statement, column));
        const int size = sqlite3_column_bytes(_statement, column);
        // SQLite returns a null pointer for a zero-length blob, so null here means empty.
        return bytes ? std::vector<std::uint8_t>(bytes, bytes + size) : std::vector<std::uint8_t>{};
    }

    /// The listing in ListingColumns order from `first` on.
    StoredListing Listing(int first = 0) const {
        StoredListing listing;
        LevelInfo& info = listing.Info;
        info.Id = static_cast<std::int32_t>(Int(first));
        info.LevelName = Text(first + 1);
        info.PlayerName = Text(first + 2);
        // Only the tick count is stored, so the kind has to be supplied again when reading.
        info.CreatedTime = DateTime(Int(first + 3), DateTimeKind::Utc);
        info.LastPlayedTime = DateTime(Int(first + 4), DateTimeKind::Utc);
        info.PlayedTimes = static_cast<std::int32_t>(Int(first + 5));
        info.Rate = static_cast<float>(Real(first + 6));
        info.RateTimes = static_cast<std::int32_t>(Int(first + 7));
        const std::vector<std::uint8_t> ratings = Blob(first + 8);
        // The length check keeps the copy inside the array. With any other length the counts stay
        // as a new StoredListing has them, while the rate and its times still come from their own
        // columns.
        if (ratings.size() == sizeof listing.Ratings.Counts) {
            std::memcpy(listing.Ratings.Counts.data(), ratings.data(), ratings.size());
        }
        return listing;
    }

private:
    void Check(int result) const {
        if (result != SQLITE_OK) {
            throw StorageError(std::string("level database: ") + sqlite3_errmsg(_db));
        }
    }

    sqlite3* _db;
    sqlite3_stmt* _statement = nullptr;
};

SqliteLevelStorage::SqliteLevelStorage(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed.
        // The message is copied first because closing frees it.
        const std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        throw StorageError("level database '" + path + "' cannot be opened: " + message);
    }
    try {
        // A killed server leaves the log beside the file; the next open replays it.
        Execute("PRAGMA journal_mode = WAL");
        // With the write-ahead log, FULL syncs the log at each commit, so a change that was
        // reported as done also survives a power cut.
        Execute("PRAGMA synchronous = FULL");
        Execute("PRAGMA foreign_keys = ON");
        // Waits up to 2000 ms for another connection's lock before a statement fails as busy.
        sqlite3_busy_timeout(_db, 2000);
        Execute(Schema);
        // length counts characters in text but bytes in a blob, hence the casts: "é" is one
        // character and two bytes in UTF-8.
        Statement held(_db, "SELECT length(level), length(CAST(level_name AS BLOB)), "
                            "length(CAST(player_name AS BLOB)) FROM levels");
        while (held.Step()) {
            LevelInfo sizes;
            // Strings of the right length stand in for the names, so ListingHeldBytes can measure
            // them without the names being loaded. A null name has a null length, which Int reads
            // as 0.
            sizes.LevelName = std::string(static_cast<std::size_t>(held.Int(1)), ' ');
            sizes.PlayerName = std::string(static_cast<std::size_t>(held.Int(2)), ' ');
            _heldBytes += static_cast<std::size_t>(held.Int(0)) + ListingHeldBytes(sizes);
            ++_levelCount;
        }
    } catch (const StorageError& error) {
        // The destructor will not run after this throw, so the connection is closed here.
        // Unwinding has already finalised the statement; sqlite3_close refuses while one is open.
        sqlite3_close(_db);
        _db = nullptr;
        throw StorageError("level database '" + path + "': " + error.what());
    }
}

SqliteLevelStorage::~SqliteLevelStorage() {
    sqlite3_close(_db);
}

void SqliteLevelStorage::Execute(const char* sql) const {
    char* message = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // SQLite allocated this message, so it is copied and then freed before the throw.
        const std::string text = message ? message : sqlite3_errmsg(_db);
        sqlite3_free(message);
        throw StorageError(text);
    }
}

std::int32_t SqliteLevelStorage::Add(const LevelInfo& info, std::vector<std::uint8_t> levelBytes) {
    // IMMEDIATE takes the write lock now, so waiting for another writer happens before any work.
    // It stands outside the try because a failed BEGIN leaves nothing to roll back.
    Execute("BEGIN IMMEDIATE");
    try {
        Statement insert(_db, "INSERT INTO levels (level_name, player_name, created, last_played, ratings, level) "
                              "VALUES (?, ?, ?, ?, ?, ?)");
        insert.Bind(1, info.LevelName)
            .Bind(2, info.PlayerName)
            .Bind(3, info.CreatedTime.Ticks())
            .Bind(4, info.LastPlayedTime.Ticks())
            .Bind(5, RatingsBlob(RatingCounts{}))
            .Bind(6, levelBytes);
        insert.Step();
        const std::int64_t id = sqlite3_last_insert_rowid(_db);
        // The same limit as in memory: 2147483647 is not given out. The rollback also undoes the
        // remembered highest id, so later calls end here again.
        if (id >= std::numeric_limits<std::int32_t>::max()) {
            Execute("ROLLBACK");
            return 0;
        }
        Execute("COMMIT");
        ++_levelCount;
        // Size is counted, not capacity, so that this equals what the constructor recomputes from
        // the table and what Remove subtracts.
        _heldBytes += levelBytes.size() + ListingHeldBytes(info);
        return static_cast<std::int32_t>(id);
    } catch (...) {
        // Called directly and its result ignored, so that a failing rollback cannot replace the
        // exception being rethrown.
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

bool SqliteLevelStorage::Remove(std::int32_t id, const std::optional<std::string>& author) {
    Execute("BEGIN IMMEDIATE");
    try {
        Statement find(_db, "SELECT level_name, player_name, length(level) FROM levels WHERE id = ?");
        find.Bind(1, std::int64_t{id});
        // Step comes first because columns can be read only while a row is there. An unknown id
        // and another player's level give the same answer.
        if (!find.Step() || find.Text(1) != author) {
            Execute("ROLLBACK");
            return false;
        }
        LevelInfo sizes;
        sizes.LevelName = find.Text(0);
        sizes.PlayerName = find.Text(1);
        // Measured while the row still exists, but subtracted only once the delete is committed.
        const std::size_t held = static_cast<std::size_t>(find.Int(2)) + ListingHeldBytes(sizes);
        Statement remove(_db, "DELETE FROM levels WHERE id = ?");
        remove.Bind(1, std::int64_t{id});
        remove.Step();
        Execute("COMMIT");
        --_levelCount;
        // The total is unsigned, so the subtraction is capped: with 100 held and 120 to take off,
        // it ends at 0 and does not wrap.
        _heldBytes -= std::min(_heldBytes, held);
        return true;
    } catch (...) {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::optional<StoredListing> SqliteLevelStorage::Find(std::int32_t id) const {
    Statement find(_db, std::string("SELECT ") + ListingColumns + " FROM levels WHERE id = ?");
    find.Bind(1, std::int64_t{id});
    if (!find.Step()) {
        return std::nullopt;
    }
    return find.Listing();
}

std::shared_ptr<const std::vector<std::uint8_t>> SqliteLevelStorage::LevelBytes(std::int32_t id) const {
    Statement find(_db, "SELECT level FROM levels WHERE id = ?");
    find.Bind(1, std::int64_t{id});
    if (!find.Step()) {
        return nullptr;
    }
    // A level stored with no bytes gives an empty vector, so a null result means only that the id
    // is unknown.
    return std::make_shared<const std::vector<std::uint8_t>>(find.Blob(0));
}

std::vector<LevelInfo> SqliteLevelStorage::Page(LevelsSortType order, std::size_t skip, std::size_t count) const {
    // A sort order cannot be bound as a parameter, so one of three fixed texts goes into the SQL;
    // values other than Rate and PlayedTimes sort by date.
    const char* by = "created DESC, id DESC";
    if (order == LevelsSortType::Rate) {
        by = "rate DESC, id DESC";
    } else if (order == LevelsSortType::PlayedTimes) {
        by = "played_times DESC, id DESC";
    }
    Statement page(_db, std::string("SELECT ") + ListingColumns + " FROM levels ORDER BY " + by + " LIMIT ? OFFSET ?");
    page.Bind(1, static_cast<std::int64_t>(count)).Bind(2, static_cast<std::int64_t>(skip));
    std::vector<LevelInfo> infos;
    while (page.Step()) {
        infos.push_back(page.Listing().Info);
    }
    return infos;
}

bool SqliteLevelStorage::AddPlay(std::int32_t id, DateTime when) {
    // The cap keeps the count within the 32 bits that Listing casts it to.
    Statement play(_db, "UPDATE levels SET played_times = min(played_times + 1, 2147483647), last_played = ? "
                        "WHERE id = ?");
    play.Bind(1, when.Ticks()).Bind(2, std::int64_t{id});
    play.Step();
    // SQLite counts matched rows even when their values stay the same, so 0 means the id is
    // unknown.
    return sqlite3_changes(_db) > 0;
}

std::optional<StoredListing> SqliteLevelStorage::Rate(std::int32_t id, std::uint8_t oldRate, std::uint8_t newRate) {
    Execute("BEGIN IMMEDIATE");
    try {
        // Find uses the same connection and so reads inside this transaction; no other writer can
        // change the counts between this read and the update.
        std::optional<StoredListing> listing = Find(id);
        if (!listing || !listing->Ratings.Apply(oldRate, newRate)) {
            Execute("ROLLBACK");
            return std::nullopt;
        }
        listing->Info.Rate = listing->Ratings.Average();
        listing->Info.RateTimes = listing->Ratings.Times();
        Statement rate(_db, "UPDATE levels SET rate = ?, rate_times = ?, ratings = ? WHERE id = ?");
        // The average is stored beside the counts so that Page can sort by it in SQL. Widening a
        // float to double is exact, so it reads back unchanged.
        rate.Bind(1, static_cast<double>(listing->Info.Rate))
            .Bind(2, std::int64_t{listing->Info.RateTimes})
            .Bind(3, RatingsBlob(listing->Ratings))
            .Bind(4, std::int64_t{id});
        rate.Step();
        Execute("COMMIT");
        return listing;
    } catch (...) {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}
