#pragma once
// The per-type store of one record in one file of the data folder.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "foundation/game_data/game_data_record.h"
#include "foundation/game_data/game_data_service.h"
#include "foundation/game_data/save_worker.h"

/// Static store of the record type T (T derives from BaseGameData<T>): opens T's file
/// once, keeps the last loaded or written record as Cached, applies every change to a
/// copy freshly read from the file and calls an after-write callback. T provides
/// `static T CreateFresh()` (a new record: what a first start holds) and the record
/// mapping of engine/nrbf (NrbfName, NrbfMap); its default constructor is the empty
/// record the decoder fills. Main thread only.
///
/// A save never loses progress: files are replaced atomically; a damaged file is moved
/// aside (GameDataService::KeepAside) before anything writes over it; a file that
/// cannot be read at all (permissions, an I/O error, not a regular file) is logged and
/// left untouched, and no save replaces it while it stays so; a record too large for
/// its own reader is never written; an exception in an action or in the callback is
/// logged and never leaves the store refusing later saves.
///
/// The record and its bytes are decided on the main thread; the file is replaced by
/// the writer thread (SaveWorker), so no frame waits for the disk to sync. Writes keep
/// the order of the saves, and a read of the file while a write is pending sees the
/// bytes that write is about to put there.
template <class T>
class BaseGameData : public GameDataRecord {
public:
    /// Called after every write with the record and the bytes handed to the writer
    /// thread; none when there are none to write (the encoding failed, the record is
    /// too large, the file is held).
    using SaveCallback = std::function<void(const T& record, const std::optional<std::vector<std::uint8_t>>& bytes)>;

    /// Opens the store once; later calls change nothing. An empty name means
    /// "<record type name>.gd". A missing file is created with a fresh record; a damaged
    /// one is moved aside and a fresh record is used; one that cannot be read is left
    /// untouched and a fresh record is used in memory only; a record completed by
    /// CheckProperties is written back. No write of Init calls the callback.
    static void Init(std::string fileName, SaveCallback onSaveAction) {
        State& s = S();
        if (s.isInited) return;
        s.isInited = true;
        s.fileName = fileName.empty() ? std::string(T::NrbfName) + ".gd" : std::move(fileName);
        s.onSaveAction = std::move(onSaveAction);

        if (!GameDataService::IsDataExists(s.fileName)) {
            const T fresh = T::CreateFresh();
            GameDataService::SaveData(&fresh, s.fileName);
        }
        std::shared_ptr<T> record = ReadForChange();
        if (!record) record = std::make_shared<T>(T::CreateFresh());
        if (record->CheckProperties() && !s.isFileHeld) GameDataService::SaveData<T>(record.get(), s.fileName);
        s.cached = std::move(record);
    }

    /// The record last loaded or written; null before Init. Replaced, never changed, by
    /// every write: read it anew rather than keeping an old one.
    static std::shared_ptr<const T> Cached() { return S().cached; }

    /// Re-reads the record from the file, applies the action to that copy, lets it
    /// CheckSave and writes it (Save(record)). Nothing before Init; refused with the
    /// error "<type> is already saving!" while a save runs (so a save from inside the
    /// action or the callback is dropped). When the file cannot be read any more, the
    /// change is applied to a copy of Cached (a damaged file is moved aside first; one
    /// that cannot be read is not written, see Save(record)). An action that throws is
    /// logged and nothing is written.
    static void Save(const std::function<void(T&)>& action) {
        State& s = S();
        if (!s.isInited) return;
        if (s.isSaving) {
            engine::Log::Error(std::string(T::NrbfName) + " is already saving!");
            return;
        }
        std::shared_ptr<T> copy = ReadForChange();
        if (!copy) copy = s.cached ? std::make_shared<T>(*s.cached) : std::make_shared<T>(T::CreateFresh());
        {
            SavingFlag flag(s);
            try {
                if (action) action(*copy);
                copy->CheckSave();
            } catch (const std::exception& error) {
                engine::Log::Exception(error);
                return;
            } catch (...) {
                engine::Log::Exception(std::string(T::NrbfName) + " save action threw a non-standard exception");
                return;
            }
        }
        Save(*copy);
    }

