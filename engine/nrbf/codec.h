#pragma once
// How each C++ field type maps to the stream: Codec<T> gives the declared member
// kind, the framework's type name, and how a value is written and read. The game's
// record types only declare their class name and list their members (serializer.h);
// everything else follows from the field types:
//
//   bool, uint8_t, int8_t, char16_t, (u)int16/32/64_t, float, double,
//   DateTime, TimeSpan, Decimal           primitives (Boolean ... UInt64, Single, Double, ...)
//   std::string, std::optional<std::string>   String (null reads as "" or nullopt)
//   std::shared_ptr<R>, R a Record          class record, shared by identity, may be null
//   R, R a value Record                     class record written inline (a struct)
//   std::vector<E>                          array of E (E[]); arrays of arrays are jagged
//   std::vector<E> with AsList              the framework's List<E>
//   std::map / std::unordered_map<K, V>     the framework's Dictionary<K, V>
//   TypeReference                           the framework's form of a type reference
//   std::variant<std::monostate, ...>       an object member: null, a typed primitive or a string
//   std::optional<X> of any reference kind  X or null

#include <concepts>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/nrbf/document.h"
#include "engine/nrbf/format.h"
#include "engine/nrbf/record_reader.h"
#include "engine/nrbf/record_writer.h"
#include "engine/nrbf/stream_writer.h"

namespace engine::nrbf {

/// Member tag: store a std::vector in the framework's generic list form (List<T>).
struct ListTag {};
/// Pass as the third argument of a member to store a vector as a list: m("Curves", self.Curves, AsList).
inline constexpr ListTag AsList{};
/// The default member form.
struct DefaultTag {};

/// A record type of the game: it names its class and lists its members.
///   static constexpr std::string_view NrbfName = "ReplaySystem.Models.ReplayCurve";
///   static void NrbfMap(auto& self, auto& m) { m("GameObjectPath", self.GameObjectPath); ... }
/// Only such types are ever built from a stream, and only where the C++ field asks for
/// one: the class name in the stream must match, it never chooses the type.
template <class T>
concept Record = requires {
    { T::NrbfName } -> std::convertible_to<std::string_view>;
};

/// A record written inline like a framework struct: add `static constexpr bool NrbfValueType = true;`.
template <class T>
concept ValueRecord = Record<T> && requires {
    requires T::NrbfValueType;
};

/// Identity of a C++ type, used as a key for metadata and shared objects.
template <class T>
struct TypeKey {
    static constexpr char Id = 0;
};
/// Key of the metadata of an empty dictionary (which lacks the pair array).
template <class M>
struct EmptyDictionaryKey {};
/// Key of the one shared equality comparer of a dictionary key type.
template <class K>
struct ComparerKey {};

/// How a field type is stored; specialised below for each supported type. Each gives
/// Binary/Primitive (the declared member kind), System (a framework type), Reference
/// (may be null), IsArray, TypeName(library), IsNull, Write and Read.
template <class T, class Tag = DefaultTag>
struct Codec;

/// The framework's assembly-qualified name of the codec's type.
template <class C>
std::string QualifiedName(std::string_view library) {
    return C::TypeName(library) + ", " + std::string(C::System ? SystemLibrary : library);
}

/// The declared member kind of a codec's type, as a class record lists it.
template <class C>
MemberDef MakeMemberDef(RecordWriter& writer, std::string_view name) {
    MemberDef def;
    def.Name = name;
    def.Binary = C::Binary;
    def.Primitive = C::Primitive;
    if constexpr (C::Binary == BinaryType::SystemClass || C::Binary == BinaryType::Class) {
        def.ClassName = C::TypeName(writer.LibraryName());
    }
    if constexpr (C::Binary == BinaryType::Class) {
        def.LibraryId = writer.LibraryId();
    }
    return def;
}

// --- primitives -------------------------------------------------------------

/// The primitive kind and framework type name of a C++ type stored as a primitive.
template <class T>
struct PrimitiveOf;
#define ENGINE_NRBF_PRIMITIVE(CppType, Kind, Name)                       \
    template <>                                                          \
    struct PrimitiveOf<CppType> {                                        \
        static constexpr PrimitiveType Type = PrimitiveType::Kind;       \
        static constexpr std::string_view TypeName = Name;               \
    };
ENGINE_NRBF_PRIMITIVE(bool, Boolean, "System.Boolean")
ENGINE_NRBF_PRIMITIVE(uint8_t, Byte, "System.Byte")
ENGINE_NRBF_PRIMITIVE(int8_t, SByte, "System.SByte")
ENGINE_NRBF_PRIMITIVE(char16_t, Char, "System.Char")
ENGINE_NRBF_PRIMITIVE(int16_t, Int16, "System.Int16")
ENGINE_NRBF_PRIMITIVE(uint16_t, UInt16, "System.UInt16")
ENGINE_NRBF_PRIMITIVE(int32_t, Int32, "System.Int32")
ENGINE_NRBF_PRIMITIVE(uint32_t, UInt32, "System.UInt32")
ENGINE_NRBF_PRIMITIVE(int64_t, Int64, "System.Int64")
ENGINE_NRBF_PRIMITIVE(uint64_t, UInt64, "System.UInt64")
ENGINE_NRBF_PRIMITIVE(float, Single, "System.Single")
ENGINE_NRBF_PRIMITIVE(double, Double, "System.Double")
ENGINE_NRBF_PRIMITIVE(DateTime, DateTime, "System.DateTime")
ENGINE_NRBF_PRIMITIVE(TimeSpan, TimeSpan, "System.TimeSpan")
ENGINE_NRBF_PRIMITIVE(Decimal, Decimal, "System.Decimal")
#undef ENGINE_NRBF_PRIMITIVE

/// A C++ type stored as one of the format's primitives.
template <class T>
concept PrimitiveValue = requires { PrimitiveOf<T>::Type; };

/// Whether a primitive's C++ bytes are its stream bytes (so arrays copy in one go).
template <class T>
inline constexpr bool RawPrimitive = std::is_arithmetic_v<T> && !std::is_same_v<T, bool> &&
                                     !std::is_same_v<T, char16_t>;

/// Writes a primitive as it stands inside member data.
template <PrimitiveValue T>
void WritePrimitive(StreamWriter& out, const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        out.Boolean(v);
    } else if constexpr (std::is_same_v<T, char16_t>) {
        out.Char(v);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        out.Date(v);
    } else if constexpr (std::is_same_v<T, TimeSpan>) {
        out.I64(v.Ticks);
    } else if constexpr (std::is_same_v<T, Decimal>) {
        out.DecimalText(v.Text);
    } else {
        out.Put(&v, sizeof v);
    }
}

