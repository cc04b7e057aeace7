#pragma once
// The key-value preference store: 32-bit integers, floats and texts under text keys.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// Static facade over the one preference store, kept in FileName in the data folder
/// (Files::DataFolder). The store is read on first use; changes stay in memory until
/// Save, which the engine also calls at quit when something changed. Keys and texts
/// may hold any characters (they are UTF-8; bytes that are not valid UTF-8 are saved
/// as U+FFFD). A damaged file is logged as a warning, moved aside to
/// "preferences.json.unreadable-<date>-<time>" and read as empty; a file with damaged
/// entries among good ones is read without them, copied whole to that same kind of
/// name, and written again without them at the next save; a file that cannot be
/// read at all (no permission, an I/O error, not a regular file) is logged, read as
/// empty and never replaced by a save until a Load reads it. Each key holds
/// one value of one kind; reading it as another kind gives the default. Safe from any
/// thread.
class Preferences {
public:
    /// The store's file name inside the data folder.
    static constexpr std::string_view FileName = "preferences.json";
    /// Store files larger than this count as damaged.
    static constexpr std::size_t MaxFileBytes = std::size_t{16} << 20;

    /// The integer under the key, or the default when it is missing or not an integer.
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    /// The float under the key, or the default when it is missing or not a float.
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    /// The text under the key, or the default when it is missing or not a text.
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    /// Stores an integer under the key, replacing any value of any kind.
    static void SetInt(std::string_view key, std::int32_t value);
    /// Stores a float under the key (NaN and infinities included).
    static void SetFloat(std::string_view key, float value);
    /// Stores a text under the key.
    static void SetString(std::string_view key, std::string_view value);

    /// True when the key holds a value of any kind.
    static bool HasKey(std::string_view key);
    /// Removes the key; nothing when it is missing.
    static void DeleteKey(std::string_view key);
    /// Removes every key.
    static void DeleteAll();

    /// Writes the store to its file now (atomically). A failure is logged and gives false.
    static bool Save();
    /// Save, only when something changed since the last load or save (the engine at quit).
    static bool SaveIfChanged();

    /// Reads the store from the data folder now, dropping unsaved changes.
    static void Load();
    /// Forgets the store in memory without touching the file; the next use loads
    /// again, from the data folder as it is then (tests switch folders this way).
    static void Reset();
};

}  // namespace engine