    /// Writes a whole record: hands its bytes to the writer thread (SaveWorker), then
    /// sets Cached, then calls the callback with those bytes. Nothing before Init;
    /// refused while a save runs. While the file cannot be read (last seen by Init or
    /// Save(action)) it is not replaced: the write counts as failed. A write that fails
    /// on the writer thread is logged there and leaves the old file whole. A callback
    /// that throws is logged.
    static void Save(const T& record) {
        State& s = S();
        if (!s.isInited) return;
        if (s.isSaving) {
            engine::Log::Error(std::string(T::NrbfName) + " is already saving!");
            return;
        }
        SavingFlag flag(s);
        std::optional<std::vector<std::uint8_t>> bytes;
        if (s.isFileHeld) {
            engine::Log::Exception("'" + s.fileName + "' cannot be read, so it is not replaced; the change is kept "
                                   "in memory only");
        } else {
            bytes = GameDataService::Encode(&record, s.fileName);
            std::filesystem::path path;
            if (bytes) path = GameDataService::Locate(s.fileName);
            if (path.empty()) bytes.reset();
            else SaveWorker::Write(std::move(path), *bytes);
        }
        auto written = std::make_shared<const T>(record);
        s.cached = written;
        if (!s.onSaveAction) return;
        try {
            s.onSaveAction(*written, bytes);
        } catch (const std::exception& error) {
            engine::Log::Exception(error);
        } catch (...) {
            engine::Log::Exception(std::string(T::NrbfName) + " save callback threw a non-standard exception");
        }
    }

    /// Waits for the writes still running (before reading the file from outside the
    /// store).
    static void FinishWrites() { SaveWorker::WaitIdle(); }

    /// A new copy read from the file; null before Init or when it cannot be read.
    static std::shared_ptr<T> Load() {
        State& s = S();
        if (!s.isInited) return nullptr;
        return GameDataService::LoadData<T>(s.fileName);
    }

    /// Writes a fresh record (after its CheckProperties) with Save(record), so the file,
    /// Cached and the callback all get it. Nothing before Init.
    static void Clear() {
        if (!S().isInited) return;
        T fresh = T::CreateFresh();
        fresh.CheckProperties();
        Save(fresh);
    }

    /// Whether Init has run.
    static bool IsInited() { return S().isInited; }
    /// The record's file name in the data folder.
    static const std::string& FileName() { return S().fileName; }
    /// Whether a save is running.
    static bool IsSaving() { return S().isSaving; }

    /// Closes the store and forgets the record and callback (tests), once the writes
    /// still running are done.
    static void Reset() {
        SaveWorker::WaitIdle();
        S() = State{};
    }

private:
    struct State {
        SaveCallback onSaveAction;
        bool isInited = false;
        std::string fileName;
        std::shared_ptr<const T> cached;
        bool isSaving = false;
        bool isFileHeld = false;  // the file exists but could not be read: never written over
    };

    // The record in the file, to be changed and written back; null when there is none
    // to use. A damaged file is moved aside; one that cannot be read is held.
    static std::shared_ptr<T> ReadForChange() {
        State& s = S();
        auto loaded = GameDataService::TryLoadData<T>(s.fileName);
        s.isFileHeld = loaded.status == GameDataService::LoadStatus::Unreadable;
        // A damaged file that cannot be moved aside is held too: nothing writes over it.
        if (loaded.status == GameDataService::LoadStatus::Damaged && !GameDataService::KeepAside(s.fileName))
            s.isFileHeld = true;
        return loaded.record;
    }
    static State& S() {
        static State state;
        return state;
    }
    // Sets the saving flag for its scope, whatever leaves it.
    struct SavingFlag {
        explicit SavingFlag(State& s) : state(s) { state.isSaving = true; }
        ~SavingFlag() { state.isSaving = false; }
        State& state;
    };
};
