#pragma once
// Saved replays in the data folder: "<name>.rpl" (the replay) beside "<name>.add"
// (its run record), each one MS-NRBF stream.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/flingout/flingout_data.h"

class Replay;

/// A replay or run record file that cannot be used; the text names the file and what
/// is wrong with it.
class ReplayFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One saved replay as the replay list shows it.
struct SavedReplay {
    /// The file name without extension (letters, digits and blanks only).
    std::string Name;
    /// Its run record; none when the ".add" file is damaged.
    std::optional<FlingoutData> Data;
    /// Why the run record could not be read; empty when it could.
    std::string Damage;

    /// The run record could not be read: the list shows the replay as damaged, and it
    /// can still be deleted.
    bool IsDamaged() const { return !Data.has_value(); }
};

/// The file operations on saved replays. Every operation takes a name as the player
/// typed it and reduces it with CorrectName itself, so a name never carries a folder,
/// a dot or anything else into a path. Main thread only.
///
/// A pair is saved run record first, replay second, each file replaced atomically, and
/// deleted replay first: a pair is listed only when both files are there, so a kill at
/// any moment leaves either the whole pair or nothing the list shows.
class ReplayFiles {
public:
    /// Files larger than this are refused before they are read (a 60 s replay of a
    /// whole run takes a few megabytes).
    static constexpr std::size_t MaxReplayBytes = std::size_t{64} << 20;
    /// Run records are a few hundred bytes.
    static constexpr std::size_t MaxRecordBytes = std::size_t{1} << 20;

    /// The letters and decimal digits of any script and the blanks of `text`, in their
    /// order; everything else (punctuation, symbols, tabs, other white space) dropped.
    static std::string CorrectName(std::string_view text);

    /// Whether "<CorrectName(name)>.rpl" exists.
    static bool CheckReplayExist(std::string_view name);
    /// Whether "<CorrectName(name)>.add" exists.
    static bool CheckReplayAdditionalDataExist(std::string_view name);

    /// Writes the run record (when given) and then the replay under CorrectName(name),
    /// each atomically, and logs "SAVE REPLAY <name>". False (logged at the exception
    /// level) when a file cannot be written. Saving over a pair of the same name (the
    /// viewer asks CheckReplayExist first) can leave the new record beside the old
    /// replay when it fails or is killed between the two writes.
    static bool SaveReplay(std::string_view name, const Replay& replay, const FlingoutData* additionalData);
    /// The replay saved under `name`; null, silently, when there is no such file.
    /// Logs "LOAD REPLAY <name>". Throws ReplayFileError for a file that cannot be read,
    /// is damaged or holds curves or events out of bounds (see CheckReplay).
    static std::shared_ptr<Replay> LoadReplay(std::string_view name);
    /// The run record saved under `name`; none, silently, without the file. Logs
    /// "LOAD REPLAY ADDITIONAL DATA <name>". Throws ReplayFileError for a damaged file.
    static std::optional<FlingoutData> LoadReplayAdditionalData(std::string_view name);
    /// The names of the saved replays: every ".rpl" of the data folder with its ".add"
    /// beside it, by name. A lone file, or one whose name is not its own CorrectName
    /// (copied in by hand), is left out.
    static std::vector<std::string> LoadReplaysNames();
    /// Every saved replay with its run record, oldest record first; replays whose run
    /// record is damaged come last, marked so (each logged once).
    static std::vector<SavedReplay> LoadReplayList();
    /// The replay in the bytes of a ".rpl" file, checked (CheckReplay); throws
    /// ReplayFileError naming `source` for damaged or out-of-bounds bytes.
    static Replay DecodeReplay(std::span<const std::uint8_t> bytes, const std::string& source);
    /// The run record in the bytes of a ".add" file; throws ReplayFileError naming
    /// `source` for damaged bytes.
    static FlingoutData DecodeRunRecord(std::span<const std::uint8_t> bytes, const std::string& source);
    /// Deletes the replay and then its run record, and logs "DELETE REPLAY <name>";
    /// nothing without the replay file. File system failures throw engine::FileError.
    static void DeleteReplay(std::string_view name);
    /// Saves the pair under `newName` (the new run record, then the new replay) before
    /// deleting the old one, so a kill leaves at least one whole pair. False (logged)
    /// when there is no such replay, the new name is taken or empty, or a write fails.
    static bool RenameReplay(std::string_view oldName, std::string_view newName);
};
