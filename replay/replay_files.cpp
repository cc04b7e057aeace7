/*
 * Saves, loads, lists, renames and deletes replays as pairs of files that share a corrected name.
 * Saving encodes in the caller and queues the bytes on SaveWorker, so lookups and reads ask for
 * pending bytes before they turn to the disk, while listing, deleting and renaming wait until the
 * queue is idle. The listing goes by the replay file and demands a record beside it, which is why
 * the record is written first and deleted last. Read and decode failures leave as ReplayFileError
 * with the file's name in the text.
 */
#include "replay/replay_manager.h"

#include <algorithm>
#include <exception>
#include <span>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/nrbf/serializer.h"
#include "foundation/text/file_name.h"
#include "foundation/game_data/game_library.h"
#include "foundation/game_data/save_worker.h"
#include "replay/replay.h"
#include "replay/replay_check.h"

namespace {

constexpr std::string_view ReplayExtension = ".rpl";
constexpr std::string_view RecordExtension = ".add";

std::string FileOf(const std::string& name, std::string_view extension) { return name + std::string(extension); }

// Saves run on the writer thread: a file still queued there counts as written.
bool Exists(const std::string& file) {
    // A path that cannot be resolved or queried is logged and counts as absent, so callers need no
    // handler of their own.
    try {
        return SaveWorker::Pending(engine::Files::Resolve(file)).has_value() || engine::Files::Exists(file);
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
        return false;
    }
}

std::vector<std::uint8_t> ReadFile(const std::string& file, std::size_t maxBytes) {
    try {
        // Queued bytes win over the disk, which may still hold the previous save or nothing. The
        // size limit applies to the disk read.
        if (auto pending = SaveWorker::Pending(engine::Files::Resolve(file))) return std::move(*pending);
        return engine::Files::ReadAll(file, maxBytes);
    } catch (const std::exception& error) {
        throw ReplayFileError("'" + file + "': " + error.what());
    }
}

}  // namespace

std::string ReplayManager::CorrectName(std::string_view text) { return KeepLettersDigitsAndBlanks(text); }

bool ReplayManager::CheckReplayExist(std::string_view name) { return Exists(FileOf(CorrectName(name), ReplayExtension)); }

bool ReplayManager::CheckReplayAdditionalDataExist(std::string_view name) {
    return Exists(FileOf(CorrectName(name), RecordExtension));
}

// True means the files were encoded and queued, not that they are on disk; a later write failure
// shows up only in the log. Without additional data just the replay file is written, and
// LoadReplaysNames lists it only if a record of that name exists.
bool ReplayManager::SaveReplay(std::string_view typed, const Replay& replay, const FlingoutData* additionalData) {
    const std::string name = CorrectName(typed);
    try {
        // Both encoded before either file changes, so a record that cannot be written
        // leaves the disk as it was. The writer thread then replaces the run record
        // first and the replay after it, each atomically, and skips the replay when
        // the record fails: a kill at any point leaves no listed half, and no frame
        // waits for the disk.
        std::vector<SaveWorker::File> files;
        if (additionalData)
            files.push_back({engine::Files::Resolve(FileOf(name, RecordExtension)),
                             engine::nrbf::Write(*additionalData, GameLibrary)});
        files.push_back({engine::Files::Resolve(FileOf(name, ReplayExtension)), engine::nrbf::Write(replay, GameLibrary)});
        // The replay was pushed last, so back() is the replay with or without a record. LoadReplay
        // reads with the same limit, so a larger file could not be loaded again.
        if (files.back().Bytes.size() > MaxReplayBytes)
            throw ReplayFileError("the replay takes " + std::to_string(files.back().Bytes.size()) +
                                  " bytes, over the limit of " + std::to_string(MaxReplayBytes));
        // The callback owns a copy of the name, because it can run after this call has returned.
        SaveWorker::WriteInOrder(std::move(files), [name](const std::exception& error) {
            engine::Log::Exception("replay '" + name + "' is not saved: " + error.what());
        });
    } catch (const std::exception& error) {
        engine::Log::Exception("replay '" + name + "' is not saved: " + error.what());
        return false;
    }
    engine::Log::Info("SAVE REPLAY " + name);
    return true;
}

// A replay that does not exist gives null, while one that exists but cannot be read or played
// throws ReplayFileError.
std::shared_ptr<Replay> ReplayManager::LoadReplay(std::string_view typed) {
    if (!CheckReplayExist(typed)) return nullptr;
    const std::string name = CorrectName(typed);
    const std::string file = FileOf(name, ReplayExtension);
    engine::Log::Info("LOAD REPLAY " + name);
    return std::make_shared<Replay>(DecodeReplay(ReadFile(file, MaxReplayBytes), file));
}

Replay ReplayManager::DecodeReplay(std::span<const std::uint8_t> bytes, const std::string& source) {
    Replay replay;
    try {
        replay = engine::nrbf::Read<Replay>(bytes);
    } catch (const std::exception& error) {
        throw ReplayFileError("'" + source + "': " + error.what());
    }
    // This stands outside the try block: thrown inside, the error would be caught above and get
    // the source name a second time. CheckReplay also sorts and drops nulls in place, so the
    // replay returned is in playback order.
    if (const std::string fault = CheckReplay(replay); !fault.empty()) throw ReplayFileError("'" + source + "': " + fault);
    return replay;
}

