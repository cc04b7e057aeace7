/*
 * Turns an MS-NRBF stream into flat tables of objects, values, text and bytes, and answers reads
 * from those tables. Parser walks the records once from front to back, appending to the Document
 * it was given; objects and values name each other by table index, so the tables can grow while
 * records nest. References to ids not yet known are queued with the value slot they belong to and
 * filled in by Resolve after the end record. Object arrays whose elements all share one plain,
 * caller-named class can stay as copied record bytes, and get real objects only when a reference
 * or the root needs one of them. Malformed input ends the parse by throwing ReadError with a code
 * and a stream offset.
 */
#include "engine/nrbf/document.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace engine::nrbf {

// For a string, First and Count are a byte offset and byte length in the shared text pool. The
// result is a view into this document, so it must not outlive it. Other kinds give an empty view,
// the same as an empty string would.
std::string_view Document::Text(const ObjectRecord& object) const {
    if (object.Kind != ObjectKind::String) {
        return {};
    }
    return std::string_view(_text).substr(object.First, object.Count);
}

std::span<const uint8_t> Document::Bytes(const ObjectRecord& object) const {
    // The kind has to be tested as well as Raw: a packed object array also sets Raw, but its First
    // is an index into the packed table and not a byte offset.
    if (!object.Raw || object.Kind != ObjectKind::PrimitiveArray) {
        return {};
    }
    return std::span<const uint8_t>(_bytes).subspan(object.First,
                                                    size_t(object.Count) * PrimitiveSize(object.Element));
}

// The index is not checked here; it must be below the object's Count.
Value Document::Element(const ObjectRecord& object, uint32_t index) const {
    if (Packed(object)) {
        return Value{};  // its elements are read through Packed()
    }
    // Without Raw, each element has its own entry in the value table, starting at First. This
    // covers record elements and also Char and Decimal arrays, whose elements have no fixed size
    // in the stream.
    if (!object.Raw) {
        return _values[object.First + index];
    }
    int size = PrimitiveSize(object.Element);
    // Bits starts at zero and only the low `size` bytes are overwritten, so narrow numbers come
    // out zero-extended. For an Int16 array with First 40, element 3 is read from bytes 46 and 47.
    Value value{ValueKind::Primitive, object.Element, 0, 0};
    std::memcpy(&value.Bits, _bytes.data() + object.First + size_t(index) * size, size);
    return value;
}

// A linear search that gives an empty view for an unknown id. ReadLibrary rejects repeated ids and
// id 0, so at most one entry can match.
std::string_view Document::LibraryName(int32_t id) const {
    for (const Library& library : _libraries) {
        if (library.Id == id) {
            return library.Name;
        }
    }
    return {};
}

namespace {

// Marks an id slot as empty. Its top bit is set too, so code that tests a slot for PackedTag has
// to rule out NoObject first, or an empty slot would look like an element of a packed array.
constexpr uint32_t NoObject = std::numeric_limits<uint32_t>::max();
// An id slot holding this bit names an element of packed array (slot & ~PackedTag).
constexpr uint32_t PackedTag = 0x80000000u;

// The members of a record of plain numbers, little-endian at `p`, as values.
void DecodePlain(const uint8_t* p, const MemberType* types, uint32_t count, Value* out) {
    // Nothing is checked here: the caller must know that the bytes are there and that PlainSize
    // accepted the class. Values are zero-extended, so an Int16 of -1 is held as 0xFFFF and a
    // reader must narrow it by its type to get the sign back.
    for (uint32_t i = 0; i < count; ++i) {
        const PrimitiveType type = types[i].Primitive;
        uint64_t v = 0;  // zero-extended
        switch (PrimitiveSize(type)) {
        case 1: v = *p; break;
        case 2: { uint16_t x; std::memcpy(&x, p, 2); v = x; break; }
        case 4: { uint32_t x; std::memcpy(&x, p, 4); v = x; break; }
        default: std::memcpy(&v, p, 8); break;
        }
        p += PrimitiveSize(type);
        out[i] = Value{ValueKind::Primitive, type, 0, v};
    }
}

}  // namespace

// The object must be packed, since the result of Packed() is dereferenced untested, and `out`
// needs room for one value per member of the class. The members are decoded anew on each call;
// nothing is stored in the value table.
void Document::PackedMembers(const ObjectRecord& object, uint32_t index, Value* out) const {
    const PackedArray& packed = *Packed(object);
    const ClassInfo& info = _classes[packed.Class];
    DecodePlain(PackedBytes(packed, index), info.MemberTypes.data(),
                static_cast<uint32_t>(info.MemberTypes.size()), out);
}

// Reads one stream into a Document. Every count is checked against the bytes left
// before anything is reserved; null runs (which expand without bytes) draw on a
// budget the size of the stream, so the tables stay proportional to the input.
class Parser {
public:
    // The budget has a floor of 65536, so a tiny stream may still hold a sizeable array made of
    // null runs. The document and the class name list are only referred to, so both must live
    // until Run returns.
    Parser(std::span<const uint8_t> bytes, Document& doc, std::span<const std::string_view> packedClasses)
        : _data(bytes.data()), _size(bytes.size()), _doc(doc),
          _nullBudget(std::max<size_t>(65536, bytes.size())), _packedClasses(packedClasses) {}

    // Call once per Parser: it reads the header, then top-level records up to the end record, then
    // resolves. A document is complete only when this returns, since until then queued references
    // still hold NoObject.
    void Run() {
        // Room for the tables of a typical stream up front, so they are not copied as
        // they grow (a replay needs about one object per 17 bytes, one value per 6).
        if (_packedClasses.empty()) {
            _doc._objects.reserve(_size / 12 + 16);
            _doc._values.reserve(_size / 4 + 16);
        } else {
            // Packed keys keep their records' bytes and little else.
            _doc._bytes.reserve(_size + 16);
        }
        ReadHeader();
        for (;;) {
            // Remembers where the type byte stands, because error messages and object offsets
            // point at the start of a record and not at its contents.
            size_t at = _pos;
            uint8_t type = U8();
            if (type == uint8_t(RecordType::MessageEnd)) {
                break;
            }
            if (type == uint8_t(RecordType::BinaryLibrary)) {
                ReadLibrary(at);
                continue;
            }
            bool objectRecord = type != uint8_t(RecordType::ObjectNull) &&
                                type != uint8_t(RecordType::MemberReference) &&
                                type != uint8_t(RecordType::MemberPrimitiveTyped);
            // The three excluded types are turned down before their contents are read, as || stops
            // there. The others are read for their effect on the tables; the returned value is
            // dropped, since a top-level object is found through its id.
            if (!objectRecord || ReadRecordValue(type, at, 0, NoObject).Kind != ValueKind::Object) {
                Fail(ReadErrorCode::BadValue, at,
                     std::string("a ") + std::string(RecordTypeName(type)) + " record cannot stand at the top level");
            }
        }
        if (_pos != _size) {
            Fail(ReadErrorCode::TrailingBytes, _pos, std::to_string(_size - _pos) + " bytes after the end record");
        }
        Resolve();
    }

private:
    // The slot is an index into the value table and not a pointer, because that table is
    // reallocated as it grows. The offset is that of the reference record, for the error if the id
    // is never defined.
    struct Pending {
        uint32_t slot;
        int32_t id;
        size_t offset;
    };
    struct PendingLibrary {
        int32_t id;
        size_t offset;
    };
    // Where a packed array came from, to unpack it when a reference needs an element.
    struct PackedSource {
        uint32_t array;
        size_t offset;  // of the first element record
    };

