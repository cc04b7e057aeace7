#pragma once
// Game-data files written off the frame: the bytes are decided on the main thread and
// a thread of their own replaces the files, so no frame waits for the disk to sync.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

/// One writer thread for the store's files. Writes run in the order they were asked
/// for; each replaces its file atomically (engine::Files::WriteAll), so a process that
/// dies mid-write leaves the last whole record, and a write that fails is logged and
/// leaves the old file whole. Writes still queued at exit are finished first.
class SaveWorker {
public:
    /// Queues the bytes to replace the file at `path` (an absolute path: the data
    /// folder may change before the write runs).
    static void Write(std::filesystem::path path, std::vector<std::uint8_t> bytes);
    /// One file of a group of writes (WriteInOrder).
    struct File {
        std::filesystem::path Path;
        std::vector<std::uint8_t> Bytes;
    };
    /// Queues files that belong together, written in the order given: the first that
    /// fails stops the rest, so a later file never lands without the ones before it;
    /// `failed` is then called on the writer thread with the error.
    static void WriteInOrder(std::vector<File> files, std::function<void(const std::exception&)> failed);
    /// The bytes last queued for `path` that are not yet on disk: what the file is
    /// about to hold, so a read of it does not see an older record.
    static std::optional<std::vector<std::uint8_t>> Pending(const std::filesystem::path& path);
    /// Waits until every queued write is done (before a file is moved, deleted or read
    /// from outside the store).
    static void WaitIdle();
};
