#pragma once
// The one error a damaged or unexpected stream gives: what went wrong and where.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace engine::nrbf {

/// What kind of fault a stream has.
enum class ReadErrorCode {
    Truncated,            ///< the stream ends inside a record
    UnknownRecord,        ///< a record kind byte the format does not define
    UnsupportedRecord,    ///< a defined record kind this reader refuses (no type info, remoting calls)
    BadValue,             ///< a field holds a value the format forbids (bad kind byte, negative length, bad UTF-8)
    BadId,                ///< an object, metadata or library id that is zero or unknown
    DuplicateId,          ///< two objects or libraries with one id
    UnresolvedReference,  ///< a reference to an object the whole stream never defines
    TooDeep,              ///< records nested deeper than the cap
    TooLarge,             ///< a length or count that the bytes left cannot hold
    TrailingBytes,        ///< bytes after the end record
    WrongType,            ///< a record is not of the type the game expects there
    Cycle,                ///< records that reach themselves through references
};

/// Thrown by every reader of this folder. Offset() is the byte offset in the stream
/// of the record or field at fault, so a damaged save file can be inspected there.
class ReadError : public std::runtime_error {
public:
    ReadError(ReadErrorCode code, size_t offset, const std::string& message);

    /// The kind of fault.
    ReadErrorCode Code() const { return _code; }
    /// Byte offset of the fault from the start of the stream.
    size_t Offset() const { return _offset; }

private:
    ReadErrorCode _code;
    size_t _offset;
};

/// Readable name of an error code ("Truncated").
const char* ReadErrorCodeName(ReadErrorCode code);

}  // namespace engine::nrbf
