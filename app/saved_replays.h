#pragma once
// Saving the handed-over recording under a name the player (or a developer flag) gives.

#include <string>

/// What came of a save.
enum class ReplaySaveResult {
    Saved,      ///< both files written, the replay joined App::ReplaysData
    EmptyName,  ///< the name keeps no letter, digit or blank
    Exists,     ///< a replay of that name is saved already
    NoReplay,   ///< no recording is handed over
    Failed,     ///< a file could not be written (logged)
};

/// Saves App::Replay with its run record under `name`, as the viewer's save dialog
/// does: an empty or taken name is refused before anything is written; a saved replay
/// joins App::ReplaysData under the typed name with a copy of its record (later runs
/// change the run's own record, never the saved one's), sorted oldest first.
ReplaySaveResult SaveHandedOverReplay(const std::string& name);