FlingoutData ReplayManager::DecodeRunRecord(std::span<const std::uint8_t> bytes, const std::string& source) {
    try {
        return engine::nrbf::Read<FlingoutData>(bytes);
    } catch (const std::exception& error) {
        throw ReplayFileError("'" + source + "': " + error.what());
    }
}

// Absent gives nullopt and unreadable throws; LoadReplayList turns the two into different damage
// texts.
std::optional<FlingoutData> ReplayManager::LoadReplayAdditionalData(std::string_view typed) {
    if (!CheckReplayAdditionalDataExist(typed)) return std::nullopt;
    const std::string name = CorrectName(typed);
    engine::Log::Info("LOAD REPLAY ADDITIONAL DATA " + name);
    const std::string file = FileOf(name, RecordExtension);
    return DecodeRunRecord(ReadFile(file, MaxRecordBytes), file);
}

std::vector<std::string> ReplayManager::LoadReplaysNames() {
    SaveWorker::WaitIdle();  // the folder lists only files that are written
    std::vector<std::string> names;
    const std::vector<std::string> records = engine::Files::ListFiles(".", RecordExtension);
    for (const std::string& file : engine::Files::ListFiles(".", ReplayExtension)) {
        // Cuts the four characters of the extension: "run 1.rpl" becomes "run 1".
        std::string name = file.substr(0, file.size() - ReplayExtension.size());
        // A name this game could not have written never reaches a path of ours.
        if (CorrectName(name) != name) continue;
        // A binary search, so it depends on ListFiles returning the names in ascending order; in
        // an unsorted list, records that exist could be missed and their replays left out.
        if (!std::binary_search(records.begin(), records.end(), FileOf(name, RecordExtension))) continue;
        names.push_back(std::move(name));
    }
    return names;
}

std::vector<SavedReplay> ReplayManager::LoadReplayList() {
    std::vector<SavedReplay> list;
    for (std::string& name : LoadReplaysNames()) {
        SavedReplay entry{std::move(name), std::nullopt, {}};
        try {
            // One unreadable record must not cost the whole list, so its failure becomes the
            // entry's damage text. An empty result means the record vanished after the names were
            // listed.
            entry.Data = LoadReplayAdditionalData(entry.Name);
            if (!entry.Data) entry.Damage = "its run record is gone";
        } catch (const std::exception& error) {
            entry.Damage = error.what();
        }
        if (entry.IsDamaged()) engine::Log::Warning("replay '" + entry.Name + "' is listed as damaged: " + entry.Damage);
        list.push_back(std::move(entry));
    }
    // Intact replays come first, by ascending Ticks, and damaged ones follow in listing order.
    // With A damaged, B at 200 and C at 100 the result is C, B, A.
    std::stable_sort(list.begin(), list.end(), [](const SavedReplay& a, const SavedReplay& b) {
        if (a.IsDamaged() != b.IsDamaged()) return b.IsDamaged();
        // Two damaged entries count as equal. This also keeps the next line from reading Data that
        // is not there.
        if (a.IsDamaged()) return false;
        return a.Data->Time().Ticks < b.Data->Time().Ticks;
    });
    return list;
}

void ReplayManager::DeleteReplay(std::string_view typed) {
    SaveWorker::WaitIdle();  // a queued write would bring the files back
    if (!CheckReplayExist(typed)) return;
    const std::string name = CorrectName(typed);
    // The replay goes before its record: if the second step fails, the leftover record alone is
    // not listed.
    engine::Files::Delete(FileOf(name, ReplayExtension));
    if (Exists(FileOf(name, RecordExtension))) engine::Files::Delete(FileOf(name, RecordExtension));
    engine::Log::Info("DELETE REPLAY " + name);
}

bool ReplayManager::RenameReplay(std::string_view oldTyped, std::string_view newTyped) {
    const std::string from = CorrectName(oldTyped);
    const std::string to = CorrectName(newTyped);
    // Two spellings can correct to the same name. No file is touched then, and the result only
    // tells whether that replay exists.
    if (from == to) return CheckReplayExist(from);
    if (to.empty() || !CheckReplayExist(from) || CheckReplayExist(to)) {
        engine::Log::Warning("replay '" + from + "' is not renamed to '" + to + "': " +
                             (to.empty() ? "the new name is empty"
                                         : CheckReplayExist(to) ? "that name is taken" : "there is no such replay"));
        return false;
    }
    SaveWorker::WaitIdle();  // the files copied are the ones last saved
    // The record is copied before the replay, so a failure in between leaves no listed half under
    // the new name. The old pair is deleted only after both copies are written.
    try {
        // The bytes are copied as they are: renaming changes no content.
        if (Exists(FileOf(from, RecordExtension)))
            engine::Files::WriteAll(FileOf(to, RecordExtension),
                                    engine::Files::ReadAll(FileOf(from, RecordExtension), MaxRecordBytes));
        engine::Files::WriteAll(FileOf(to, ReplayExtension),
                                engine::Files::ReadAll(FileOf(from, ReplayExtension), MaxReplayBytes));
    } catch (const std::exception& error) {
        engine::Log::Exception("replay '" + from + "' is not renamed to '" + to + "': " + error.what());
        return false;
    }
    try {
        DeleteReplay(from);
    } catch (const std::exception& error) {
        // The new pair is whole; the old one stays listed under its name.
        engine::Log::Exception("replay '" + from + "' is saved as '" + to + "' but not deleted: " + error.what());
    }
    return true;
}