/// The C++ value of a primitive Value (of the matching kind).
template <PrimitiveValue T>
T PrimitiveFromValue(const Document& doc, const Value& v) {
    if constexpr (std::is_same_v<T, bool>) {
        return v.Bits != 0;
    } else if constexpr (std::is_same_v<T, float>) {
        return v.AsSingle();
    } else if constexpr (std::is_same_v<T, double>) {
        return v.AsDouble();
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return v.AsDateTime();
    } else if constexpr (std::is_same_v<T, TimeSpan>) {
        return TimeSpan{static_cast<int64_t>(v.Bits)};
    } else if constexpr (std::is_same_v<T, Decimal>) {
        return Decimal{std::string(doc.DecimalText(v))};
    } else {
        return static_cast<T>(v.Bits);
    }
}

/// Primitives: inline bytes in the member data.
template <PrimitiveValue T>
struct Codec<T, DefaultTag> {
    static constexpr BinaryType Binary = BinaryType::Primitive;
    static constexpr PrimitiveType Primitive = PrimitiveOf<T>::Type;
    static constexpr bool System = true;
    static constexpr bool Reference = false;
    static constexpr bool IsArray = false;
    static std::string TypeName(std::string_view) { return std::string(PrimitiveOf<T>::TypeName); }
    static bool IsNull(const T&) { return false; }
    static void Write(RecordWriter& w, const T& v) { WritePrimitive(w.Out(), v); }
    static void Read(RecordReader& r, const Value& v, T& out) {
        r.ExpectPrimitive(v, Primitive);
        out = PrimitiveFromValue<T>(r.Doc(), v);
    }
};

// --- strings ----------------------------------------------------------------

/// Strings: a BinaryObjectString the first time a text is met, a reference after.
template <>
struct Codec<std::string, DefaultTag> {
    static constexpr BinaryType Binary = BinaryType::String;
    static constexpr PrimitiveType Primitive = PrimitiveType::Null;
    static constexpr bool System = true;
    static constexpr bool Reference = true;
    static constexpr bool IsArray = false;
    static std::string TypeName(std::string_view) { return "System.String"; }
    static bool IsNull(const std::string&) { return false; }
    static void Write(RecordWriter& w, const std::string& v) { w.WriteString(v); }
    static void Read(RecordReader& r, const Value& v, std::string& out) {
        if (v.Kind == ValueKind::Null) {
            out.clear();
            return;
        }
        std::string_view text = r.TextOf(v);
        r.Spend(text.size());
        out.assign(text);
    }
};

// --- optional: null for any reference kind -----------------------------------

/// Any reference kind that may be null.
template <class T, class Tag>
    requires Codec<T, Tag>::Reference
struct Codec<std::optional<T>, Tag> {
    using Inner = Codec<T, Tag>;
    static constexpr BinaryType Binary = Inner::Binary;
    static constexpr PrimitiveType Primitive = Inner::Primitive;
    static constexpr bool System = Inner::System;
    static constexpr bool Reference = true;
    static constexpr bool IsArray = Inner::IsArray;
    static std::string TypeName(std::string_view library) { return Inner::TypeName(library); }
    static bool IsNull(const std::optional<T>& v) { return !v.has_value(); }
    static void Write(RecordWriter& w, const std::optional<T>& v) {
        if (!v) {
            w.Out().Nulls(1);
        } else {
            Inner::Write(w, *v);
        }
    }
    static void Read(RecordReader& r, const Value& v, std::optional<T>& out) {
        if (v.Kind == ValueKind::Null) {
            out.reset();
            return;
        }
        out.emplace();
        Inner::Read(r, v, *out);
    }
};

// --- records ----------------------------------------------------------------

/// Writes a record as the class record `id` (full metadata the first time, ClassWithId after).
template <Record R>
void WriteRecord(RecordWriter& w, int32_t id, const R& record);
/// Fills a record from the class record a value holds; fails unless its class is R::NrbfName.
template <Record R>
void ReadRecord(RecordReader& r, const Value& v, R& out);
/// Hands a class record's members to a record's NrbfMap (defined below).
class MemberReader;

/// RecordWriter::DeferredWrite of a shared record.
template <Record R>
void WriteDeferredRecord(RecordWriter& w, const void* object, int32_t id) {
    WriteRecord(w, id, *static_cast<const R*>(object));
}

/// Shared records: written once at the top level, referenced from every field that holds them.
template <Record R>
struct Codec<std::shared_ptr<R>, DefaultTag> {
    static constexpr BinaryType Binary = BinaryType::Class;
    static constexpr PrimitiveType Primitive = PrimitiveType::Null;
    static constexpr bool System = false;
    static constexpr bool Reference = true;
    static constexpr bool IsArray = false;
    static std::string TypeName(std::string_view) { return std::string(R::NrbfName); }
    static bool IsNull(const std::shared_ptr<R>& v) { return !v; }
    static void Write(RecordWriter& w, const std::shared_ptr<R>& v) {
        if (!v) {
            w.Out().Nulls(1);
            return;
        }
        bool isNew = false;
        int32_t id = w.SharedId(v.get(), isNew);
        if (isNew) {
            w.Defer(id, v.get(), &WriteDeferredRecord<R>);
        }
        w.Out().Reference(id);
    }
    static void Read(RecordReader& r, const Value& v, std::shared_ptr<R>& out) {
        if (v.Kind == ValueKind::Null) {
            out.reset();
            return;
        }
        if (v.Kind != ValueKind::Object) {
            r.Fail(ReadErrorCode::WrongType,
                   "expected class '" + std::string(R::NrbfName) + "', found " + r.Describe(v));
        }
        const ObjectRecord& object = r.Doc().Object(v.Object);
        if (r.InProgress(v.Object)) {
            r.Fail(ReadErrorCode::Cycle, "object " + std::to_string(object.Id) + " contains itself through references");
        }
        if (std::shared_ptr<void> built = r.Built(v.Object, &TypeKey<R>::Id)) {
            out = std::static_pointer_cast<R>(built);
            return;
        }
        auto record = std::make_shared<R>();
        r.SetBuilt(v.Object, &TypeKey<R>::Id, record);
        ReadRecord(r, v, *record);
        out = std::move(record);
    }
};

