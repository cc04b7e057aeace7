#pragma once
// Records to bytes and back, and whole files under the data folder.
//
// The game-data encoding (the file "player.gd" and its cloud copy): the MS-NRBF stream
// of the record, as Base64 text (standard alphabet, "=" padding, no line breaks), as
// UTF-8 bytes, in reversed byte order: the file is the Base64 text written backwards.

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/nrbf/serializer.h"
#include "foundation/game_data/game_library.h"
#include "foundation/game_data/save_worker.h"
#include "foundation/text/base64.h"

/// Static service of the game-data store. Every failure is caught, logged at the
/// exception level and turned into an absent result; outside bytes are decoded by
/// bounded parsers. Main thread only; the store's own writes run on SaveWorker.
class GameDataService {
public:
    /// Thrown inside the service for bytes that are not game data.
    class DecodeError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    /// Save files larger than this are refused before they are read, and never written.
    static constexpr std::size_t MaxFileBytes = std::size_t{16} << 20;

    /// How reading a record's file went.
    enum class LoadStatus {
        Missing,     ///< no file
        Loaded,      ///< the record
        Damaged,     ///< the bytes are not a record of the type: safe to move aside
        Unreadable,  ///< the file could not be read (permissions, I/O, not a regular file)
    };

    /// A record read from its file, and how the read went.
    template <class T>
    struct LoadResult {
        std::shared_ptr<T> record;  ///< set only when Loaded
        LoadStatus status = LoadStatus::Missing;
    };

    /// The data folder joined with the name.
    static std::filesystem::path GetSavePath(const std::string& name);
    /// Whether the file exists in the data folder.
    static bool IsDataExists(const std::string& fileName);

    /// The game-data encoding of the record; none for a null record or (logged) a failure.
    template <engine::nrbf::Record T>
    static std::optional<std::vector<std::uint8_t>> Serialize(const T* record) {
        if (!record) return std::nullopt;
        try {
            const std::vector<std::uint8_t> stream = engine::nrbf::Write(*record, GameLibrary);
            std::string text = Base64::Encode(stream);
            return std::vector<std::uint8_t>(text.rbegin(), text.rend());
        } catch (const std::exception& error) {
            engine::Log::Exception(error);
            return std::nullopt;
        }
    }

    /// The record decoded from the game-data bytes; none for empty bytes, for a stream
    /// whose root is another class, and (logged) for damaged bytes. The caller's bytes
    /// are never changed.
    template <engine::nrbf::Record T>
    static std::shared_ptr<T> Deserialize(std::span<const std::uint8_t> bytes) {
        if (bytes.empty()) return nullptr;
        try {
            const std::string text(bytes.rbegin(), bytes.rend());
            auto stream = Base64::Decode(text);
            if (!stream) throw DecodeError("the game data is not Base64 text");
            const auto doc = engine::nrbf::Document::Parse(*stream);
            const auto& root = doc.Object(doc.Root());
            // A stream of another record type is not an error of the stream.
            if (root.Kind != engine::nrbf::ObjectKind::Class || doc.Class(root).Name != T::NrbfName) return nullptr;
            return std::make_shared<T>(engine::nrbf::Read<T>(doc));
        } catch (const std::exception& error) {
            engine::Log::Exception(error);
            return nullptr;
        }
    }

    /// The bytes SaveData would write for the record: none when encoding failed or
    /// they are more than MaxFileBytes (a file its own reader would refuse; logged).
    template <engine::nrbf::Record T>
    static std::optional<std::vector<std::uint8_t>> Encode(const T* record, const std::string& fileName) {
        auto bytes = Serialize(record);
        if (!bytes) return std::nullopt;
        if (bytes->size() > MaxFileBytes) {
            engine::Log::Exception("'" + fileName + "' is not written: the record takes " +
                                   std::to_string(bytes->size()) + " bytes, over the limit of " +
                                   std::to_string(MaxFileBytes) + " bytes; the file keeps the last record");
            return std::nullopt;
        }
        return bytes;
    }

    /// Encodes the record and replaces the file atomically with the bytes, on the
    /// caller's thread; returns them. None when Encode gives none (the file is left
    /// alone) or (logged) the write failed.
    template <engine::nrbf::Record T>
    static std::optional<std::vector<std::uint8_t>> SaveData(const T* record, const std::string& fileName) {
        auto bytes = Encode(record, fileName);
        if (!bytes) return std::nullopt;
        try {
            SaveWorker::WaitIdle();  // an older write queued for the file must not land after this one
            engine::Files::WriteAll(fileName, *bytes);
            return bytes;
        } catch (const std::exception& error) {
            engine::Log::Exception(error);
            return std::nullopt;
        }
    }

    /// The full path of a file of the data folder; empty (logged) for a name that
    /// cannot be used.
    static std::filesystem::path Locate(const std::string& fileName);

    /// The record in the file; none without a log line when the file does not exist,
    /// none (logged) when it cannot be read or decoded.
    template <engine::nrbf::Record T>
    static std::shared_ptr<T> LoadData(const std::string& fileName) {
        return TryLoadData<T>(fileName).record;
    }

    /// LoadData, telling a damaged file (over MaxFileBytes, or bytes that do not decode)
    /// from one that cannot be read at all. Both are logged.
    template <engine::nrbf::Record T>
    static LoadResult<T> TryLoadData(const std::string& fileName) {
        std::vector<std::uint8_t> bytes;
        try {
            // A write still on its way decides what the file holds.
            if (auto pending = SaveWorker::Pending(engine::Files::Resolve(fileName))) {
                bytes = std::move(*pending);
            } else {
                if (!engine::Files::Exists(fileName)) return {};
                bytes = engine::Files::ReadAll(fileName, MaxFileBytes);
            }
        } catch (const engine::FileTooLargeError& error) {
            engine::Log::Exception(error);  // never written so large: damage
            return {nullptr, LoadStatus::Damaged};
        } catch (const std::exception& error) {
            engine::Log::Exception(error);
            return {nullptr, LoadStatus::Unreadable};
        }
        auto record = Deserialize<T>(bytes);
        if (!record) return {nullptr, LoadStatus::Damaged};
        return {std::move(record), LoadStatus::Loaded};
    }

    /// Deletes the file; false when it does not exist or (logged) cannot be deleted.
    static bool DeleteData(const std::string& fileName);

    /// Moves an unreadable file aside to "<name>.unreadable-<date>-<time>" so the next
    /// write cannot overwrite what it holds, and logs a warning naming both files.
    /// Returns the new name, or none (logged) when it could not be moved.
    static std::optional<std::string> KeepAside(const std::string& fileName);

};