    [[noreturn]] void Fail(ReadErrorCode code, size_t offset, const std::string& message) {
        throw ReadError(code, offset, message);
    }

    // Cannot wrap, because _pos never passes _size: each advance is preceded by a check of the
    // bytes left.
    size_t Left() const { return _size - _pos; }

    // Compares with the bytes left instead of adding n to _pos, so a huge n cannot overflow the
    // sum.
    void Need(size_t n) {
        if (n > Left()) {
            Fail(ReadErrorCode::Truncated, _pos,
                 "the stream ends here, " + std::to_string(n) + " more bytes were expected");
        }
    }

    uint8_t U8() {
        Need(1);
        return _data[_pos++];
    }

    // memcpy is used because fields in the stream have no alignment. The bytes are taken in the
    // machine's own order, which matches the stream on a little-endian host.
    int32_t I32() {
        Need(4);
        uint32_t v;
        std::memcpy(&v, _data + _pos, 4);
        _pos += 4;
        return static_cast<int32_t>(v);
    }

    // The size must be from 1 to 8, as the bytes land in a uint64_t; the bytes not written stay
    // zero.
    uint64_t Raw(int size) {
        Need(size);
        uint64_t v = 0;
        std::memcpy(&v, _data + _pos, size);
        _pos += size;
        return v;
    }

    // A non-negative count of things each at least `unit` bytes long.
    uint32_t Count(const char* what, size_t unit) {
        size_t at = _pos;
        int32_t n = I32();
        if (n < 0) {
            Fail(ReadErrorCode::BadValue, at, std::string("negative ") + what + " " + std::to_string(n));
        }
        // Runs after the count itself was consumed, so Left() is what the counted things can use.
        // With unit 2 and 150 bytes left, a count of 75 passes and 76 fails, before the caller
        // reserves anything.
        if (size_t(n) * unit > Left()) {
            Fail(ReadErrorCode::TooLarge, at,
                 std::string(what) + " " + std::to_string(n) + " needs more than the " + std::to_string(Left()) +
                     " bytes left");
        }
        return static_cast<uint32_t>(n);
    }