/// Value records: written inline with a negative id, as the framework writes structs.
template <ValueRecord R>
struct Codec<R, DefaultTag> {
    static constexpr BinaryType Binary = BinaryType::Class;
    static constexpr PrimitiveType Primitive = PrimitiveType::Null;
    static constexpr bool System = false;
    static constexpr bool Reference = false;
    static constexpr bool IsArray = false;
    static std::string TypeName(std::string_view) { return std::string(R::NrbfName); }
    static bool IsNull(const R&) { return false; }
    static void Write(RecordWriter& w, const R& v) { WriteRecord(w, -w.NewId(), v); }
    static void Read(RecordReader& r, const Value& v, R& out) { ReadRecord(r, v, out); }
};

// --- arrays -----------------------------------------------------------------

/// Writes array elements, runs of nulls as one null record.
template <class C>
void WriteElements(RecordWriter& w, const auto& elements) {
    int32_t nulls = 0;
    for (const auto& element : elements) {
        if (C::IsNull(element)) {
            ++nulls;
            continue;
        }
        if (nulls > 0) {
            w.Out().Nulls(nulls);
            nulls = 0;
        }
        C::Write(w, element);
    }
    if (nulls > 0) {
        w.Out().Nulls(nulls);
    }
}

/// An array length as the stream holds it; refuses more than 2^31 elements.
inline int32_t ArrayLength(size_t size) {
    if (size > 0x7FFFFFFF) {
        throw WriteError("array of more than 2^31 elements");
    }
    return static_cast<int32_t>(size);
}

/// RecordWriter::DeferredWrite of an array: ArraySinglePrimitive, ArraySingleString or BinaryArray.
template <class E>
void WriteDeferredArray(RecordWriter& w, const void* object, int32_t id) {
    const auto& elements = *static_cast<const std::vector<E>*>(object);
    using C = Codec<E>;
    int32_t length = ArrayLength(elements.size());
    if constexpr (C::Binary == BinaryType::Primitive) {
        w.Out().ArraySinglePrimitive(id, length, C::Primitive);
        if constexpr (RawPrimitive<E>) {
            w.Out().Put(elements.data(), elements.size() * sizeof(E));
        } else {
            for (const E& element : elements) {
                WritePrimitive(w.Out(), static_cast<E>(element));
            }
        }
    } else if constexpr (C::Binary == BinaryType::String) {
        w.Out().ArraySingleString(id, length);
        WriteElements<C>(w, elements);
    } else {
        MemberDef element = MakeMemberDef<C>(w, "");
        w.Out().BinaryArray(id, C::IsArray ? BinaryArrayType::Jagged : BinaryArrayType::Single, length, element);
        WriteElements<C>(w, elements);
    }
}

// The member map of record type R for the class `info`: fails unless the class is R's.
template <Record R>
const std::vector<int>& MemberMapOf(RecordReader& r, uint32_t infoIndex, const ClassInfo& info);

template <ValueRecord R>
void ReadValueRecords(RecordReader& r, std::span<const Value> values, std::vector<R>& out);
template <ValueRecord R>
void ReadPackedRecords(RecordReader& r, const ObjectRecord& array, const PackedArray& packed, std::vector<R>& out);

// Reads the first `limit` elements of the array a value holds.
template <class E>
void ReadArray(RecordReader& r, const Value& v, std::vector<E>& out, uint32_t limit) {
    using C = Codec<E>;
    const Document& doc = r.Doc();
    const ObjectRecord& object = r.ObjectOf(v, "an array");
    out.clear();
    switch (object.Kind) {
    case ObjectKind::PrimitiveArray: {
        if constexpr (C::Binary == BinaryType::Primitive) {
            if (object.Element != C::Primitive) {
                break;
            }
            uint32_t count = std::min(limit, object.Count);
            r.Spend(count);
            if constexpr (RawPrimitive<E>) {
                out.resize(count);
                if (count > 0) {
                    std::memcpy(out.data(), doc.Bytes(object).data(), size_t(count) * sizeof(E));
                }
            } else {
                out.reserve(count);
                for (uint32_t i = 0; i < count; ++i) {
                    out.push_back(PrimitiveFromValue<E>(doc, doc.Element(object, i)));
                }
            }
            return;
        }
        break;
    }
    case ObjectKind::ObjectArray:
    case ObjectKind::StringArray:
    case ObjectKind::BinaryArray: {
        if (object.Kind == ObjectKind::BinaryArray && doc.Array(object).Lengths.size() != 1) {
            r.Fail(ReadErrorCode::WrongType, "expected a one-dimensional array, found " +
                                                 std::to_string(doc.Array(object).Lengths.size()) + " dimensions");
        }
        RecordReader::Scope scope(r, v.Object);
        if (const PackedArray* packed = doc.Packed(object)) {
            if constexpr (ValueRecord<E>) {
                uint32_t count = std::min(limit, object.Count);
                r.Spend(count);
                out.resize(count);
                ReadPackedRecords(r, object, *packed, out);
                return;
            }
            r.Fail(ReadErrorCode::WrongType, "expected an array of " + C::TypeName("") + ", found an array of class '" +
                                                 doc.Class(*packed).Name + "'");
        }
        std::span<const Value> values = doc.Values(object);
        uint32_t count = std::min<uint32_t>(limit, static_cast<uint32_t>(values.size()));
        r.Spend(count);
        out.resize(count);
        if constexpr (ValueRecord<E>) {
            ReadValueRecords(r, values.first(count), out);
            return;
        }
        for (uint32_t i = 0; i < count; ++i) {
            if constexpr (std::is_same_v<E, bool>) {
                bool element = false;
                C::Read(r, values[i], element);
                out[i] = element;
            } else {
                C::Read(r, values[i], out[i]);
            }
        }
        return;
    }
    default: break;
    }
    r.Fail(ReadErrorCode::WrongType,
           "expected an array of " + C::TypeName("") + ", found " + r.Describe(v));
}

