/*
 * Refuses bad input first and adds the replay to the in-memory list only after SaveReplay
 * succeeds, so a failed write adds no entry.
 */
#include "app/saved_replays.h"

#include <memory>

#include "app/app.h"
#include "foundation/flingout/flingout_data.h"
#include "replay/replay.h"
#include "replay/replay_manager.h"

ReplaySaveResult SaveHandedOverReplay(const std::string& name) {
    if (ReplayManager::CorrectName(name).empty()) return ReplaySaveResult::EmptyName;
    if (ReplayManager::CheckReplayExist(name)) return ReplaySaveResult::Exists;
    if (!App::Replay) return ReplaySaveResult::NoReplay;
    if (!ReplayManager::SaveReplay(name, *App::Replay, App::ReplayData.get())) return ReplaySaveResult::Failed;
    // The record is copied; without one, the entry gets a null record.
    App::AddReplayData(name, App::ReplayData ? std::make_shared<FlingoutData>(*App::ReplayData) : nullptr);
    App::SortReplaysData();
    return ReplaySaveResult::Saved;
}
