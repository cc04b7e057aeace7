#pragma once
// Saved replays in the data folder: "<name>.rpl" (the replay) beside "<name>.add"
// (its run record), each one MS-NRBF stream. The file operations are static members
// of ReplayManager (replay_manager.h).

#include <optional>
#include <stdexcept>
#include <string>

#include "foundation/flingout/flingout_data.h"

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