/// Arrays (E[]), written at the top level and referenced.
template <class E>
struct Codec<std::vector<E>, DefaultTag> {
    using C = Codec<E>;
    static constexpr BinaryType Binary = C::Binary == BinaryType::Primitive ? BinaryType::PrimitiveArray
                                         : C::Binary == BinaryType::String  ? BinaryType::StringArray
                                         : C::Binary == BinaryType::Object  ? BinaryType::ObjectArray
                                         : C::System                        ? BinaryType::SystemClass
                                                                            : BinaryType::Class;
    static constexpr PrimitiveType Primitive = C::Primitive;
    static constexpr bool System = C::System;
    static constexpr bool Reference = true;
    static constexpr bool IsArray = true;
    static std::string TypeName(std::string_view library) { return C::TypeName(library) + "[]"; }
    static bool IsNull(const std::vector<E>&) { return false; }
    static void Write(RecordWriter& w, const std::vector<E>& v) {
        int32_t id = w.NewId();
        w.Defer(id, &v, &WriteDeferredArray<E>);
        w.Out().Reference(id);
    }
    static void Read(RecordReader& r, const Value& v, std::vector<E>& out) {
        if (v.Kind == ValueKind::Null) {
            out.clear();
            return;
        }
        ReadArray(r, v, out, UINT32_MAX);
    }
};

// --- framework collections ----------------------------------------------------

/// Whether a class name is an instance of the framework generic `prefix` ("System.Collections.Generic.List`1").
inline bool IsGeneric(std::string_view name, std::string_view prefix) {
    return name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix && name[prefix.size()] == '[';
}

/// The member `name` of a class record, or null when it has none.
inline const Value* FindMemberValue(const Document& doc, const ObjectRecord& object, std::string_view name) {
    int index = doc.Class(object).FindMember(name, 0);
    return index < 0 ? nullptr : &doc.Values(object)[index];
}

/// Framework type names of the collection forms.
inline constexpr std::string_view ListName = "System.Collections.Generic.List`1";
inline constexpr std::string_view DictionaryName = "System.Collections.Generic.Dictionary`2";
inline constexpr std::string_view PairName = "System.Collections.Generic.KeyValuePair`2";
inline constexpr std::string_view ComparerName = "System.Collections.Generic.GenericEqualityComparer`1";
inline constexpr std::string_view TypeHolderName = "System.UnitySerializationHolder";
/// UnitySerializationHolder's kind for a plain runtime type.
inline constexpr int32_t RuntimeTypeUnity = 4;

/// RecordWriter::DeferredWrite of a List<E>: _items (the elements, no spare capacity), _size, _version.
template <class E>
void WriteDeferredList(RecordWriter& w, const void* object, int32_t id) {
    const auto& elements = *static_cast<const std::vector<E>*>(object);
    const void* key = &TypeKey<Codec<std::vector<E>, ListTag>>::Id;
    if (int32_t meta = w.Metadata(key)) {
        w.Out().ClassWithId(id, meta);
    } else {
        MemberDef defs[3] = {MakeMemberDef<Codec<std::vector<E>>>(w, "_items"),
                             MakeMemberDef<Codec<int32_t>>(w, "_size"),
                             MakeMemberDef<Codec<int32_t>>(w, "_version")};
        w.Out().ClassWithMembersAndTypes(id, Codec<std::vector<E>, ListTag>::TypeName(w.LibraryName()), defs, 0);
        w.SetMetadata(key, id);
    }
    int32_t itemsId = w.NewId();
    w.Defer(itemsId, object, &WriteDeferredArray<E>);
    w.Out().Reference(itemsId);
    int32_t size = ArrayLength(elements.size());
    w.Out().I32(size);
    w.Out().I32(size);  // _version: a list filled by one Add per element
}

/// The framework's List<E>; reading takes the first _size elements of _items.
template <class E>
struct Codec<std::vector<E>, ListTag> {
    static constexpr BinaryType Binary = BinaryType::SystemClass;
    static constexpr PrimitiveType Primitive = PrimitiveType::Null;
    static constexpr bool System = true;
    static constexpr bool Reference = true;
    static constexpr bool IsArray = false;
    static std::string TypeName(std::string_view library) {
        return std::string(ListName) + "[[" + QualifiedName<Codec<E>>(library) + "]]";
    }
    static bool IsNull(const std::vector<E>&) { return false; }
    static void Write(RecordWriter& w, const std::vector<E>& v) {
        int32_t id = w.NewId();
        w.Defer(id, &v, &WriteDeferredList<E>);
        w.Out().Reference(id);
    }
    static void Read(RecordReader& r, const Value& v, std::vector<E>& out) {
        if (v.Kind == ValueKind::Null) {
            out.clear();
            return;
        }
        const Document& doc = r.Doc();
        const ObjectRecord& object = r.ObjectOf(v, "a list");
        if (object.Kind != ObjectKind::Class || !IsGeneric(doc.Class(object).Name, ListName)) {
            r.Fail(ReadErrorCode::WrongType, "expected a list, found " + r.Describe(v));
        }
        RecordReader::Scope scope(r, v.Object);
        const Value* items = FindMemberValue(doc, object, "_items");
        const Value* size = FindMemberValue(doc, object, "_size");
        if (!items || !size) {
            r.Fail(ReadErrorCode::WrongType, "a list without _items or _size");
        }
        r.SetMember("_size");
        r.ExpectPrimitive(*size, PrimitiveType::Int32);
        int32_t count = static_cast<int32_t>(size->Bits);
        r.SetMember("_items");
        if (items->Kind == ValueKind::Null && count == 0) {
            out.clear();
            return;
        }
        const ObjectRecord& array = r.ObjectOf(*items, "an array");
        uint32_t capacity = array.Count;
        if (count < 0 || uint32_t(count) > capacity) {
            r.Fail(ReadErrorCode::BadValue,
                   "list size " + std::to_string(count) + " outside its capacity " + std::to_string(capacity));
        }
        ReadArray(r, *items, out, uint32_t(count));
    }
};

/// Smallest prime at least `n` (and at least 3): the bucket count the framework's
/// dictionary is read back with.
inline int32_t HashSize(size_t n) {
    auto isPrime = [](size_t k) {
        for (size_t d = 2; d * d <= k; ++d) {
            if (k % d == 0) {
                return false;
            }
        }
        return true;
    };
    size_t k = std::max<size_t>(n, 3);
    while (!isPrime(k)) {
        ++k;
    }
    return static_cast<int32_t>(k);
}

