#pragma once
// The editor's one way to the player's level files. The level file store fills it in;
// until then (and in tests) it keeps nothing and says so.

#include <functional>
#include <string>

struct CustomLevel;

/// The level file operations the editor and the custom level list call. Each member may
/// be replaced as a whole with Install; the defaults store nothing: a save logs that the
/// files are not available and reports failure, no level exists and a delete does nothing.
struct LevelStore {
    /// Writes the level under its corrected name; false when it could not be written.
    std::function<bool(const CustomLevel& level)> SaveLevel;
    /// Whether a level file of that (already corrected) name exists.
    std::function<bool(const std::string& name)> CheckLevelExist;
    /// Deletes that level's file when it exists.
    std::function<void(const std::string& name)> DeleteLevel;
    /// The name reduced to its letters, digits and blanks, as level files are named.
    std::function<std::string(const std::string& name)> CorrectName;

    /// The operations in use.
    static const LevelStore& Current();
    /// Replaces the operations; members left empty keep the defaults.
    static void Install(LevelStore store);
    /// Back to the defaults.
    static void Reset();
};
