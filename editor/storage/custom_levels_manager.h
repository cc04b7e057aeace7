#pragma once
// The player's custom levels on the device: one ".lvl" file per level under
// "CustomLevels/" of the data folder, or under one of its subfolders (the download
// cache keeps its levels in "Cache").

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct CustomLevel;

/// A level file that cannot be used; the text names the file and the cause.
class LevelFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Static file store of custom levels. Every name and subfolder it is given is
/// corrected (CorrectName) before it names a file, so no name from a file or from the
/// server reaches outside its folder. Saves replace a file atomically: the old file
/// stays until the new one is whole. Main thread only.
class CustomLevelsManager {
public:
    /// The base folder inside the data folder.
    static constexpr std::string_view Folder = "CustomLevels";
    /// The level files' extension, without the dot.
    static constexpr std::string_view Extension = "lvl";

    /// Writes the level as "<name>.lvl", the name being `levelName` corrected, or the
    /// level's own Name corrected when `levelName` is empty. Logs "SAVE LEVEL <name>"
    /// ("<path>/<name>" in a subfolder). False (logged) when the file could not be
    /// written; the file that was there stays whole.
    static bool SaveLevel(const CustomLevel& level, std::string_view path = {}, std::string_view levelName = {});
    /// The level in "<name>.lvl", checked as a level from outside (CheckOutsideLevel);
    /// none (logged) when it is missing, damaged or refused. Logs "LOAD LEVEL <name>".
    static std::shared_ptr<CustomLevel> LoadLevel(std::string_view name, std::string_view path = {});
    /// Every level file of the folder (not its subfolders), in the order of
    /// LoadLevelFileNames; a file that cannot be read is logged and skipped, so one
    /// damaged file costs only its own level. Logs "LOAD LEVEL <name>" per file.
    static std::vector<std::shared_ptr<CustomLevel>> LoadLevels(std::string_view path = {});
    /// Full paths of the folder's "*.lvl" files, by name.
    static std::vector<std::string> LoadLevelFileNames(std::string_view path = {});
    /// Whether "<name>.lvl" exists.
    static bool CheckLevelExist(std::string_view name, std::string_view path = {});
    /// Deletes "<name>.lvl" when it exists and logs "DELETE LEVEL <name>".
    static void DeleteLevel(std::string_view name, std::string_view path = {});
    /// The name as files and levels carry it: its letters, digits (Unicode) and
    /// blanks, in order; everything else is dropped. Damaged UTF-8 is dropped too.
    static std::string CorrectName(std::string_view text);

    /// The stream of a level file.
    static std::vector<std::uint8_t> Encode(const CustomLevel& level);
    /// The level a level file holds, checked as a level from outside; throws
    /// LevelFileError naming `source` for damaged bytes, another record or a level
    /// over the limits.
    static std::shared_ptr<CustomLevel> Decode(std::span<const std::uint8_t> bytes, std::string_view source);

    /// Deletes a file that LoadLevelFileNames listed (the cache trim): by its path, so a
    /// listed name that CorrectName would change still deletes that very file.
    static void DeleteListedFile(const std::string& fullPath, std::string_view path);

private:
    static std::string FolderOf(std::string_view path);
    static std::string GetPath(std::string_view name, std::string_view path);
    static std::string Shown(std::string_view name, std::string_view path);
    static void Check(std::string_view path);
};