/// A C++ map type that can stand for a Dictionary<K, V>.
template <class M>
concept MapLike = requires {
    typename M::key_type;
    typename M::mapped_type;
} && requires(M m, typename M::key_type k, typename M::mapped_type v) { m.emplace(std::move(k), std::move(v)); };

/// Framework name of KeyValuePair<K, V>.
template <class K, class V>
std::string PairTypeName(std::string_view library) {
    return std::string(PairName) + "[[" + QualifiedName<Codec<K>>(library) + "],[" +
           QualifiedName<Codec<V>>(library) + "]]";
}

/// RecordWriter::DeferredWrite of the member-less GenericEqualityComparer<K> that dictionaries share.
template <class K>
void WriteDeferredComparer(RecordWriter& w, const void*, int32_t id) {
    std::string name = std::string(ComparerName) + "[[" + QualifiedName<Codec<K>>(w.LibraryName()) + "]]";
    w.Out().ClassWithMembersAndTypes(id, name, {}, 0);
}

/// RecordWriter::DeferredWrite of a dictionary's KeyValuePairs: inline pair records.
template <MapLike M>
void WriteDeferredPairs(RecordWriter& w, const void* object, int32_t id) {
    using K = typename M::key_type;
    using V = typename M::mapped_type;
    const M& map = *static_cast<const M*>(object);
    MemberDef element;
    element.Binary = BinaryType::SystemClass;
    element.ClassName = PairTypeName<K, V>(w.LibraryName());
    w.Out().BinaryArray(id, BinaryArrayType::Single, ArrayLength(map.size()), element);
    const void* key = &TypeKey<std::pair<K, V>>::Id;
    for (const auto& [k, v] : map) {
        int32_t pairId = -w.NewId();
        if (int32_t meta = w.Metadata(key)) {
            w.Out().ClassWithId(pairId, meta);
        } else {
            MemberDef defs[2] = {MakeMemberDef<Codec<K>>(w, "key"), MakeMemberDef<Codec<V>>(w, "value")};
            w.Out().ClassWithMembersAndTypes(pairId, element.ClassName, defs, 0);
            w.SetMetadata(key, pairId);
        }
        Codec<K>::Write(w, k);
        Codec<V>::Write(w, v);
    }
}

/// RecordWriter::DeferredWrite of a Dictionary<K, V>: Version, Comparer, HashSize, KeyValuePairs.
template <MapLike M>
void WriteDeferredDictionary(RecordWriter& w, const void* object, int32_t id);

/// The framework's Dictionary<K, V>; a key met twice is an error.
template <MapLike M>
struct Codec<M, DefaultTag> {
    using K = typename M::key_type;
    using V = typename M::mapped_type;
    static constexpr BinaryType Binary = BinaryType::SystemClass;
    static constexpr PrimitiveType Primitive = PrimitiveType::Null;
    static constexpr bool System = true;
    static constexpr bool Reference = true;
    static constexpr bool IsArray = false;
    static std::string TypeName(std::string_view library) {
        return std::string(DictionaryName) + "[[" + QualifiedName<Codec<K>>(library) + "],[" +
               QualifiedName<Codec<V>>(library) + "]]";
    }
    static bool IsNull(const M&) { return false; }
    static void Write(RecordWriter& w, const M& v) {
        int32_t id = w.NewId();
        w.Defer(id, &v, &WriteDeferredDictionary<M>);
        w.Out().Reference(id);
    }
    static void Read(RecordReader& r, const Value& v, M& out) {
        out.clear();
        if (v.Kind == ValueKind::Null) {
            return;
        }
        const Document& doc = r.Doc();
        const ObjectRecord& object = r.ObjectOf(v, "a dictionary");
        if (object.Kind != ObjectKind::Class || !IsGeneric(doc.Class(object).Name, DictionaryName)) {
            r.Fail(ReadErrorCode::WrongType, "expected a dictionary, found " + r.Describe(v));
        }
        RecordReader::Scope scope(r, v.Object);
        const Value* pairs = FindMemberValue(doc, object, "KeyValuePairs");
        r.SetMember("KeyValuePairs");
        if (!pairs || pairs->Kind == ValueKind::Null) {
            return;  // an empty dictionary has no pair array
        }
        const ObjectRecord& array = r.ObjectOf(*pairs, "an array of key-value pairs");
        if (array.Kind != ObjectKind::BinaryArray && array.Kind != ObjectKind::ObjectArray) {
            r.Fail(ReadErrorCode::WrongType, "expected an array of key-value pairs, found " + r.Describe(*pairs));
        }
        if (const PackedArray* packed = doc.Packed(array)) {
            r.Fail(ReadErrorCode::WrongType,
                   "expected an array of key-value pairs, found an array of class '" + doc.Class(*packed).Name + "'");
        }
        RecordReader::Scope arrayScope(r, pairs->Object);
        std::span<const Value> elements = doc.Values(array);
        r.Spend(elements.size());
        for (const Value& element : elements) {
            const ObjectRecord& pair = r.ObjectOf(element, "a key-value pair");
            if (pair.Kind != ObjectKind::Class || !IsGeneric(doc.Class(pair).Name, PairName)) {
                r.Fail(ReadErrorCode::WrongType, "expected a key-value pair, found " + r.Describe(element));
            }
            RecordReader::Scope pairScope(r, element.Object);
            const Value* key = FindMemberValue(doc, pair, "key");
            const Value* value = FindMemberValue(doc, pair, "value");
            if (!key || !value) {
                r.Fail(ReadErrorCode::WrongType, "a key-value pair without key or value");
            }
            if (key->Kind == ValueKind::Null) {
                r.Fail(ReadErrorCode::BadValue, "a null dictionary key");
            }
            K k{};
            V val{};
            r.SetMember("key");
            Codec<K>::Read(r, *key, k);
            r.SetMember("value");
            Codec<V>::Read(r, *value, val);
            if (!out.emplace(std::move(k), std::move(val)).second) {
                r.SetMember("key");
                r.Fail(ReadErrorCode::BadValue, "the dictionary holds one key twice");
            }
        }
    }
};