    // A length-prefixed UTF-8 string: 7-bit groups of length, then the bytes.
    std::string_view LengthPrefixed() {
        size_t at = _pos;
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t b = U8();
            // The fifth byte may only add bits 28 to 30, hence the mask that leaves three bits. It
            // rejects the continuation bit as well, which is what ends the loop after five bytes
            // and keeps the shift below 32.
            if (shift == 28 && (b & 0xF8) != 0) {
                Fail(ReadErrorCode::BadValue, at, "string length does not fit in 31 bits");
            }
            length |= uint32_t(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                break;
            }
        }
        // The length must be checked before the UTF-8 test below, which reads that many bytes.
        if (length > Left()) {
            Fail(ReadErrorCode::TooLarge, at,
                 "string of " + std::to_string(length) + " bytes but only " + std::to_string(Left()) + " are left");
        }
        const uint8_t* s = _data + _pos;
        if (!IsValidUtf8(std::string_view(reinterpret_cast<const char*>(s), length))) {
            Fail(ReadErrorCode::BadValue, _pos, "string is not valid UTF-8");
        }
        _pos += length;
        return std::string_view(reinterpret_cast<const char*>(s), length);
    }

    void ReadHeader() {
        if (U8() != uint8_t(RecordType::SerializedStreamHeader)) {
            Fail(ReadErrorCode::BadValue, 0, "not an MS-NRBF stream: it does not start with a header record");
        }
        // The type byte takes offset 0, so the root id lies at offset 1; that is the offset
        // reported wherever the root id is at fault. The object it names usually comes later, so
        // only 0 can be ruled out here.
        _rootId = I32();
        I32();  // header id: unused by object graphs
        size_t at = _pos;
        int32_t major = I32();
        int32_t minor = I32();
        if (major != 1 || minor != 0) {
            Fail(ReadErrorCode::BadValue, at,
                 "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        }
        if (_rootId == 0) {
            Fail(ReadErrorCode::BadId, 1, "the header names root id 0");
        }
    }

    // `at` is the offset of the type byte, which the caller has consumed. Libraries are kept in a
    // plain list and compared one by one, both here and in HasLibrary.
    void ReadLibrary(size_t at) {
        int32_t id = I32();
        std::string_view name = LengthPrefixed();
        if (id == 0) {
            Fail(ReadErrorCode::BadId, at, "library id 0");
        }
        for (const Library& library : _doc._libraries) {
            if (library.Id == id) {
                Fail(ReadErrorCode::DuplicateId, at, "library id " + std::to_string(id) + " defined twice");
            }
        }
        _doc._libraries.push_back(Library{id, std::string(name)});
    }

    bool HasLibrary(int32_t id) const {
        for (const Library& library : _doc._libraries) {
            if (library.Id == id) {
                return true;
            }
        }
        return false;
    }

    // --- object ids ------------------------------------------------------------

    uint32_t* Slot(int32_t id, bool grow) {
        // Ids are small in practice (the writers count from 1, value types count
        // down from -1); dense tables up to the stream size, a map beyond.
        std::vector<uint32_t>& table = id > 0 ? _positiveIds : _negativeIds;
        // Widening before the negation matters for the lowest int32_t, whose magnitude does not
        // fit in 32 bits.
        uint64_t key = id > 0 ? uint64_t(id) : uint64_t(-int64_t(id));
        // Bounds each dense table by the stream size, so one record with a huge id cannot force a
        // huge allocation. In a stream of 1000 bytes, id 1000 is dense and id 1001 goes to the
        // map.
        if (key <= _size) {
            if (key >= table.size()) {
                if (!grow) {
                    return nullptr;
                }
                // Grows at least to the key and otherwise doubles, but not beyond the last dense
                // key. With a stream of 1000 bytes, a table of 600 and key 700, the new size is
                // max(701, min(1001, 1200)) = 1001.
                table.resize(std::max<size_t>(key + 1, std::min<size_t>(_size + 1, table.size() * 2)), NoObject);
            }
            return &table[key];
        }
        auto it = _sparseIds.find(id);
        if (it == _sparseIds.end()) {
            if (!grow) {
                return nullptr;
            }
            it = _sparseIds.emplace(id, NoObject).first;
        }
        return &it->second;
    }

    // The object of an id, NoObject when none, or PackedTag | n for an element of packed array n.
    uint32_t Lookup(int32_t id) {
        uint32_t* slot = Slot(id, false);
        return slot ? *slot : NoObject;
    }

    // The object of an id, unpacking its array first when it is a packed element.
    uint32_t LookupObject(int32_t id) {
        uint32_t target = Lookup(id);
        if (target != NoObject && (target & PackedTag) != 0) {
            Unpack(target & ~PackedTag);
            // Unpack replaced the tagged slots of that array with real object indexes, so the slot
            // has to be read again.
            target = Lookup(id);
        }
        return target;
    }

    // Gives an id its object before any contents are read, so members or elements can refer back
    // to the object that holds them. Callers keep the returned index and not a reference, because
    // nested records append to the same table. First, Count and Info are left for the caller to
    // set.
    uint32_t AddObject(ObjectKind kind, RecordType record, int32_t id, size_t at) {
        if (id == 0) {
            Fail(ReadErrorCode::BadId, at, std::string(RecordTypeName(uint8_t(record))) + " with object id 0");
        }
        uint32_t* slot = Slot(id, true);
        if (*slot != NoObject) {
            Fail(ReadErrorCode::DuplicateId, at, "object id " + std::to_string(id) + " defined twice");
        }
        uint32_t index = static_cast<uint32_t>(_doc._objects.size());
        *slot = index;
        ObjectRecord object;
        object.Kind = kind;
        object.Record = record;
        object.Id = id;
        // Fits in 32 bits because Parse refuses larger streams.
        object.Offset = static_cast<uint32_t>(at);
        _doc._objects.push_back(object);
        return index;
    }

    // --- values ----------------------------------------------------------------

    uint64_t ReadPrimitive(PrimitiveType type) {
        // The common case first: a plain number of 2, 4 or 8 bytes.
        int fixed = PrimitiveSize(type);
        // One-byte kinds and DateTime are left to the switch, since Boolean and DateTime need
        // their contents checked. When too few bytes are left, a number falls through to the
        // switch too, where Raw reports the truncation.
        if (fixed > 1 && type != PrimitiveType::DateTime && size_t(fixed) <= Left()) {
            const uint8_t* p = _data + _pos;
            _pos += fixed;
            if (fixed == 4) {
                uint32_t v;
                std::memcpy(&v, p, 4);
                return v;
            }
            if (fixed == 8) {
                uint64_t v;
                std::memcpy(&v, p, 8);
                return v;
            }
            uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        size_t at = _pos;
        switch (type) {
        case PrimitiveType::Boolean: {
            uint8_t b = U8();
            if (b > 1) {
                Fail(ReadErrorCode::BadValue, at, "Boolean byte " + std::to_string(b));
            }
            return b;
        }
        case PrimitiveType::Char: return ReadChar();
        case PrimitiveType::Decimal: {
            std::string_view text = LengthPrefixed();
            _doc._decimals.emplace_back(text);
            // Indexes the entry just added, so decimals must not be removed or reordered once
            // values refer to them.
            return _doc._decimals.size() - 1;
        }
        case PrimitiveType::DateTime: {
            uint64_t bits = Raw(8);
            // Only the low 62 bits are ticks and are held to the range; the two bits above them
            // are ignored by the test but kept in the returned value.
            if ((bits & 0x3FFFFFFFFFFFFFFFull) > uint64_t(DateTime::MaxTicks)) {
                Fail(ReadErrorCode::BadValue, at, "DateTime ticks out of range");
            }
            return bits;
        }
        default: {
            int size = PrimitiveSize(type);
            if (size == 0) {
                Fail(ReadErrorCode::BadValue, at,
                     "primitive kind " + std::to_string(int(type)) + " cannot hold a value");
            }
            return Raw(size);
        }
        }
    }

    // A Char is stored as the UTF-8 form of one UTF-16 code unit.
    uint64_t ReadChar() {
        size_t at = _pos;
        uint8_t c = U8();
        if (c < 0x80) {
            return c;
        }
        // The lead byte gives the length. Four-byte forms are refused because they encode code
        // points above 0xFFFF, which do not fit in one UTF-16 unit.
        size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 0;
        if (len == 0) {
            Fail(ReadErrorCode::BadValue, at, "Char is not a UTF-8 sequence of at most 3 bytes");
        }
        // The lead byte is already consumed, so this asks for the rest of the sequence; it must
        // come before the check below, which reads all `len` bytes from `at`.
        Need(len - 1);
        if (!IsValidUtf8(std::string_view(reinterpret_cast<const char*>(_data + at), len))) {
            Fail(ReadErrorCode::BadValue, at, "Char is not valid UTF-8");
        }
        uint32_t cp = len == 2 ? (c & 0x1F) : (c & 0x0F);
        // Each further byte adds six bits. E2 82 AC starts with 2, becomes 0x82 and ends as
        // 0x20AC. The loop also moves _pos past the sequence.
        for (size_t k = 1; k < len; ++k) {
            cp = (cp << 6) | (_data[_pos++] & 0x3F);
        }
        return cp;
    }

    PrimitiveType ReadPrimitiveType(bool allowString) {
        size_t at = _pos;
        uint8_t t = U8();
        if (!IsValuePrimitive(t) && !(allowString && t == uint8_t(PrimitiveType::String))) {
            Fail(ReadErrorCode::BadValue, at, "bad primitive kind " + std::to_string(t));
        }
        return static_cast<PrimitiveType>(t);
    }

    BinaryType ReadBinaryType() {
        size_t at = _pos;
        uint8_t t = U8();
        if (t > uint8_t(BinaryType::PrimitiveArray)) {
            Fail(ReadErrorCode::BadValue, at, "bad member kind " + std::to_string(t));
        }
        return static_cast<BinaryType>(t);
    }

    // Must run for the members in order, after all their kinds were read, as the stream stores the
    // kinds together and these details behind them. Kinds without details consume nothing; reading
    // a byte for them would shift everything that follows.
    void ReadAdditionalInfo(MemberType& type) {
        switch (type.Binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: type.Primitive = ReadPrimitiveType(false); break;
        case BinaryType::SystemClass: type.ClassName = LengthPrefixed(); break;
        case BinaryType::Class: {
            type.ClassName = LengthPrefixed();
            size_t at = _pos;
            type.LibraryId = I32();
            // Only queued here and checked in Resolve, so a member type may name a library whose
            // record comes later in the stream.
            _libraryUses.push_back(PendingLibrary{type.LibraryId, at});
            break;
        }
        default: break;
        }
    }

    // Reads the record that starts with `type` (already consumed at `at`) into a
    // value. Writes the value to `slot` when it is a reference still unknown.
    Value ReadRecordValue(uint8_t type, size_t at, int depth, uint32_t slot) {
        // Nested records recurse through this function, so the limit is what bounds the call stack
        // on hostile nesting depths.
        if (depth > MaxDepth) {
            Fail(ReadErrorCode::TooDeep, at, "records nested more than " + std::to_string(MaxDepth) + " deep");
        }
        // Library records may stand in front of the record that holds the value. `at` moves along
        // with them, so the object's offset is that of its own type byte; ReadPlainRun reads the
        // stream back from that offset.
        while (type == uint8_t(RecordType::BinaryLibrary)) {
            ReadLibrary(at);
            at = _pos;
            type = U8();
        }
        switch (static_cast<RecordType>(type)) {
        case RecordType::ObjectNull: return Value{};
        case RecordType::MemberReference: {
            int32_t id = I32();
            if (id == 0) {
                Fail(ReadErrorCode::BadId, at, "reference to object id 0");
            }
            uint32_t target = Lookup(id);
            if (target == NoObject || (target & PackedTag) != 0) {
                // Unknown yet, or an element of a packed array: resolved at the end.
                target = NoObject;
                if (slot == NoObject) {
                    Fail(ReadErrorCode::BadValue, at, "a reference cannot stand at the top level");
                }
                // The value returned below carries NoObject until Resolve patches the slot. An
                // element of a packed array waits as well, because it has no object index yet and
                // unpacking is put off until the stream has been read.
                _pending.push_back(Pending{slot, id, at});
            }
            return Value{ValueKind::Object, PrimitiveType::Null, target, 0};
        }
        case RecordType::MemberPrimitiveTyped: {
            PrimitiveType p = ReadPrimitiveType(false);
            return Value{ValueKind::Primitive, p, 0, ReadPrimitive(p)};
        }
        case RecordType::BinaryObjectString: {
            int32_t id = I32();
            std::string_view text = LengthPrefixed();
            uint32_t index = AddObject(ObjectKind::String, RecordType::BinaryObjectString, id, at);
            // The text offset is taken before the append, so First marks where this string starts
            // in the pool.
            _doc._objects[index].First = static_cast<uint32_t>(_doc._text.size());
            _doc._objects[index].Count = static_cast<uint32_t>(text.size());
            _doc._text.append(text);
            return ObjectValue(index);
        }
        case RecordType::ClassWithId: return ObjectValue(ReadClassWithId(at, depth));
        case RecordType::ClassWithMembersAndTypes: return ObjectValue(ReadClass(at, depth, false));
        case RecordType::SystemClassWithMembersAndTypes: return ObjectValue(ReadClass(at, depth, true));
        case RecordType::ArraySinglePrimitive: return ObjectValue(ReadArraySinglePrimitive(at));
        case RecordType::ArraySingleObject:
            return ObjectValue(ReadArraySingle(at, depth, ObjectKind::ObjectArray, RecordType::ArraySingleObject));
        case RecordType::ArraySingleString:
            return ObjectValue(ReadArraySingle(at, depth, ObjectKind::StringArray, RecordType::ArraySingleString));
        case RecordType::BinaryArray: return ObjectValue(ReadBinaryArray(at, depth));
        // A null run fills several slots while this function returns one value, so ReadElements
        // handles runs itself before it gets here.
        case RecordType::ObjectNullMultiple:
        case RecordType::ObjectNullMultiple256:
            Fail(ReadErrorCode::BadValue, at, "a run of nulls outside an array");
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
            Fail(ReadErrorCode::UnsupportedRecord, at,
                 std::string(RecordTypeName(type)) + " records (members without types) are not supported");
        case RecordType::MethodCall:
        case RecordType::MethodReturn:
            Fail(ReadErrorCode::UnsupportedRecord, at, "remoting call records are not supported");
        case RecordType::SerializedStreamHeader:
        case RecordType::MessageEnd:
        case RecordType::BinaryLibrary:
            Fail(ReadErrorCode::BadValue, at, std::string("unexpected ") + std::string(RecordTypeName(type)) + " record");
        }
        Fail(ReadErrorCode::UnknownRecord, at, "unknown record type " + std::to_string(type));
    }

    static Value ObjectValue(uint32_t index) { return Value{ValueKind::Object, PrimitiveType::Null, index, 0}; }

    // Reads one value of the declared kind into value slot `slot`.
    void ReadTypedValue(BinaryType binary, PrimitiveType primitive, uint32_t slot, int depth) {
        if (binary == BinaryType::Primitive) {
            _doc._values[slot] = Value{ValueKind::Primitive, primitive, 0, ReadPrimitive(primitive)};
            return;
        }
        size_t at = _pos;
        uint8_t record = U8();
        // Held in a local first because reading a record can enlarge the value table; the slot is
        // then looked up in the table as it stands afterwards.
        Value value = ReadRecordValue(record, at, depth + 1, slot);
        _doc._values[slot] = value;
    }

    // Appends a contiguous block of null values and returns the index of the first. Reserving the
    // block before reading contents keeps an object's values together, with those of nested
    // objects behind it.
    uint32_t ReserveValues(uint32_t count) {
        size_t first = _doc._values.size();
        _doc._values.resize(first + count);
        return static_cast<uint32_t>(first);
    }

    // Info is an index into the class table, and First and Count are set before any member is
    // read. All members get slots at once, so a queued reference has a fixed place to be patched.
    void ReadMembers(uint32_t index, uint32_t info, int depth) {
        uint32_t count = static_cast<uint32_t>(_doc._classes[info].MemberTypes.size());
        uint32_t first = ReserveValues(count);
        _doc._objects[index].Info = info;
        _doc._objects[index].First = first;
        _doc._objects[index].Count = count;
        const MemberType* types = _doc._classes[info].MemberTypes.data();
        uint32_t plain = _plainSize[info];
        // A class with no members or with any checked member has plain size 0 and takes the loop.
        // So does a plain record cut short by the end of the stream, which then fails at the
        // member that is incomplete.
        if (plain != 0 && plain <= Left()) {
            // Only plain numbers (a value record such as a key): no checks needed per member.
            DecodePlain(_data + _pos, types, count, _doc._values.data() + first);
            _pos += plain;
            return;
        }
        for (uint32_t i = 0; i < count; ++i) {
            if (types[i].Binary == BinaryType::Primitive) {
                PrimitiveType p = types[i].Primitive;
                _doc._values[first + i] = Value{ValueKind::Primitive, p, 0, ReadPrimitive(p)};
                continue;
            }
            ReadTypedValue(types[i].Binary, types[i].Primitive, first + i, depth);
            // Nested records may have grown the class table.
            types = _doc._classes[info].MemberTypes.data();
        }
    }

    uint32_t ReadClassWithId(size_t at, int depth) {
        int32_t id = I32();
        size_t metaAt = _pos;
        int32_t metadataId = I32();
        // The metadata id is that of an earlier object, which may itself be a ClassWithId record,
        // since objects of one class share an Info index. An element of a packed array will do
        // too: its class is taken from the packed entry, so nothing needs unpacking.
        uint32_t meta = metadataId == 0 ? NoObject : Lookup(metadataId);
        if (meta == NoObject || ((meta & PackedTag) == 0 && _doc._objects[meta].Kind != ObjectKind::Class)) {
            Fail(ReadErrorCode::BadId, metaAt,
                 "ClassWithId refers to metadata id " + std::to_string(metadataId) + ", which is no earlier class record");
        }
        uint32_t info = (meta & PackedTag) != 0 ? _doc._packed[meta & ~PackedTag].Class : _doc._objects[meta].Info;
        uint32_t index = AddObject(ObjectKind::Class, RecordType::ClassWithId, id, at);
        ReadMembers(index, info, depth);
        return index;
    }

    uint32_t ReadClass(size_t at, int depth, bool system) {
        int32_t id = I32();
        ClassInfo info;
        info.Name = LengthPrefixed();
        // A member takes at least two bytes, one for the length of its name and one for its kind,
        // so the unit is 2.
        uint32_t count = Count("member count", 2);
        info.MemberNames.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            info.MemberNames.emplace_back(LengthPrefixed());
        }
        CheckUniqueNames(info, at);
        info.MemberTypes.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            info.MemberTypes[i].Binary = ReadBinaryType();
        }
        for (uint32_t i = 0; i < count; ++i) {
            ReadAdditionalInfo(info.MemberTypes[i]);
        }
        if (!system) {
            size_t libAt = _pos;
            info.LibraryId = I32();
            // Unlike the libraries of member types, the library of the class itself must already
            // have been read.
            if (info.LibraryId == 0 || !HasLibrary(info.LibraryId)) {
                Fail(ReadErrorCode::BadId, libAt,
                     "class '" + info.Name + "' names library id " + std::to_string(info.LibraryId) +
                         ", which no earlier BinaryLibrary record defines");
            }
        }
        // The class table, _plainSize and _packable share this index. They must grow together, and
        // before ReadMembers, which looks the class up and may add nested classes of its own.
        uint32_t infoIndex = static_cast<uint32_t>(_doc._classes.size());
        _plainSize.push_back(PlainSize(info));
        // Uses info.Name, so it has to come before the move into the class table. Classes that are
        // not on the caller's list are never packed, however plain they are.
        _packable.push_back(_plainSize.back() != 0 && !info.MemberTypes.empty() &&
                            std::find(_packedClasses.begin(), _packedClasses.end(), info.Name) != _packedClasses.end());
        _doc._classes.push_back(std::move(info));
        uint32_t index = AddObject(ObjectKind::Class,
                                   system ? RecordType::SystemClassWithMembersAndTypes
                                          : RecordType::ClassWithMembersAndTypes,
                                   id, at);
        ReadMembers(index, infoIndex, depth);
        return index;
    }

    // Bytes of the members when they are all numbers whose every bit pattern is
    // valid (no Boolean, no DateTime), else 0.
    static uint32_t PlainSize(const ClassInfo& info) {
        uint32_t total = 0;
        for (const MemberType& type : info.MemberTypes) {
            // Char and Decimal have size 0, as their length varies, so one such member makes the
            // class not plain. A class of Int64, Single and Single gives 8 + 4 + 4 = 16.
            int size = PrimitiveSize(type.Primitive);
            if (type.Binary != BinaryType::Primitive || size == 0 || type.Primitive == PrimitiveType::Boolean ||
                type.Primitive == PrimitiveType::DateTime) {
                return 0;
            }
            total += uint32_t(size);
        }
        return total;
    }

    void CheckUniqueNames(const ClassInfo& info, size_t at) {
        const auto& names = info.MemberNames;
        bool duplicate = false;
        // Up to 16 names take at most 16 * 15 / 2 = 120 comparisons and no allocation; longer
        // lists use a set, so the work does not grow with the square of the count.
        if (names.size() <= 16) {
            for (size_t i = 0; i < names.size() && !duplicate; ++i) {
                for (size_t k = i + 1; k < names.size(); ++k) {
                    if (names[i] == names[k]) {
                        duplicate = true;
                        break;
                    }
                }
            }
        } else {
            std::unordered_set<std::string_view> seen;
            for (const std::string& name : names) {
                duplicate = duplicate || !seen.insert(name).second;
            }
        }
        if (duplicate) {
            Fail(ReadErrorCode::BadValue, at, "class '" + info.Name + "' names one member twice");
        }
    }

    uint32_t ReadArraySinglePrimitive(size_t at) {
        int32_t id = I32();
        size_t lengthAt = _pos;
        int32_t length = I32();
        PrimitiveType type = ReadPrimitiveType(false);
        if (length < 0) {
            Fail(ReadErrorCode::BadValue, lengthAt, "negative array length " + std::to_string(length));
        }
        int size = PrimitiveSize(type);
        // Char and Decimal elements take at least one byte each.
        if (uint64_t(length) * std::max(size, 1) > Left()) {
            Fail(ReadErrorCode::TooLarge, lengthAt,
                 "array of " + std::to_string(length) + " " + std::string(PrimitiveTypeName(type)) +
                     " needs more than the " + std::to_string(Left()) + " bytes left");
        }
        uint32_t index = AddObject(ObjectKind::PrimitiveArray, RecordType::ArraySinglePrimitive, id, at);
        // This reference holds because nothing below adds an object while it is in use.
        ObjectRecord& object = _doc._objects[index];
        object.Element = type;
        object.Count = static_cast<uint32_t>(length);
        if (size > 0) {
            object.Raw = true;
            object.First = static_cast<uint32_t>(_doc._bytes.size());
            size_t bytes = size_t(length) * size;
            // The block is copied whole. For Boolean and DateTime the loop below then walks the
            // same bytes, which both checks them and advances _pos; for other types any bit
            // pattern is valid and _pos just skips ahead.
            _doc._bytes.insert(_doc._bytes.end(), _data + _pos, _data + _pos + bytes);
            if (type == PrimitiveType::Boolean || type == PrimitiveType::DateTime) {
                for (int32_t i = 0; i < length; ++i) {
                    ReadPrimitive(type);  // validates each element
                }
            } else {
                _pos += bytes;
            }
        } else {
            // Char and Decimal elements have no fixed width, so they are decoded into value slots
            // and Raw stays false, which is how Element knows where to look.
            uint32_t first = ReserveValues(static_cast<uint32_t>(length));
            _doc._objects[index].First = first;
            for (int32_t i = 0; i < length; ++i) {
                _doc._values[first + i] = Value{ValueKind::Primitive, type, 0, ReadPrimitive(type)};
            }
        }
        return index;
    }

    void CheckElementCount(uint64_t count, size_t at) {
        // Each element takes a byte at least, but for the nulls of a null run.
        if (count > Left() + _nullBudget) {
            Fail(ReadErrorCode::TooLarge, at,
                 "array of " + std::to_string(count) + " elements cannot be held by the " + std::to_string(Left()) +
                     " bytes left");
        }
    }

    // Reads `count` record elements (nulls, null runs, references, inline records).
    // `primitive` is Null unless the elements are inline primitives.
    void ReadElements(uint32_t first, uint32_t count, PrimitiveType primitive, int depth) {
        uint32_t i = 0;
        while (i < count) {
            if (primitive != PrimitiveType::Null) {
                _doc._values[first + i] = Value{ValueKind::Primitive, primitive, 0, ReadPrimitive(primitive)};
                ++i;
                continue;
            }
            size_t at = _pos;
            uint8_t record = U8();
            if (record == uint8_t(RecordType::ObjectNullMultiple256) ||
                record == uint8_t(RecordType::ObjectNullMultiple)) {
                // A negative 32-bit length turns into a very large unsigned number, so the check
                // below refuses it along with runs that are too long. The message casts it back to
                // show the sign.
                uint32_t run = record == uint8_t(RecordType::ObjectNullMultiple256) ? U8() : uint32_t(I32());
                // A zero run is refused too, as it would take bytes without filling an element.
                if (run == 0 || run > count - i) {
                    Fail(ReadErrorCode::BadValue, at,
                         "run of " + std::to_string(int32_t(run)) + " nulls does not fit the " +
                             std::to_string(count - i) + " elements left");
                }
                if (run > _nullBudget) {
                    Fail(ReadErrorCode::TooLarge, at, "null runs expand beyond the size of the stream");
                }
                _nullBudget -= run;
                i += run;  // the reserved slots are null already
                continue;
            }
            // At the depth limit the record goes to ReadRecordValue instead, which reports the
            // nesting error.
            if (record == uint8_t(RecordType::ClassWithId) && depth < MaxDepth) {
                // The common element of a long array: a value record reusing metadata.
                _doc._values[first + i] = ObjectValue(ReadClassWithId(at, depth + 1));
                ++i;
                i = ReadPlainRun(first, i, count);
                continue;
            } else {
                _doc._values[first + i] = ReadRecordValue(record, at, depth + 1, first + i);
            }
            ++i;
        }
    }

    // Reads on from element `i` while the elements are ClassWithId records of the same
    // plain class as element i - 1 (the keys of a curve): the same objects and values
    // as ReadClassWithId makes, without its general steps. Returns the first element
    // not read.
    uint32_t ReadPlainRun(uint32_t first, uint32_t i, uint32_t count) {
        // The last object made is the element just read, or a nested one if that element had
        // members with records of their own. Either will do, as the loop takes only records whose
        // metadata id equals the one stored in that object's record, and that id goes with this
        // Info.
        const ObjectRecord& previous = _doc._objects.back();
        if (previous.Record != RecordType::ClassWithId) {
            return i;
        }
        // These are copied out because reserving room below may move the object table and leave
        // `previous` dangling.
        const uint32_t info = previous.Info;
        const uint32_t plain = _plainSize[info];
        const uint32_t members = previous.Count;
        if (plain == 0 || members == 0) {
            return i;
        }
        // The metadata id the run shares, read back from the previous record.
        int32_t metadataId = 0;
        // A ClassWithId record is a type byte, a 4-byte id, a 4-byte metadata id and then the
        // members, so the metadata id is at 5 and the members start at 9.
        std::memcpy(&metadataId, _data + previous.Offset + 5, 4);
        const MemberType* types = _doc._classes[info].MemberTypes.data();
        const size_t recordBytes = 9 + size_t(plain);
        // Limits the run to whole records that are present, so the loop needs no bounds checks.
        // With 16 plain bytes a record takes 25; 250 bytes left allow 10 records even if 100
        // elements remain.
        const size_t most = std::min<size_t>(count - i, Left() / recordBytes);
        // Room for the whole run at once, still growing geometrically over many runs.
        auto room = [](auto& table, size_t more) {
            if (table.capacity() - table.size() < more) table.reserve(std::max(table.size() + more, table.capacity() * 2));
        };
        room(_doc._objects, most);
        room(_doc._values, most * members);
        for (size_t n = 0; n < most; ++n, ++i) {
            const uint8_t* p = _data + _pos;
            int32_t id, meta;
            std::memcpy(&id, p + 1, 4);
            std::memcpy(&meta, p + 5, 4);
            if (p[0] != uint8_t(RecordType::ClassWithId) || meta != metadataId || id == 0) {
                break;  // anything else goes the general way, with its checks
            }
            uint32_t* slot = Slot(id, true);
            // Leaves a repeated id unread, so the general path meets the same record and reports
            // the duplicate.
            if (*slot != NoObject) {
                break;
            }
            const uint32_t index = static_cast<uint32_t>(_doc._objects.size());
            *slot = index;
            ObjectRecord object;
            object.Kind = ObjectKind::Class;
            object.Record = RecordType::ClassWithId;
            object.Id = id;
            object.Offset = static_cast<uint32_t>(_pos);
            object.Info = info;
            object.First = static_cast<uint32_t>(_doc._values.size());
            object.Count = members;
            _doc._objects.push_back(object);
            const size_t firstValue = _doc._values.size();
            // Must come before DecodePlain, which writes into these slots; the array's own slot is
            // assigned last, through a fresh subscript.
            _doc._values.resize(firstValue + members);
            DecodePlain(p + 9, types, members, _doc._values.data() + firstValue);
            _pos += recordBytes;
            _doc._values[first + i] = ObjectValue(index);
        }
        return i;
    }

    uint32_t ReadArraySingle(size_t at, int depth, ObjectKind kind, RecordType record) {
        int32_t id = I32();
        size_t lengthAt = _pos;
        int32_t length = I32();
        if (length < 0) {
            Fail(ReadErrorCode::BadValue, lengthAt, "negative array length " + std::to_string(length));
        }
        CheckElementCount(uint64_t(length), lengthAt);
        uint32_t index = AddObject(kind, record, id, at);
        // Set before packing is tried, because a packed array returns early and Unpack later takes
        // the number of elements from here.
        _doc._objects[index].Count = static_cast<uint32_t>(length);
        if (kind == ObjectKind::ObjectArray && TryPack(index, static_cast<uint32_t>(length), depth)) {
            return index;
        }
        uint32_t first = ReserveValues(static_cast<uint32_t>(length));
        _doc._objects[index].First = first;
        _doc._objects[index].Count = static_cast<uint32_t>(length);
        ReadElements(first, static_cast<uint32_t>(length), PrimitiveType::Null, depth);
        return index;
    }

    uint32_t ReadBinaryArray(size_t at, int depth) {
        int32_t id = I32();
        ArrayInfo info;
        size_t shapeAt = _pos;
        uint8_t shape = U8();
        if (shape > uint8_t(BinaryArrayType::RectangularOffset)) {
            Fail(ReadErrorCode::BadValue, shapeAt, "bad array shape " + std::to_string(shape));
        }
        info.Shape = static_cast<BinaryArrayType>(shape);
        size_t rankAt = _pos;
        int32_t rank = I32();
        bool rectangular = info.Shape == BinaryArrayType::Rectangular ||
                           info.Shape == BinaryArrayType::RectangularOffset;
        // Only the rectangular shapes may have more than one dimension; the others must have rank
        // 1.
        if (rank < 1 || rank > 32 || (!rectangular && rank != 1)) {
            Fail(ReadErrorCode::BadValue, rankAt, "bad array rank " + std::to_string(rank));
        }
        uint64_t total = 1;
        for (int32_t r = 0; r < rank; ++r) {
            size_t lengthAt = _pos;
            int32_t length = I32();
            if (length < 0) {
                Fail(ReadErrorCode::BadValue, lengthAt, "negative array length " + std::to_string(length));
            }
            info.Lengths.push_back(length);
            total *= uint64_t(length);
            // Checked after every dimension, so both factors stay below 2^31 and the 64-bit
            // product cannot wrap. Lengths 3 and 4 give 12. A later length of 0 does not excuse an
            // earlier product that was too large.
            if (total > uint64_t(std::numeric_limits<int32_t>::max())) {
                Fail(ReadErrorCode::TooLarge, lengthAt, "array has more than 2^31 elements");
            }
        }
        // Relies on the shapes with lower bounds coming last in the enumeration.
        if (shape >= uint8_t(BinaryArrayType::SingleOffset)) {
            for (int32_t r = 0; r < rank; ++r) {
                info.LowerBounds.push_back(I32());
            }
        }
        info.Element.Binary = ReadBinaryType();
        ReadAdditionalInfo(info.Element);
        if (info.Element.Binary == BinaryType::Primitive) {
            // Kinds without a fixed size count as one byte per element, the least they can take.
            int size = std::max(PrimitiveSize(info.Element.Primitive), 1);
            if (total * size > Left()) {
                Fail(ReadErrorCode::TooLarge, rankAt, "array elements need more than the bytes left");
            }
        } else {
            CheckElementCount(total, rankAt);
        }
        uint32_t infoIndex = static_cast<uint32_t>(_doc._arrays.size());
        _doc._arrays.push_back(std::move(info));
        uint32_t index = AddObject(ObjectKind::BinaryArray, RecordType::BinaryArray, id, at);
        _doc._objects[index].Info = infoIndex;
        _doc._objects[index].Count = static_cast<uint32_t>(total);
        const BinaryType elementKind = _doc._arrays[infoIndex].Element.Binary;
        // Packing is tried only for one-dimensional arrays of records; inline primitives have no
        // record headers to match.
        if (elementKind != BinaryType::Primitive && _doc._arrays[infoIndex].Lengths.size() == 1 &&
            TryPack(index, static_cast<uint32_t>(total), depth)) {
            return index;
        }
        uint32_t first = ReserveValues(static_cast<uint32_t>(total));
        _doc._objects[index].First = first;
        _doc._objects[index].Count = static_cast<uint32_t>(total);
        const MemberType& element = _doc._arrays[infoIndex].Element;
        // Null tells ReadElements that records follow. The kind is copied out here, as nested
        // arrays read by that call can grow the table `element` points into.
        PrimitiveType primitive = element.Binary == BinaryType::Primitive ? element.Primitive : PrimitiveType::Null;
        ReadElements(first, static_cast<uint32_t>(total), primitive, depth);
        return index;
    }

    // Keeps array `index` of `count` elements packed when they are all ClassWithId records
    // of one packable class, read here at once; else reads nothing and returns false.
    // A duplicate id fails as the general path would; a reference to an element later
    // unpacks the array (Unpack), so the document means the same either way.
    bool TryPack(uint32_t index, uint32_t count, int depth) {
        // Nine bytes are needed before the metadata id can be read below. An array at the depth
        // limit is declined, so that the general path reports it.
        if (count == 0 || depth >= MaxDepth || Left() < 9 || _data[_pos] != uint8_t(RecordType::ClassWithId)) {
            return false;
        }
        int32_t metadataId;
        std::memcpy(&metadataId, _data + _pos + 5, 4);
        uint32_t meta = metadataId == 0 ? NoObject : Lookup(metadataId);
        // Metadata that is itself an element of a packed array is declined, and the array is then
        // read by the general path.
        if (meta == NoObject || (meta & PackedTag) != 0 || _doc._objects[meta].Kind != ObjectKind::Class) {
            return false;
        }
        const uint32_t info = _doc._objects[meta].Info;
        if (!_packable[info]) {
            return false;
        }
        const size_t size = _plainSize[info];
        const size_t recordBytes = 9 + size;
        if (uint64_t(count) * recordBytes > Left()) {
            return false;
        }
        const uint8_t* start = _data + _pos;
        // This pass only looks. It has to finish before the next pass claims any id, since
        // returning false must leave the tables and _pos as they were. A single null, reference or
        // record of another class is enough to decline the whole array.
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* p = start + size_t(i) * recordBytes;
            int32_t id, elementMeta;
            std::memcpy(&id, p + 1, 4);
            std::memcpy(&elementMeta, p + 5, 4);
            if (p[0] != uint8_t(RecordType::ClassWithId) || elementMeta != metadataId || id == 0) {
                return false;
            }
        }
        const uint32_t packedIndex = static_cast<uint32_t>(_doc._packed.size());
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* p = start + size_t(i) * recordBytes;
            int32_t id;
            std::memcpy(&id, p + 1, 4);
            // From here on the array is committed. Every element's slot gets the same tagged
            // number, which names the array but not the position in it; that is enough, because
            // unpacking is done for a whole array.
            uint32_t* slot = Slot(id, true);
            if (*slot != NoObject) {
                Fail(ReadErrorCode::DuplicateId, _pos + size_t(i) * recordBytes,
                     "object id " + std::to_string(id) + " defined twice");
            }
            *slot = PackedTag | packedIndex;
        }
        // The records are kept whole, in one copy; the members start 9 bytes in.
        PackedArray packed{info, static_cast<uint32_t>(size), static_cast<uint32_t>(recordBytes),
                           static_cast<uint32_t>(_doc._bytes.size() + 9)};
        // The member offset in `packed` was taken from the size before this append. If _bytes held
        // 100 bytes and records take 25, the members of element 2 start at 109 + 2 * 25 = 159.
        _doc._bytes.insert(_doc._bytes.end(), start, start + size_t(count) * recordBytes);
        _doc._packed.push_back(packed);
        // Added together with the _packed entry, so both lists share one index. The offset is
        // stored before _pos moves past the records.
        _packedSources.push_back(PackedSource{index, _pos});
        // From now on First is an index into the packed table. Raw together with a kind other than
        // PrimitiveArray is what marks this state.
        _doc._objects[index].Raw = true;
        _doc._objects[index].First = packedIndex;
        _pos += size_t(count) * recordBytes;
        return true;
    }

    // Gives every element of packed array `n` its object and values, as a parse
    // without packing makes them.
    void Unpack(uint32_t n) {
        const PackedSource source = _packedSources[n];
        const PackedArray packed = _doc._packed[n];
        const uint32_t count = _doc._objects[source.array].Count;
        const uint32_t members = static_cast<uint32_t>(_doc._classes[packed.Class].MemberTypes.size());
        const size_t recordBytes = 9 + size_t(packed.Size);
        // The array's own slots are reserved first, as one block; the members of each element
        // follow behind them.
        const uint32_t first = ReserveValues(count);
        for (uint32_t i = 0; i < count; ++i) {
            const size_t at = source.offset + size_t(i) * recordBytes;
            ObjectRecord object;
            object.Kind = ObjectKind::Class;
            object.Record = RecordType::ClassWithId;
            // The records are read again from the input stream and not from the copy in _bytes, so
            // this must run while the input is still there, as it does inside Run.
            std::memcpy(&object.Id, _data + at + 1, 4);
            object.Offset = static_cast<uint32_t>(at);
            object.Info = packed.Class;
            object.First = ReserveValues(members);
            object.Count = members;
            DecodePlain(_data + at + 9, _doc._classes[packed.Class].MemberTypes.data(), members,
                        _doc._values.data() + object.First);
            // The new objects go to the end of the object table, so their indexes no longer follow
            // stream order; Offset still gives the place. Overwriting the tagged slot is what lets
            // later lookups of any element find its object without unpacking again.
            const uint32_t index = static_cast<uint32_t>(_doc._objects.size());
            *Slot(object.Id, true) = index;
            _doc._objects.push_back(object);
            _doc._values[first + i] = ObjectValue(index);
        }
        // Puts the array back into the ordinary form, with First an index into the value table
        // again. The packed entry itself stays in its list, so the numbers of the other packed
        // arrays do not shift.
        _doc._objects[source.array].First = first;
        _doc._objects[source.array].Raw = false;
    }

    void Resolve() {
        for (const Pending& pending : _pending) {
            // This can unpack an array and so grow the value table, which is why pending entries
            // hold slot indexes. If several references name elements of one array, the first
            // unpacks it and the rest find plain indexes.
            uint32_t target = LookupObject(pending.id);
            if (target == NoObject) {
                Fail(ReadErrorCode::UnresolvedReference, pending.offset,
                     "reference to object id " + std::to_string(pending.id) + ", which the stream never defines");
            }
            _doc._values[pending.slot].Object = target;
        }
        for (const PendingLibrary& use : _libraryUses) {
            if (!HasLibrary(use.id)) {
                Fail(ReadErrorCode::BadId, use.offset,
                     "member type names library id " + std::to_string(use.id) + ", which the stream never defines");
            }
        }
        // Also goes through LookupObject, since the root may be an element of a packed array and
        // must end up as a real object.
        uint32_t root = LookupObject(_rootId);
        if (root == NoObject) {
            Fail(ReadErrorCode::UnresolvedReference, 1,
                 "the header names root id " + std::to_string(_rootId) + ", which the stream never defines");
        }
        _doc._root = root;
    }

    const uint8_t* _data;
    size_t _size;
    size_t _pos = 0;
    Document& _doc;
    size_t _nullBudget;
    int32_t _rootId = 0;
    // Indexed by the id itself, or by its magnitude for negative ids; entry 0 stays unused because
    // id 0 is refused.
    std::vector<uint32_t> _positiveIds;
    std::vector<uint32_t> _negativeIds;
    std::unordered_map<int32_t, uint32_t> _sparseIds;
    std::vector<Pending> _pending;
    std::vector<PendingLibrary> _libraryUses;
    std::vector<uint32_t> _plainSize;  // per class info, see PlainSize()
    std::span<const std::string_view> _packedClasses;
    std::vector<bool> _packable;  // per class info: plain and named to be packed
    std::vector<PackedSource> _packedSources;  // per packed array
};

// With no class names given, no array is packed and every element gets an object of its own.
Document Document::Parse(std::span<const uint8_t> bytes) { return Parse(bytes, {}); }

Document Document::Parse(std::span<const uint8_t> bytes, std::span<const std::string_view> packedClasses) {
    // Object offsets and the First and Count fields are 32-bit, so a larger stream could not be
    // described.
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
        throw ReadError(ReadErrorCode::TooLarge, 0, "stream larger than 4 GiB");
    }
    Document doc;
    doc._size = bytes.size();
    // The parser writes straight into the local document. If Run throws, the partly filled
    // document is discarded with the stack frame, and callers never see it.
    Parser parser(bytes, doc, packedClasses);
    parser.Run();
    return doc;
}

}  // namespace engine::nrbf
