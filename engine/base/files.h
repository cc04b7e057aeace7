#pragma once
// The persistent-data folder and whole-file access inside it.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A file operation that failed; the message names the path and the cause.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A read refused because the file is over the reader's limit: for the reader's own
/// files a sign of damage rather than of a failing disk.
class FileTooLargeError : public FileError {
public:
    using FileError::FileError;
};

/// The steps of an atomic write, in order; a test hook may fail any of them.
enum class WriteStage { Open, Write, Flush, Rename };

/// Called before each step of an atomic write with the bytes written so far;
/// returning true makes that step fail as a real I/O error would.
using WriteFaultHook = std::function<bool(WriteStage stage, std::size_t bytesWritten)>;

/// Whole-file access to the per-user data folder. A relative path is taken inside
/// the data folder and may not climb out of it with ".."; an absolute path is used
/// as given (the game's own full paths, a screenshot the developer asked for). Names
/// that come from outside the program go through DataName first, which refuses
/// absolute ones. No path may hold a NUL character (the system would cut the name
/// there). Failures throw FileError. Safe from any thread.
class Files {
public:
    /// Reads refuse files larger than this unless the caller allows more.
    static constexpr std::size_t DefaultMaxReadBytes = std::size_t{64} << 20;

    /// The data folder: SDL's per-user preference path for the organisation and
    /// application names the program gave (SetApplicationNames), unless SetDataFolder
    /// chose another. Created on first use.
    static std::filesystem::path DataFolder();
    /// The names SDL's per-user folder is made of; the game passes its own at start.
    static void SetApplicationNames(const std::string& organisation, const std::string& application);
    /// Overrides the data folder (the game's --data-dir, tests' temporary folders);
    /// the folder is created if missing. An empty path returns to SDL's folder.
    static void SetDataFolder(const std::filesystem::path& folder);

    /// The full path of `path` (see the class comment for the rules).
    static std::filesystem::path Resolve(const std::filesystem::path& path);
    /// A name from outside the program (a settings file, the server, the command
    /// line) checked to stay inside the data folder: relative, not empty, no ".."
    /// part, no NUL, naming something below the folder rather than the folder itself.
    /// Returns it as a path for the calls here; throws FileError saying what is wrong.
    static std::filesystem::path DataName(std::string_view name);

    /// The whole file; throws when it is missing, unreadable, not a regular file
    /// (a FIFO or a device is refused without waiting on it) or over maxBytes
    /// (FileTooLargeError).
    static std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path,
                                             std::size_t maxBytes = DefaultMaxReadBytes);
    /// The whole file as text (bytes unchanged).
    static std::string ReadText(const std::filesystem::path& path, std::size_t maxBytes = DefaultMaxReadBytes);

    /// Replaces the file atomically: the bytes go to a temporary file in the same
    /// folder, which is flushed, synced and renamed over the target. Only a regular
    /// file (or a symbolic link, which is replaced itself) is replaced: a folder, FIFO,
    /// socket or device at the path is refused and left as it is. On any failure the
    /// old file is left whole, the temporary file is removed, and FileError is thrown.
    /// The folder must exist.
    static void WriteAll(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    /// WriteAll for text.
    static void WriteText(const std::filesystem::path& path, std::string_view text);

    /// True when a file or folder exists at the path.
    static bool Exists(const std::filesystem::path& path);
    /// Deletes a file (or an empty folder); false when nothing was there.
    static bool Delete(const std::filesystem::path& path);
    /// Creates the folder and any missing parents; nothing when it exists.
    static void CreateFolder(const std::filesystem::path& path);
    /// Names (not paths) of the regular files in a folder, sorted by name. With an
    /// extension (".rpl" or "rpl") only files ending in it count. A missing folder
    /// lists nothing. Temporary files of unfinished writes are never listed.
    static std::vector<std::string> ListFiles(const std::filesystem::path& folder, std::string_view extension = {});
    /// Renames a file, replacing any file already at `to`.
    static void Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    /// The time of the file's last write. Writes replace files whole, so for files
    /// written here it is also the time the present file was made.
    static std::chrono::system_clock::time_point GetFileTime(const std::filesystem::path& path);

    /// Moves a file that could not be used to "<name>.unreadable-<date>-<time>"
    /// (with "-2", "-3"... when taken) so nothing written later replaces what it
    /// holds, and returns the new path (relative like `path`).
    static std::filesystem::path KeepAside(const std::filesystem::path& path);
    /// Writes `bytes` (what was read from `path`) under the name KeepAside would
    /// choose, leaving `path` in place: for a file that was only partly usable.
    static std::filesystem::path KeepCopyAside(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

    /// Removes temporary files that writes no longer running left in `folder` and its
    /// direct subfolders: those of processes that are gone, and those carrying this
    /// process's id that no write of it has open (a dead instance that ran under the
    /// same id, as in a container); returns how many. The data folder is swept this
    /// way when it is first chosen or used.
    static std::size_t RemoveStaleTemporaryFiles(const std::filesystem::path& folder);

    /// Installs a fault hook for atomic writes (tests only); an empty one removes it.
    static void SetWriteFaultHook(WriteFaultHook hook);
};

}  // namespace engine