template <MapLike M>
void WriteDeferredDictionary(RecordWriter& w, const void* object, int32_t id) {
    using K = typename M::key_type;
    using V = typename M::mapped_type;
    const M& map = *static_cast<const M*>(object);
    bool empty = map.empty();
    // The framework leaves out the pair array of an empty dictionary, so it has
    // metadata of its own.
    const void* key = empty ? static_cast<const void*>(&TypeKey<EmptyDictionaryKey<M>>::Id)
                            : static_cast<const void*>(&TypeKey<M>::Id);
    if (int32_t meta = w.Metadata(key)) {
        w.Out().ClassWithId(id, meta);
    } else {
        std::string library(w.LibraryName());
        std::vector<MemberDef> defs(empty ? 3 : 4);
        defs[0] = MakeMemberDef<Codec<int32_t>>(w, "Version");
        defs[1].Name = "Comparer";
        defs[1].Binary = BinaryType::SystemClass;
        defs[1].ClassName = std::string(ComparerName) + "[[" + QualifiedName<Codec<K>>(library) + "]]";
        defs[2] = MakeMemberDef<Codec<int32_t>>(w, "HashSize");
        if (!empty) {
            defs[3].Name = "KeyValuePairs";
            defs[3].Binary = BinaryType::SystemClass;
            defs[3].ClassName = PairTypeName<K, V>(library) + "[]";
        }
        w.Out().ClassWithMembersAndTypes(id, Codec<M>::TypeName(library), defs, 0);
        w.SetMetadata(key, id);
    }
    w.Out().I32(ArrayLength(map.size()));  // Version: one Add per entry
    bool isNew = false;
    int32_t comparer = w.SharedId(&TypeKey<ComparerKey<K>>::Id, isNew);  // one comparer per key type
    if (isNew) {
        w.Defer(comparer, nullptr, &WriteDeferredComparer<K>);
    }
    w.Out().Reference(comparer);
    w.Out().I32(empty ? 0 : HashSize(map.size()));
    if (!empty) {
        int32_t pairs = w.NewId();
        w.Defer(pairs, object, &WriteDeferredPairs<M>);
        w.Out().Reference(pairs);
    }
}

// --- type references ----------------------------------------------------------

/// RecordWriter::DeferredWrite of a type reference (UnitySerializationHolder: Data, UnityType, AssemblyName).
inline void WriteDeferredType(RecordWriter& w, const void* object, int32_t id) {
    const auto& type = *static_cast<const TypeReference*>(object);
    const void* key = &TypeKey<TypeReference>::Id;
    if (int32_t meta = w.Metadata(key)) {
        w.Out().ClassWithId(id, meta);
    } else {
        MemberDef defs[3] = {MakeMemberDef<Codec<std::string>>(w, "Data"),
                             MakeMemberDef<Codec<int32_t>>(w, "UnityType"),
                             MakeMemberDef<Codec<std::string>>(w, "AssemblyName")};
        w.Out().ClassWithMembersAndTypes(id, TypeHolderName, defs, 0);
        w.SetMetadata(key, id);
    }
    w.WriteString(type.TypeName);
    w.Out().I32(RuntimeTypeUnity);
    w.WriteString(type.AssemblyName);
}

/// Type references, shared by value: one holder record per distinct type.
template <>
struct Codec<TypeReference, DefaultTag> {
    static constexpr BinaryType Binary = BinaryType::SystemClass;
    static constexpr PrimitiveType Primitive = PrimitiveType::Null;
    static constexpr bool System = true;
    static constexpr bool Reference = true;
    static constexpr bool IsArray = false;
    static std::string TypeName(std::string_view) { return std::string(TypeHolderName); }
    static bool IsNull(const TypeReference&) { return false; }
    static void Write(RecordWriter& w, const TypeReference& v) {
        bool isNew = false;
        int32_t id = w.TypeId(v, isNew);
        if (isNew) {
            w.Defer(id, &v, &WriteDeferredType);
        }
        w.Out().Reference(id);
    }
    static void Read(RecordReader& r, const Value& v, TypeReference& out) {
        if (v.Kind == ValueKind::Null) {
            out = {};
            return;
        }
        const Document& doc = r.Doc();
        const ObjectRecord& object = r.ObjectOf(v, "a type reference");
        if (object.Kind != ObjectKind::Class || doc.Class(object).Name != TypeHolderName) {
            r.Fail(ReadErrorCode::WrongType, "expected a type reference, found " + r.Describe(v));
        }
        RecordReader::Scope scope(r, v.Object);
        const Value* data = FindMemberValue(doc, object, "Data");
        const Value* unity = FindMemberValue(doc, object, "UnityType");
        const Value* assembly = FindMemberValue(doc, object, "AssemblyName");
        if (!data || !unity || !assembly) {
            r.Fail(ReadErrorCode::WrongType, "a type reference without Data, UnityType or AssemblyName");
        }
        r.SetMember("UnityType");
        r.ExpectPrimitive(*unity, PrimitiveType::Int32);
        if (static_cast<int32_t>(unity->Bits) != RuntimeTypeUnity) {
            r.Fail(ReadErrorCode::WrongType, "holds kind " + std::to_string(int32_t(unity->Bits)) +
                                                 ", not a plain type reference");
        }
        r.SetMember("Data");
        Codec<std::string>::Read(r, *data, out.TypeName);
        r.SetMember("AssemblyName");
        Codec<std::string>::Read(r, *assembly, out.AssemblyName);
    }
};

// --- object members -------------------------------------------------------------

/// Types an object member may hold: nothing, a primitive or a string.
template <class T>
inline constexpr bool ObjectAlternative =
    std::is_same_v<T, std::monostate> || std::is_same_v<T, std::string> || PrimitiveValue<T>;

/// Object members: null, a typed primitive (MemberPrimitiveTyped) or a string.
template <class... Ts>
    requires(ObjectAlternative<Ts> && ...)
