/*
 * Tracks where a decode stands and turns a mismatch into a ReadError that names the member and
 * object at hand. Scope and SetMember keep _current and _member up to date, Fail reads them, and
 * the other checks here end in Fail. Objects are addressed by their index in the Document, while
 * the ids in messages are those of the stream.
 */
#include "engine/nrbf/record_reader.h"

namespace engine::nrbf {

// _current starts at the root so that Fail has an object to name before the first Scope. A
// 1,000-byte stream gets a budget of 4,000 + 1,048,576 = 1,052,576; the constant leaves room for
// small streams.
RecordReader::RecordReader(const Document& doc)
    : _doc(doc), _state(doc.ObjectCount(), 0), _current(doc.Root()), _budget(4 * uint64_t(doc.Size()) + (1u << 20)) {}

void RecordReader::Spend(uint64_t amount) {
    // Compared before subtracting, because the budget is unsigned and would wrap to a huge value.
    if (amount > _budget) {
        Fail(ReadErrorCode::TooLarge, "references repeat arrays or strings far beyond the size of the stream");
    }
    _budget -= amount;
}

void RecordReader::Fail(ReadErrorCode code, const std::string& message) const {
    const ObjectRecord& object = _doc.Object(_current);
    std::string where;
    if (object.Kind == ObjectKind::Class) {
        where = "class '" + _doc.Class(object).Name + "'";
    } else {
        where = "array " + std::to_string(object.Id);
    }
    // _member is null from the moment a Scope opens until SetMember is called, and the error then
    // names the object alone. The offset thrown is that of the object's record in either case.
    if (_member) {
        where = "member '" + std::string(_member) + "' of " + where;
    }
    throw ReadError(code, object.Offset, where + ": " + message);
}

std::string RecordReader::Describe(const Value& value) const {
    switch (value.Kind) {
    case ValueKind::Null: return "null";
    case ValueKind::Primitive: return std::string(PrimitiveTypeName(value.Type));
    case ValueKind::Object: break;
    }
    const ObjectRecord& object = _doc.Object(value.Object);
    switch (object.Kind) {
    case ObjectKind::Class: return "class '" + _doc.Class(object).Name + "'";
    case ObjectKind::String: return "a string";
    case ObjectKind::PrimitiveArray:
        return "an array of " + std::string(PrimitiveTypeName(object.Element));
    case ObjectKind::ObjectArray: return "an array of objects";
    case ObjectKind::StringArray: return "an array of strings";
    case ObjectKind::BinaryArray: return "an array";
    }
    return "?";
}

const ObjectRecord& RecordReader::ObjectOf(const Value& value, std::string_view expected) const {
    // A null value fails here too, so a caller that accepts null has to test for it first.
    if (value.Kind != ValueKind::Object) {
        Fail(ReadErrorCode::WrongType, "expected " + std::string(expected) + ", found " + Describe(value));
    }
    return _doc.Object(value.Object);
}

void RecordReader::FailPrimitive(const Value& value, PrimitiveType type) const {
    Fail(ReadErrorCode::WrongType, "expected " + std::string(PrimitiveTypeName(type)) + ", found " + Describe(value));
}

std::string_view RecordReader::TextOf(const Value& value) const {
    const ObjectRecord& object = ObjectOf(value, "a string");
    if (object.Kind != ObjectKind::String) {
        Fail(ReadErrorCode::WrongType, "expected a string, found " + Describe(value));
    }
    return _doc.Text(object);
}

void RecordReader::FailScope(uint32_t object) const {
    // Scope calls this before it marks the object, so a nonzero state means an outer Scope is
    // still building it; otherwise the depth limit was hit. _current is still the outer object, so
    // the message names the one holding the reference.
    if (_state[object] != 0) {
        Fail(ReadErrorCode::Cycle,
             "object " + std::to_string(_doc.Object(object).Id) + " contains itself through references");
    }
    Fail(ReadErrorCode::TooDeep, "records nested more than " + std::to_string(MaxDepth) + " deep");
}

std::shared_ptr<void> RecordReader::Built(uint32_t index, const void* typeKey) const {
    auto it = _built.find(index);
    if (it == _built.end()) {
        return nullptr;
    }
    // The record is stored as void, so typeKey is the only evidence of its type; returning it
    // under another key would invite a cast to the wrong type.
    if (it->second.typeKey != typeKey) {
        Fail(ReadErrorCode::WrongType, "object " + std::to_string(_doc.Object(index).Id) +
                                           " is referenced as two different record types");
    }
    return it->second.record;
}

void RecordReader::SetBuilt(uint32_t index, const void* typeKey, std::shared_ptr<void> record) {
    _built[index] = BuiltRecord{typeKey, std::move(record)};
}

}  // namespace engine::nrbf
