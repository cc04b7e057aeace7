/*
 * Turns a level name and a subfolder into a path built from corrected text, and moves levels
 * between memory and those paths as byte streams. Saving encodes, tests the size and then writes;
 * loading reads under the same size limit and hands the bytes to Decode, which parses and then
 * checks them. Exceptions from these steps end in the log, and callers see false, null or a
 * shorter list instead. No state is kept between calls, so each operation works out its folder
 * anew.
 */
#include "editor/storage/custom_levels_manager.h"

#include <exception>
#include <filesystem>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/nrbf/serializer.h"
#include "foundation/text/file_name.h"
#include "foundation/custom_level/custom_level.h"
#include "foundation/custom_level/custom_level_check.h"
#include "foundation/game_data/game_library.h"

namespace {

// "Cave.lvl" gives "Cave", but a file called just ".lvl" counts as having no extension, so its
// stem is the whole ".lvl".
std::string Stem(const std::string& fullPath) { return std::filesystem::path(fullPath).stem().string(); }

}  // namespace

std::string CustomLevelsManager::CorrectName(std::string_view text) { return KeepLettersDigitsAndBlanks(text); }

// Separators are dropped by the correction, so a subfolder is at most one level deep: "a/b"
// becomes "CustomLevels/ab". A path that corrects to nothing, such as "../", means the base
// folder.
std::string CustomLevelsManager::FolderOf(std::string_view path) {
    const std::string sub = CorrectName(path);
    return sub.empty() ? std::string(Folder) : std::string(Folder) + "/" + sub;
}

// Names that correct to the same text share one file: "My-Cave" and "MyCave" both lead to
// "CustomLevels/MyCave.lvl".
std::string CustomLevelsManager::GetPath(std::string_view name, std::string_view path) {
    return FolderOf(path) + "/" + CorrectName(name) + "." + std::string(Extension);
}

std::string CustomLevelsManager::Shown(std::string_view name, std::string_view path) {
    const std::string sub = CorrectName(path);
    return sub.empty() ? CorrectName(name) : sub + "/" + CorrectName(name);
}

// Creates the folder rather than testing for it, so that the listing, lookup or write that follows
// has a folder to work in.
void CustomLevelsManager::Check(std::string_view path) { engine::Files::CreateFolder(FolderOf(path)); }

std::vector<std::uint8_t> CustomLevelsManager::Encode(const CustomLevel& level) {
    return engine::nrbf::Write(level, GameLibrary);
}

std::shared_ptr<CustomLevel> CustomLevelsManager::Decode(std::span<const std::uint8_t> bytes, std::string_view source) {
    std::shared_ptr<CustomLevel> level;
    try {
        level = std::make_shared<CustomLevel>(engine::nrbf::Read<CustomLevel>(bytes));
    } catch (const std::exception& error) {
        throw LevelFileError("level file '" + std::string(source) + "': " + error.what());
    }
    // Outside the try block above, so that a refusal is not caught there and given the "level
    // file" prefix a second time.
    if (auto refused = CheckOutsideLevel(*level, "file '" + std::string(source) + "'")) {
        throw LevelFileError("level file '" + std::string(source) + "' is refused: " + *refused);
    }
    return level;
}

bool CustomLevelsManager::SaveLevel(const CustomLevel& level, std::string_view path, std::string_view levelName) {
    const std::string name = levelName.empty() ? CorrectName(level.Name.value_or("")) : CorrectName(levelName);
    Check(path);
    engine::Log::Info("SAVE LEVEL " + Shown(name, path));
    try {
        const std::vector<std::uint8_t> bytes = Encode(level);
        // Loading passes the same limit to ReadAll, so a larger file could be saved but not read
        // back. The test comes before WriteAll to leave the previous file untouched, and the throw
        // is caught below and becomes false. A size equal to the limit passes.
        if (bytes.size() > CustomLevelLimits::MaxFileBytes) {
            throw LevelFileError("level '" + name + "' takes " + std::to_string(bytes.size()) +
                                 " bytes, over the limit of " + std::to_string(CustomLevelLimits::MaxFileBytes) +
                                 "; the file keeps the last save");
        }
        engine::Files::WriteAll(GetPath(name, path), bytes);
        return true;
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
        return false;
    }
}

std::shared_ptr<CustomLevel> CustomLevelsManager::LoadLevel(std::string_view name, std::string_view path) {
    Check(path);
    engine::Log::Info("LOAD LEVEL " + Shown(name, path));
    const std::string file = GetPath(name, path);
    try {
        return Decode(engine::Files::ReadAll(file, CustomLevelLimits::MaxFileBytes), file);
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
        return nullptr;
    }
}

std::vector<std::shared_ptr<CustomLevel>> CustomLevelsManager::LoadLevels(std::string_view path) {
    std::vector<std::shared_ptr<CustomLevel>> levels;
    for (const std::string& file : LoadLevelFileNames(path)) {
        engine::Log::Info("LOAD LEVEL " + Stem(file));
        try {
            // Reads the listed path directly instead of calling LoadLevel, which would correct the
            // name: a file "my-cave.lvl" would then be looked up as "mycave.lvl".
            levels.push_back(Decode(engine::Files::ReadAll(file, CustomLevelLimits::MaxFileBytes), file));
        } catch (const std::exception& error) {
            engine::Log::Exception(std::string(error.what()) + "; the level is skipped");
        }
    }
    return levels;
}

std::vector<std::string> CustomLevelsManager::LoadLevelFileNames(std::string_view path) {
    Check(path);
    const std::string folder = FolderOf(path);
    std::vector<std::string> paths;
    const std::string suffix = "." + std::string(Extension);
    // Filtered here rather than by extension: the file ".lvl" of a name that corrects
    // to nothing has no extension to the file system, yet it is a level file.
    for (const std::string& name : engine::Files::ListFiles(folder)) {
        // The match is case-sensitive, so "Cave.LVL" is not listed.
        if (!name.ends_with(suffix)) continue;
        paths.push_back(engine::Files::Resolve(folder + "/" + name).string());
    }
    return paths;
}

bool CustomLevelsManager::CheckLevelExist(std::string_view name, std::string_view path) {
    Check(path);
    return engine::Files::Exists(GetPath(name, path));
}

void CustomLevelsManager::DeleteLevel(std::string_view name, std::string_view path) {
    Check(path);
    if (engine::Files::Delete(GetPath(name, path))) engine::Log::Info("DELETE LEVEL " + Shown(name, path));
}

void CustomLevelsManager::DeleteListedFile(const std::string& fullPath, std::string_view path) {
    const std::filesystem::path file(fullPath);
    // Only a file of the folder itself: the listing gave it, but the path is a text.
    if (file.parent_path() != engine::Files::Resolve(FolderOf(path))) return;
    if (!engine::Files::Delete(file)) return;
    const std::string sub = CorrectName(path);
    // Uses the stem of the real file instead of Shown, which would log a corrected name that may
    // differ from the file deleted.
    engine::Log::Info("DELETE LEVEL " + (sub.empty() ? "" : sub + "/") + Stem(fullPath));
}