struct Codec<std::variant<Ts...>, DefaultTag> {
    using Variant = std::variant<Ts...>;
    static constexpr BinaryType Binary = BinaryType::Object;
    static constexpr PrimitiveType Primitive = PrimitiveType::Null;
    static constexpr bool System = true;
    static constexpr bool Reference = true;
    static constexpr bool IsArray = false;
    static std::string TypeName(std::string_view) { return "System.Object"; }
    static bool IsNull(const Variant& v) { return std::holds_alternative<std::monostate>(v); }
    static void Write(RecordWriter& w, const Variant& v) {
        std::visit(
            [&](const auto& alternative) {
                using A = std::decay_t<decltype(alternative)>;
                if constexpr (std::is_same_v<A, std::monostate>) {
                    w.Out().Nulls(1);
                } else if constexpr (std::is_same_v<A, std::string>) {
                    w.WriteString(alternative);
                } else {
                    w.Out().PrimitiveTyped(PrimitiveOf<A>::Type);
                    WritePrimitive(w.Out(), alternative);
                }
            },
            v);
    }
    static void Read(RecordReader& r, const Value& v, Variant& out) {
        if (TryRead<Ts...>(r, v, out)) {
            return;
        }
        r.Fail(ReadErrorCode::WrongType, "an object member holds " + r.Describe(v) + ", which this field cannot take");
    }

private:
    template <class A, class... Rest>
    static bool TryRead(RecordReader& r, const Value& v, Variant& out) {
        bool match = false;
        if constexpr (std::is_same_v<A, std::monostate>) {
            match = v.Kind == ValueKind::Null;
            if (match) {
                out = std::monostate{};
            }
        } else if constexpr (std::is_same_v<A, std::string>) {
            match = v.Kind == ValueKind::Object && r.Doc().Object(v.Object).Kind == ObjectKind::String;
            if (match) {
                std::string text;
                Codec<std::string>::Read(r, v, text);
                out = std::move(text);
            }
        } else {
            match = v.Kind == ValueKind::Primitive && v.Type == PrimitiveOf<A>::Type;
            if (match) {
                out = PrimitiveFromValue<A>(r.Doc(), v);
            }
        }
        if constexpr (sizeof...(Rest) > 0) {
            return match || TryRead<Rest...>(r, v, out);
        } else {
            return match;
        }
    }
};

// --- record bodies --------------------------------------------------------------

/// Collects the declared member kinds of a record (first record of its class only).
class MemberDefCollector {
public:
    explicit MemberDefCollector(RecordWriter& writer) : _writer(writer) {}
    template <class F>
    void operator()(std::string_view name, const F&) {
        Members.push_back(MakeMemberDef<Codec<F>>(_writer, name));
    }
    template <class F>
    void operator()(std::string_view name, const F&, ListTag) {
        Members.push_back(MakeMemberDef<Codec<F, ListTag>>(_writer, name));
    }
    std::vector<MemberDef> Members;

private:
    RecordWriter& _writer;
};

/// Writes the member values of a record, in the order the record lists them.
class MemberWriter {
public:
    explicit MemberWriter(RecordWriter& writer) : _writer(writer) {}
    template <class F>
    void operator()(std::string_view, const F& field) {
        Codec<F>::Write(_writer, field);
    }
    template <class F>
    void operator()(std::string_view, const F& field, ListTag) {
        Codec<F, ListTag>::Write(_writer, field);
    }

private:
    RecordWriter& _writer;
};

/// Writes a value record whose members are all plain numbers (the keys of a curve)
/// straight into the stream's room, with one size update for the whole record: the
/// same bytes MemberWriter writes member by member. `Plain` turns false at any other
/// member, and nothing is kept.
class PlainMemberWriter {
public:
    static constexpr size_t Capacity = 64;
    explicit PlainMemberWriter(uint8_t* room) : _room(room) {}
    template <class F>
    void operator()(std::string_view, const F& field) {
        if constexpr (std::is_arithmetic_v<F> && !std::is_same_v<F, bool> && !std::is_same_v<F, char> &&
                      !std::is_same_v<F, char16_t>) {
            if (Size + sizeof(F) <= Capacity) {
                std::memcpy(_room + Size, &field, sizeof(F));
                Size += sizeof(F);
                return;
            }
        }
        Plain = false;
    }
    template <class F>
    void operator()(std::string_view, const F&, ListTag) {
        Plain = false;
    }
    size_t Size = 0;
    bool Plain = true;

private:
    uint8_t* _room;
};

/// Lists the member names of a record, to match them once against a class record.
class MemberNameCollector {
public:
    template <class F>
    void operator()(std::string_view name, const F&, ListTag = {}) {
        Names.push_back(name);
    }
    std::vector<std::string_view> Names;
};

/// Fills the fields of a record from a class record, by member name: a member the
/// stream lacks leaves its field empty (value-initialised), a member the record does
/// not list is skipped. `map` gives the class's member index for each listed member.
class MemberReader {
public:
    MemberReader(RecordReader& reader, const std::vector<int>& map, std::span<const Value> values)
        : _reader(reader), _map(map.data()), _values(values) {}
    template <class F>
    void operator()(const char* name, F& field) {
        Read<Codec<F>>(name, field);
    }
    template <class F>
    void operator()(const char* name, F& field, ListTag) {
        Read<Codec<F, ListTag>>(name, field);
    }

private:
    template <class C, class F>
    void Read(const char* name, F& field) {
        int index = _map[_next++];
        if (index < 0) {
            field = F{};
            return;
        }
        _reader.SetMember(name);
        C::Read(_reader, _values[index], field);
    }

    RecordReader& _reader;
    const int* _map;
    std::span<const Value> _values;
    size_t _next = 0;
};

template <Record R>
const std::vector<int>& MemberMapOf(RecordReader& r, uint32_t infoIndex, const ClassInfo& info) {
    if (const std::vector<int>* map = r.MemberMap(&TypeKey<R>::Id, infoIndex)) {
        return *map;
    }
    if (info.Name != R::NrbfName) {
        r.Fail(ReadErrorCode::WrongType,
               "expected class '" + std::string(R::NrbfName) + "', found class '" + info.Name + "'");
    }
    MemberNameCollector names;
    const R probe{};
    R::NrbfMap(probe, names);
    std::vector<int> indexes;
    for (size_t i = 0; i < names.Names.size(); ++i) {
        indexes.push_back(info.FindMember(names.Names[i], i));
    }
    return *r.SetMemberMap(&TypeKey<R>::Id, infoIndex, std::move(indexes));
}

