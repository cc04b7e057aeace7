#pragma once
// The base of every record kept by the game-data store.

/// A stored record. It holds no data; the store calls the two hooks around reads and
/// writes. (BaseGameData<T> is the per-type store; this is its non-generic base.)
class GameDataRecord {
public:
    virtual ~GameDataRecord() = default;

    /// Called on a record just read or just made; true means it had to be completed and
    /// must be written back. The base returns false.
    virtual bool CheckProperties() { return false; }
    /// Called on a record just before a change to it is written. The base does nothing.
    virtual void CheckSave() {}
};
