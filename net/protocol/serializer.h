#pragma once
// The body format of level server packets. A body is the top-level record's
// fields in declaration order (FLING_FIELDS), each encoded by its C++ type; no
// names, tags or lengths of records travel, so both ends must know the records.
//
// C++ types and their wire kinds:
//   bool, std::uint8_t, std::int8_t            one byte
//   char16_t                                   UTF-8 of one UTF-16 code unit
//   std::int16_t/32/64                         ZigZag, then LEB128 varint
//   std::uint16_t/32/64                        LEB128 varint
//   float, double, Decimal                     4, 8, 16 bytes little-endian
//   enumerations                               as their underlying integer
//   std::string                                text: presence byte, varint length, UTF-8
//   std::vector<E>                             array or list: presence byte, count as int, elements
//   std::map / std::unordered_map<K, V>        dictionary: presence byte, count as int, key, value...
//   a record held by value                     structure: its fields, no presence byte
//   std::optional<T>, std::shared_ptr<T>       T that may be absent (a record so held is a class)
// A text or container held without optional/shared_ptr is written as present,
// and an absent one reads as empty.
//
// Outside bytes are read by bounded steps: every count and length is checked
// against the bytes left before anything is allocated, records nest at most
// MaxDepth deep, and a damaged body raises SerializerError.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/record_fields.h"
#include "net/protocol/decimal.h"

/// A body that cannot be encoded or decoded; the message says where and why.
class SerializerError : public std::runtime_error {
public:
    /// What went wrong.
    enum class Kind {
        EndOfData,        ///< the body ends before a value, or is too short for a count
        Format,           ///< an over-long varint, malformed text to write, bad decimal flags, too deep
        InvalidArgument,  ///< a negative count where none is allowed, a repeated or absent key, a bad length
    };

    /// An error of the given kind.
    SerializerError(Kind kind, const std::string& message) : std::runtime_error(message), _kind(kind) {}

    /// The kind of failure.
    Kind ErrorKind() const { return _kind; }

private:
    Kind _kind;
};

namespace serializer_detail {

/// Type tests of the wire kinds: std::vector, the two map types, std::optional, std::shared_ptr.
template <class T> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T> struct IsMap : std::false_type {};
template <class K, class V, class C, class A> struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class Q, class A>
struct IsMap<std::unordered_map<K, V, H, Q, A>> : std::true_type {};

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

/// std::optional or std::shared_ptr: a value that may be absent.
template <class T>
concept Nullable = IsOptional<T>::value || IsSharedPtr<T>::value;

/// The type a Nullable holds.
template <class T> struct NullableInner;
template <class T> struct NullableInner<std::optional<T>> { using Type = T; };
template <class T> struct NullableInner<std::shared_ptr<T>> { using Type = std::remove_const_t<T>; };

/// The thirteen fixed kinds with a scalar codec.
template <class T>
concept Scalar = std::is_same_v<T, bool> || std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int8_t> ||
                 std::is_same_v<T, char16_t> || std::is_same_v<T, std::int16_t> ||
                 std::is_same_v<T, std::uint16_t> || std::is_same_v<T, std::int32_t> ||
                 std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::int64_t> ||
                 std::is_same_v<T, std::uint64_t> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
                 std::is_same_v<T, Decimal>;

/// Text, absent or not.
template <class T>
concept Text = std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>;

/// The fourteen basic element kinds of the typed container codecs.
template <class T>
concept Basic = Scalar<T> || Text<T>;

/// Kinds that carry their own presence byte and so may be wrapped as absent.
template <class T>
concept Reference = std::is_same_v<T, std::string> || IsVector<T>::value || IsMap<T>::value || engine::FieldRecord<T>;

/// Containers that take the typed codecs: a negative count fails their read.
template <class T>
concept TypedList = IsVector<T>::value && Basic<typename T::value_type>;
template <class T>
concept TypedDictionary =
    IsMap<T>::value &&
    (std::is_same_v<typename T::key_type, std::int32_t> || std::is_same_v<typename T::key_type, std::uint32_t> ||
     std::is_same_v<typename T::key_type, std::string>) &&
    Basic<typename T::mapped_type>;

/// False for every T; makes a static_assert fire only when its branch is instantiated.
template <class T>
inline constexpr bool AlwaysFalse = false;

/// Fewest bytes one value of T takes on the wire; bounds element counts.
template <class T>
constexpr std::size_t MinWireSize() {
    if constexpr (std::is_same_v<T, float>) {
        return 4;
    } else if constexpr (std::is_same_v<T, double>) {
        return 8;
    } else if constexpr (std::is_same_v<T, Decimal>) {
        return 16;
    } else if constexpr (std::is_enum_v<T>) {
        return MinWireSize<std::underlying_type_t<T>>();
    } else if constexpr (engine::FieldRecord<T> && !Nullable<T>) {
        std::size_t total = 0;
        engine::ForEachRecordField<T>(
            [&](const auto& field) { total += MinWireSize<typename std::decay_t<decltype(field)>::Value>(); });
        return total;
    } else {
        return 1;  // a byte, a varint, a char, or a presence byte
    }
}

}  // namespace serializer_detail