// Reads value records (the keys of a curve) into `out`: the class and the member map
// are looked up once for a run of elements of the same class, not for each element.
template <ValueRecord R>
void ReadValueRecords(RecordReader& r, std::span<const Value> values, std::vector<R>& out) {
    const Document& doc = r.Doc();
    uint32_t info = UINT32_MAX;
    const std::vector<int>* map = nullptr;
    for (size_t i = 0; i < values.size(); ++i) {
        const Value& v = values[i];
        if (v.Kind == ValueKind::Object) {
            const ObjectRecord& object = doc.Object(v.Object);
            if (object.Kind == ObjectKind::Class && object.Info == info) {
                MemberReader members(r, *map, doc.Values(object));
                RecordReader::MemberScope scope(r);
                R::NrbfMap(out[i], members);
                continue;
            }
        }
        ReadRecord(r, v, out[i]);  // checks the class; fails for anything else
        info = doc.Object(v.Object).Info;
        map = r.MemberMap(&TypeKey<R>::Id, info);
    }
}

// Fills a value record from the members' bytes of one packed element, once the
// first element of the array went through MemberReader, which checked the member
// kinds for all of them: plain numbers are copied, anything else is read as a value.
class PackedMemberReader {
public:
    PackedMemberReader(RecordReader& reader, const ObjectRecord& array, const PackedArray& packed,
                       const std::vector<int>& map, const std::vector<uint32_t>& offsets, std::vector<Value>& scratch)
        : _reader(reader), _array(array), _packed(packed), _map(map.data()), _offsets(offsets.data()),
          _scratch(scratch) {}
    void SetElement(uint32_t index) {
        _index = index;
        _bytes = _reader.Doc().PackedBytes(_packed, index);
        _next = 0;
    }
    template <class F>
    void operator()(const char* name, F& field) {
        Read<Codec<F>>(name, field);
    }
    template <class F>
    void operator()(const char* name, F& field, ListTag) {
        Read<Codec<F, ListTag>>(name, field);
    }

private:
    template <class C, class F>
    void Read(const char* name, F& field) {
        int index = _map[_next++];
        if (index < 0) {
            field = F{};
            return;
        }
        if constexpr (RawPrimitive<F>) {
            std::memcpy(&field, _bytes + _offsets[index], sizeof(F));
        } else {
            _reader.Doc().PackedMembers(_array, _index, _scratch.data());
            _reader.SetMember(name);
            C::Read(_reader, _scratch[index], field);
        }
    }

    RecordReader& _reader;
    const ObjectRecord& _array;
    const PackedArray& _packed;
    const int* _map;
    const uint32_t* _offsets;
    std::vector<Value>& _scratch;
    const uint8_t* _bytes = nullptr;
    uint32_t _index = 0;
    size_t _next = 0;
};

// Reads the elements of a packed array (see PackedArray) into `out`, which holds as
// many elements as are wanted.
template <ValueRecord R>
void ReadPackedRecords(RecordReader& r, const ObjectRecord& array, const PackedArray& packed, std::vector<R>& out) {
    if (out.empty()) {
        return;
    }
    const Document& doc = r.Doc();
    const ClassInfo& info = doc.Class(packed);
    const std::vector<int>& map = MemberMapOf<R>(r, packed.Class, info);
    std::vector<Value> members(info.MemberTypes.size());
    std::vector<uint32_t> offsets(info.MemberTypes.size());
    for (size_t m = 0, at = 0; m < offsets.size(); ++m) {
        offsets[m] = static_cast<uint32_t>(at);
        at += size_t(PrimitiveSize(info.MemberTypes[m].Primitive));
    }
    RecordReader::MemberScope scope(r);
    doc.PackedMembers(array, 0, members.data());
    MemberReader first(r, map, members);
    R::NrbfMap(out[0], first);
    PackedMemberReader reader(r, array, packed, map, offsets, members);
    for (size_t i = 1; i < out.size(); ++i) {
        reader.SetElement(static_cast<uint32_t>(i));
        R::NrbfMap(out[i], reader);
    }
}

template <Record R>
void WriteRecord(RecordWriter& w, int32_t id, const R& record) {
    const void* key = &TypeKey<R>::Id;
    if (int32_t meta = w.Metadata(key)) {
        if constexpr (ValueRecord<R>) {
            // One size update for the whole record: a list of keys is mostly these.
            uint8_t* room = w.Out().Room(9 + PlainMemberWriter::Capacity);
            PlainMemberWriter plain(room + 9);
            R::NrbfMap(record, plain);
            if (plain.Plain) {
                room[0] = uint8_t(RecordType::ClassWithId);
                std::memcpy(room + 1, &id, 4);
                std::memcpy(room + 5, &meta, 4);
                w.Out().Advance(9 + plain.Size);
                return;
            }
        }
        w.Out().ClassWithId(id, meta);
    } else {
        MemberDefCollector defs(w);
        R::NrbfMap(record, defs);
        for (size_t i = 0; i < defs.Members.size(); ++i) {
            for (size_t k = i + 1; k < defs.Members.size(); ++k) {
                if (defs.Members[i].Name == defs.Members[k].Name) {
                    throw WriteError(std::string(R::NrbfName) + " lists member '" + defs.Members[i].Name + "' twice");
                }
            }
        }
        int32_t library = w.LibraryId();
        w.Out().ClassWithMembersAndTypes(id, R::NrbfName, defs.Members, library);
        w.SetMetadata(key, id);
    }
    MemberWriter members(w);
    R::NrbfMap(record, members);
}

template <Record R>
void ReadRecord(RecordReader& r, const Value& v, R& out) {
    const Document& doc = r.Doc();
    if (v.Kind != ValueKind::Object || doc.Object(v.Object).Kind != ObjectKind::Class) {
        r.Fail(ReadErrorCode::WrongType,
               "expected class '" + std::string(R::NrbfName) + "', found " + r.Describe(v));
    }
    const ObjectRecord& object = doc.Object(v.Object);
    MemberReader members(r, MemberMapOf<R>(r, object.Info, doc.Class(object)), doc.Values(object));
    if constexpr (ValueRecord<R>) {
        // A value record cannot hold itself by value; a cycle through it passes a
        // reference, which has a scope of its own.
        RecordReader::MemberScope scope(r);
        R::NrbfMap(out, members);
    } else {
        RecordReader::Scope scope(r, v.Object);
        R::NrbfMap(out, members);
    }
}

}  // namespace engine::nrbf
