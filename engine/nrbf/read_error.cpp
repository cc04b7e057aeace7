/*
 * Builds the exception text and keeps the code and offset beside it, so a caller can act on them
 * without parsing the message.
 */
#include "engine/nrbf/read_error.h"

namespace engine::nrbf {

// The offset goes in front of the message: offset 12 and "bad id" read as "stream offset 12: bad
// id".
ReadError::ReadError(ReadErrorCode code, size_t offset, const std::string& message)
    : std::runtime_error("stream offset " + std::to_string(offset) + ": " + message), _code(code), _offset(offset) {}

const char* ReadErrorCodeName(ReadErrorCode code) {
    switch (code) {
    case ReadErrorCode::Truncated: return "Truncated";
    case ReadErrorCode::UnknownRecord: return "UnknownRecord";
    case ReadErrorCode::UnsupportedRecord: return "UnsupportedRecord";
    case ReadErrorCode::BadValue: return "BadValue";
    case ReadErrorCode::BadId: return "BadId";
    case ReadErrorCode::DuplicateId: return "DuplicateId";
    case ReadErrorCode::UnresolvedReference: return "UnresolvedReference";
    case ReadErrorCode::TooDeep: return "TooDeep";
    case ReadErrorCode::TooLarge: return "TooLarge";
    case ReadErrorCode::TrailingBytes: return "TrailingBytes";
    case ReadErrorCode::WrongType: return "WrongType";
    case ReadErrorCode::Cycle: return "Cycle";
    }
    // Reached only by a value outside the enum, since the switch covers each enumerator.
    return "Unknown";
}

}  // namespace engine::nrbf