/// Encodes records into packet bodies and decodes bodies into new records.
class Serializer {
public:
    /// Presence byte of an absent value.
    static constexpr std::uint8_t FLAG_NULL = 0;
    /// Presence byte of a present value (a reader takes any nonzero byte as present).
    static constexpr std::uint8_t FLAG_NOT_NULL = 1;
    /// Deepest nesting of records a body may have; deeper (or cyclic) records fail.
    static constexpr int MaxDepth = 64;

    /// The byte sink of one encoding.
    class KSWriter {
    public:
        /// An empty writer.
        KSWriter() = default;
        /// An empty writer that appends to `buffer` after clearing it, keeping its capacity.
        explicit KSWriter(std::vector<std::uint8_t>&& buffer) : _bytes(std::move(buffer)) { _bytes.clear(); }

        /// Appends one byte.
        void WriteByte(std::uint8_t value) { _bytes.push_back(value); }
        /// Appends raw bytes.
        void WriteBytes(std::span<const std::uint8_t> bytes) { _bytes.insert(_bytes.end(), bytes.begin(), bytes.end()); }
        /// Appends a 32-bit word, little-endian.
        void WriteUInt32(std::uint32_t value) {
            const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                           static_cast<std::uint8_t>(value >> 16),
                                           static_cast<std::uint8_t>(value >> 24)};
            _bytes.insert(_bytes.end(), bytes, bytes + 4);
        }
        /// Appends a 64-bit word, little-endian.
        void WriteUInt64(std::uint64_t value) {
            WriteUInt32(static_cast<std::uint32_t>(value));
            WriteUInt32(static_cast<std::uint32_t>(value >> 32));
        }
        /// ZigZag, then varint.
        void WriteDynamic(std::int16_t value) { WriteVarint(static_cast<std::uint16_t>((static_cast<std::uint16_t>(value) << 1) ^ static_cast<std::uint16_t>(value >> 15))); }
        /// Varint.
        void WriteDynamic(std::uint16_t value) { WriteVarint(value); }
        /// ZigZag, then varint.
        void WriteDynamic(std::int32_t value) { WriteVarint((static_cast<std::uint32_t>(value) << 1) ^ static_cast<std::uint32_t>(value >> 31)); }
        /// Varint.
        void WriteDynamic(std::uint32_t value) { WriteVarint(value); }
        /// ZigZag, then varint.
        void WriteDynamic(std::int64_t value) { WriteVarint((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63)); }
        /// Varint.
        void WriteDynamic(std::uint64_t value) { WriteVarint(value); }

        /// The bytes written so far.
        const std::vector<std::uint8_t>& Bytes() const { return _bytes; }
        /// Hands the bytes over, leaving the writer empty.
        std::vector<std::uint8_t> TakeBytes() { return std::move(_bytes); }

    private:
        friend class Serializer;
        void WriteVarint(std::uint64_t value) {
            while (value > 0x7F) {
                _bytes.push_back(static_cast<std::uint8_t>(value | 0x80));
                value >>= 7;
            }
            _bytes.push_back(static_cast<std::uint8_t>(value));
        }

        std::vector<std::uint8_t> _bytes;
        int _depth = 0;
    };

    /// The byte source of one decoding; every read is checked against the end.
    class KSReader {
    public:
        /// Reads from `bytes`, which must outlive the reader.
        explicit KSReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

        /// One byte.
        std::uint8_t ReadByte() {
            if (_position >= _bytes.size()) {
                ThrowEndOfData(1);
            }
            return _bytes[_position++];
        }
        /// The next `count` bytes, valid as long as the body is.
        std::span<const std::uint8_t> ReadBytes(std::size_t count) {
            if (count > Remaining()) {
                ThrowEndOfData(count);
            }
            const auto bytes = _bytes.subspan(_position, count);
            _position += count;
            return bytes;
        }
        /// A 32-bit little-endian word.
        std::uint32_t ReadUInt32() {
            const auto bytes = ReadBytes(4);
            return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                   static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
        }
        /// A 64-bit little-endian word.
        std::uint64_t ReadUInt64() {
            const std::uint64_t low = ReadUInt32();
            return low | static_cast<std::uint64_t>(ReadUInt32()) << 32;
        }
        /// Varint of at most 5 bytes, low 16 bits kept, ZigZag undone.
        std::int16_t ReadDynamicShort() { return static_cast<std::int16_t>(UnZigZag(ReadDynamicUShort())); }
        /// Varint of at most 5 bytes, low 16 bits kept.
        std::uint16_t ReadDynamicUShort() { return static_cast<std::uint16_t>(ReadVarint(5, ShortMessage)); }
        /// Varint of at most 5 bytes, low 32 bits kept, ZigZag undone.
        std::int32_t ReadDynamicInt() { return static_cast<std::int32_t>(UnZigZag(ReadDynamicUInt())); }
        /// Varint of at most 5 bytes, low 32 bits kept.
        std::uint32_t ReadDynamicUInt() { return static_cast<std::uint32_t>(ReadVarint(5, IntMessage)); }
        /// Varint of at most 10 bytes, ZigZag undone.
        std::int64_t ReadDynamicLong() { return static_cast<std::int64_t>(UnZigZag(ReadDynamicULong())); }
        /// Varint of at most 10 bytes.
        std::uint64_t ReadDynamicULong() { return ReadVarint(10, LongMessage); }

        /// Bytes not read yet.
        std::size_t Remaining() const { return _bytes.size() - _position; }
        /// Bytes read so far.
        std::size_t Position() const { return _position; }

    private:
        friend class Serializer;
        static constexpr const char* ShortMessage = "Invalid integer short value in the input stream.";
        static constexpr const char* IntMessage = "Invalid integer value in the input stream.";
        static constexpr const char* LongMessage = "Invalid integer long in the input stream.";

        template <class U>
        static U UnZigZag(U value) {
            return static_cast<U>((value >> 1) ^ static_cast<U>(0 - (value & 1)));
        }
        std::uint64_t ReadVarint(int maxBytes, const char* message) {
            std::uint8_t byte = ReadByte();
            std::uint64_t result = byte & 0x7F;
            int count = 1;
            while ((byte & 0x80) != 0) {
                if (count == maxBytes) {
                    ReadByte();
                    throw SerializerError(SerializerError::Kind::Format, message);
                }
                byte = ReadByte();
                result |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * count);
                ++count;
            }
            return result;
        }
        [[noreturn]] void ThrowEndOfData(std::size_t needed) const;

        std::span<const std::uint8_t> _bytes;
        std::size_t _position = 0;
        int _depth = 0;
    };

    /// `value` encoded as a top-level record of T: its fields, no presence byte.
    template <engine::FieldRecord T>
    static std::vector<std::uint8_t> Serialize(const T& value) {
        KSWriter writer;
        Serialize(value, writer);
        return writer.TakeBytes();
    }

    /// A new T read from `bytes`; bytes after the last field are ignored.
    template <engine::FieldRecord T>
    static T Deserialize(std::span<const std::uint8_t> bytes) {
        KSReader reader(bytes);
        T value{};
        Deserialize(reader, value);
        return value;
    }

    /// Writes the record's fields in order.
    template <engine::FieldRecord T>
    static void Serialize(const T& value, KSWriter& writer) {
        DepthGuard guard(writer._depth);
        engine::ForEachRecordField<T>([&](const auto& field) { WriteValue(writer, value.*(field.Member)); });
    }

    /// Reads every field of `value` in order; no field keeps its earlier value.
    template <engine::FieldRecord T>
    static void Deserialize(KSReader& reader, T& value) {
        DepthGuard guard(reader._depth);
        engine::ForEachRecordField<T>([&](const auto& field) { ReadValue(reader, value.*(field.Member)); });
    }

    /// Writes one value by its type (see the table at the top of this file).
    template <class T>
    static void WriteValue(KSWriter& writer, const T& value);

    /// Reads one value by its type into `value`.
    template <class T>
    static void ReadValue(KSReader& reader, T& value);

    // Scalar codecs.
    /// One byte, 1 or 0.
    static void WriteBool(KSWriter& writer, bool value) { writer.WriteByte(value ? 1 : 0); }
    /// Any nonzero byte reads as true.
    static bool ReadBool(KSReader& reader) { return reader.ReadByte() != 0; }
    /// One byte.
    static void WriteByte(KSWriter& writer, std::uint8_t value) { writer.WriteByte(value); }
    /// One byte.
    static std::uint8_t ReadByte(KSReader& reader) { return reader.ReadByte(); }
    /// One byte, two's complement.
    static void WriteSByte(KSWriter& writer, std::int8_t value) { writer.WriteByte(static_cast<std::uint8_t>(value)); }
    /// One byte, two's complement.
    static std::int8_t ReadSByte(KSReader& reader) { return static_cast<std::int8_t>(reader.ReadByte()); }
    /// UTF-8 of one code unit, 1 to 3 bytes; a lone surrogate fails.
    static void WriteChar(KSWriter& writer, char16_t value);
    /// One UTF-8 sequence; a malformed one reads as U+FFFD, a 4-byte one fails.
    static char16_t ReadChar(KSReader& reader);
    /// ZigZag varint, 1 to 3 bytes.
    static void WriteShort(KSWriter& writer, std::int16_t value) { writer.WriteDynamic(value); }
    /// ZigZag varint.
    static std::int16_t ReadShort(KSReader& reader) { return reader.ReadDynamicShort(); }
    /// Varint, 1 to 3 bytes.
    static void WriteUShort(KSWriter& writer, std::uint16_t value) { writer.WriteDynamic(value); }
    /// Varint.
    static std::uint16_t ReadUShort(KSReader& reader) { return reader.ReadDynamicUShort(); }
    /// ZigZag varint, 1 to 5 bytes.
    static void WriteInt(KSWriter& writer, std::int32_t value) { writer.WriteDynamic(value); }
    /// ZigZag varint.
    static std::int32_t ReadInt(KSReader& reader) { return reader.ReadDynamicInt(); }
    /// Varint, 1 to 5 bytes.
    static void WriteUInt(KSWriter& writer, std::uint32_t value) { writer.WriteDynamic(value); }
    /// Varint.
    static std::uint32_t ReadUInt(KSReader& reader) { return reader.ReadDynamicUInt(); }
    /// ZigZag varint, 1 to 10 bytes.
    static void WriteLong(KSWriter& writer, std::int64_t value) { writer.WriteDynamic(value); }
    /// ZigZag varint.
    static std::int64_t ReadLong(KSReader& reader) { return reader.ReadDynamicLong(); }
    /// Varint, 1 to 10 bytes.
    static void WriteULong(KSWriter& writer, std::uint64_t value) { writer.WriteDynamic(value); }
    /// Varint.
    static std::uint64_t ReadULong(KSReader& reader) { return reader.ReadDynamicULong(); }
    /// IEEE 754 binary32, little-endian.
    static void WriteFloat(KSWriter& writer, float value) { writer.WriteUInt32(std::bit_cast<std::uint32_t>(value)); }
    /// IEEE 754 binary32, little-endian.
    static float ReadFloat(KSReader& reader) { return std::bit_cast<float>(reader.ReadUInt32()); }
    /// IEEE 754 binary64, little-endian.
    static void WriteDouble(KSWriter& writer, double value) { writer.WriteUInt64(std::bit_cast<std::uint64_t>(value)); }
    /// IEEE 754 binary64, little-endian.
    static double ReadDouble(KSReader& reader) { return std::bit_cast<double>(reader.ReadUInt64()); }
    /// Low, middle, high word, flags; invalid flags fail.
    static void WriteDecimal(KSWriter& writer, const Decimal& value);
    /// Low, middle, high word, flags; flags beyond scale 0 to 28 and the sign fail.
    static Decimal ReadDecimal(KSReader& reader);
    /// Presence byte 01, UTF-8 length as a varint, the bytes; text that is not valid UTF-8 fails.
    static void WriteString(KSWriter& writer, const std::string& value);
    /// Presence byte, then the text; absent text gives std::nullopt.
    static std::optional<std::string> ReadString(KSReader& reader);

private:
    using Kind = SerializerError::Kind;

    class DepthGuard {
    public:
        explicit DepthGuard(int& depth) : _depth(depth) {
            if (++_depth > MaxDepth) {
                --_depth;
                throw SerializerError(Kind::Format, "records nest deeper than " + std::to_string(MaxDepth) + " levels");
            }
        }
        ~DepthGuard() { --_depth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;

    private:
        int& _depth;
    };

    // Text after its presence byte: the varint length (at most 5 bytes), then UTF-8
    // decoded with malformed sequences replaced by U+FFFD.
    static void ReadStringBody(KSReader& reader, std::string& value);

    static void WriteCount(KSWriter& writer, std::size_t count);

    // Fails unless `count` elements of at least `minSize` bytes (taken as 1 when 0)
    // fit in the bytes left, so no container is made larger than its body.
    static void CheckCount(const KSReader& reader, std::int32_t count, std::size_t minSize) {
        minSize = std::max<std::size_t>(minSize, 1);
        if (static_cast<std::uint64_t>(count) * minSize > reader.Remaining()) {
            ThrowCountTooLarge(reader, count, minSize);
        }
    }
    [[noreturn]] static void ThrowCountTooLarge(const KSReader& reader, std::int32_t count, std::size_t minSize);
    [[noreturn]] static void ThrowNegativeCount(std::int32_t count);
    [[noreturn]] static void ThrowRepeatedKey();
    [[noreturn]] static void ThrowAbsentKey();

    // The value after its presence byte (a record: its fields).
    template <class T>
    static void WritePresent(KSWriter& writer, const T& value) {
        static_assert(serializer_detail::Reference<T>,
                      "only text, containers and records may be absent; other kinds have no presence byte");
        if constexpr (engine::FieldRecord<T>) {
            writer.WriteByte(FLAG_NOT_NULL);
            Serialize(value, writer);
        } else {
            WriteValue(writer, value);
        }
    }
    template <class T>
    static void ReadPresent(KSReader& reader, T& value) {
        static_assert(serializer_detail::Reference<T>,
                      "only text, containers and records may be absent; other kinds have no presence byte");
        if constexpr (engine::FieldRecord<T>) {
            Deserialize(reader, value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            ReadStringBody(reader, value);
        } else if constexpr (serializer_detail::IsVector<T>::value) {
            ReadListBody(reader, value);
        } else {
            ReadDictionaryBody(reader, value);
        }
    }

    template <class T>
    static void WriteList(KSWriter& writer, const T& list) {
        using E = typename T::value_type;
        writer.WriteByte(FLAG_NOT_NULL);
        WriteCount(writer, list.size());
        if constexpr (std::is_same_v<E, std::uint8_t>) {
            writer.WriteBytes(list);
        } else {
            for (const auto& element : list) {
                WriteValue<E>(writer, element);
            }
        }
    }

    template <class T>
    static void ReadListBody(KSReader& reader, T& list) {
        using E = typename T::value_type;
        const std::int32_t count = reader.ReadDynamicInt();
        list.clear();
        if (count < 0) {
            if constexpr (serializer_detail::TypedList<T>) {
                ThrowNegativeCount(count);
            } else {
                return;  // the general list codec gives an empty list and reading goes on
            }
        }
        CheckCount(reader, count, serializer_detail::MinWireSize<E>());
        if constexpr (std::is_same_v<E, std::uint8_t>) {
            const auto bytes = reader.ReadBytes(static_cast<std::size_t>(count));
            list.assign(bytes.begin(), bytes.end());
        } else if constexpr (std::is_same_v<E, bool>) {
            list.reserve(static_cast<std::size_t>(count));
            for (std::int32_t i = 0; i < count; ++i) {
                list.push_back(ReadBool(reader));
            }
        } else {
            list.reserve(static_cast<std::size_t>(count));
            for (std::int32_t i = 0; i < count; ++i) {
                ReadValue(reader, list.emplace_back());
            }
        }
    }

    template <class T>
    static void WriteKey(KSWriter& writer, const T& key) {
        static_assert(!serializer_detail::Nullable<T>, "dictionary keys are never absent");
        WriteValue(writer, key);
    }
    template <class T>
    static void ReadKey(KSReader& reader, T& key) {
        static_assert(!serializer_detail::Nullable<T>, "dictionary keys are never absent");
        if constexpr (serializer_detail::Reference<T>) {
            if (reader.ReadByte() == FLAG_NULL) {
                ThrowAbsentKey();
            }
            ReadPresent(reader, key);
        } else {
            ReadValue(reader, key);
        }
    }

    template <class T>
    static void WriteDictionary(KSWriter& writer, const T& dictionary) {
        writer.WriteByte(FLAG_NOT_NULL);
        WriteCount(writer, dictionary.size());
        for (const auto& [key, value] : dictionary) {
            WriteKey(writer, key);
            WriteValue(writer, value);
        }
    }

    template <class T>
    static void ReadDictionaryBody(KSReader& reader, T& dictionary) {
        using K = typename T::key_type;
        using V = typename T::mapped_type;
        const std::int32_t count = reader.ReadDynamicInt();
        dictionary.clear();
        if (count < 0) {
            if constexpr (serializer_detail::TypedDictionary<T>) {
                ThrowNegativeCount(count);
            } else {
                return;  // the general dictionary codec gives an empty dictionary and reading goes on
            }
        }
        CheckCount(reader, count, serializer_detail::MinWireSize<K>() + serializer_detail::MinWireSize<V>());
        if constexpr (requires { dictionary.reserve(std::size_t{}); }) {
            dictionary.reserve(static_cast<std::size_t>(count));
        }
        for (std::int32_t i = 0; i < count; ++i) {
            K key{};
            ReadKey(reader, key);
            V value{};
            ReadValue(reader, value);
            if (!dictionary.try_emplace(std::move(key), std::move(value)).second) {
                ThrowRepeatedKey();
            }
        }
    }
};

template <class T>
void Serializer::WriteValue(KSWriter& writer, const T& value) {
    using namespace serializer_detail;
    if constexpr (std::is_same_v<T, bool>) {
        WriteBool(writer, value);
    } else if constexpr (std::is_same_v<T, std::uint8_t>) {
        WriteByte(writer, value);
    } else if constexpr (std::is_same_v<T, std::int8_t>) {
        WriteSByte(writer, value);
    } else if constexpr (std::is_same_v<T, char16_t>) {
        WriteChar(writer, value);
    } else if constexpr (std::is_same_v<T, std::int16_t>) {
        WriteShort(writer, value);
    } else if constexpr (std::is_same_v<T, std::uint16_t>) {
        WriteUShort(writer, value);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        WriteInt(writer, value);
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
        WriteUInt(writer, value);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        WriteLong(writer, value);
    } else if constexpr (std::is_same_v<T, std::uint64_t>) {
        WriteULong(writer, value);
    } else if constexpr (std::is_same_v<T, float>) {
        WriteFloat(writer, value);
    } else if constexpr (std::is_same_v<T, double>) {
        WriteDouble(writer, value);
    } else if constexpr (std::is_same_v<T, Decimal>) {
        WriteDecimal(writer, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        WriteString(writer, value);
    } else if constexpr (Nullable<T>) {
        if (!value) {
            writer.WriteByte(FLAG_NULL);
        } else {
            WritePresent<typename NullableInner<T>::Type>(writer, *value);
        }
    } else if constexpr (IsVector<T>::value) {
        WriteList(writer, value);
    } else if constexpr (IsMap<T>::value) {
        WriteDictionary(writer, value);
    } else if constexpr (std::is_enum_v<T>) {
        WriteValue(writer, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (engine::FieldRecord<T>) {
        Serialize(value, writer);  // a structure: fields only
    } else {
        static_assert(AlwaysFalse<T>, "Unsupported type: not a wire kind (see the table in serializer.h)");
    }
}

template <class T>
void Serializer::ReadValue(KSReader& reader, T& value) {
    using namespace serializer_detail;
    if constexpr (std::is_same_v<T, bool>) {
        value = ReadBool(reader);
    } else if constexpr (std::is_same_v<T, std::uint8_t>) {
        value = ReadByte(reader);
    } else if constexpr (std::is_same_v<T, std::int8_t>) {
        value = ReadSByte(reader);
    } else if constexpr (std::is_same_v<T, char16_t>) {
        value = ReadChar(reader);
    } else if constexpr (std::is_same_v<T, std::int16_t>) {
        value = ReadShort(reader);
    } else if constexpr (std::is_same_v<T, std::uint16_t>) {
        value = ReadUShort(reader);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        value = ReadInt(reader);
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
        value = ReadUInt(reader);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        value = ReadLong(reader);
    } else if constexpr (std::is_same_v<T, std::uint64_t>) {
        value = ReadULong(reader);
    } else if constexpr (std::is_same_v<T, float>) {
        value = ReadFloat(reader);
    } else if constexpr (std::is_same_v<T, double>) {
        value = ReadDouble(reader);
    } else if constexpr (std::is_same_v<T, Decimal>) {
        value = ReadDecimal(reader);
    } else if constexpr (Nullable<T>) {
        using Inner = typename NullableInner<T>::Type;
        if (reader.ReadByte() == FLAG_NULL) {
            value.reset();
        } else if constexpr (IsOptional<T>::value) {
            ReadPresent(reader, value.emplace());
        } else {
            auto inner = std::make_shared<Inner>();
            ReadPresent(reader, *inner);
            value = std::move(inner);
        }
    } else if constexpr (std::is_same_v<T, std::string> || IsVector<T>::value || IsMap<T>::value) {
        if (reader.ReadByte() == FLAG_NULL) {
            value.clear();  // no way to hold absence here: absent reads as empty
        } else {
            ReadPresent(reader, value);
        }
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> underlying{};
        ReadValue(reader, underlying);
        value = static_cast<T>(underlying);
    } else if constexpr (engine::FieldRecord<T>) {
        Deserialize(reader, value);  // a structure: fields only
    } else {
        static_assert(AlwaysFalse<T>, "Unsupported type: not a wire kind (see the table in serializer.h)");
    }
}
