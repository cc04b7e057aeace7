#pragma once
// The custom level records in the object stream (level files, replay files), mapped
// from the one field list each record declares with FLING_FIELDS: the wire format of
// the level server walks the same list, so a field added to a record reaches every
// format at once.

#include <algorithm>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/base/record_fields.h"
#include "engine/nrbf/codec.h"
#include "foundation/custom_level/date_time.h"

namespace custom_level_stream {

/// Whether a field type is a vector of shared records, which the stream holds in the
/// framework's generic list form (an item list); vectors of primitives (the thumbnail's
/// bytes) stay plain arrays.
template <class T>
struct IsRecordList : std::false_type {};
template <class R>
struct IsRecordList<std::vector<std::shared_ptr<R>>> : std::true_type {};
template <class R>
struct IsRecordList<std::optional<std::vector<std::shared_ptr<R>>>> : std::true_type {};

/// Hands every field of R to the stream's member visitor `m`, in declaration order.
/// Works for reading (non-const self) and writing (const self).
template <class R, class Self, class Visitor>
void MapFields(Self&& self, Visitor& m) {
    engine::ForEachRecordField<R>([&](const auto& field) {
        using Value = typename std::decay_t<decltype(field)>::Value;
        // Field names are the stringified member names of FLING_FIELDS, so their text
        // ends in a NUL and the reader's C-string form is safe.
        const char* name = field.Name.data();
        if constexpr (IsRecordList<Value>::value) {
            m(name, self.*field.Member, engine::nrbf::AsList);
        } else {
            m(name, self.*field.Member);
        }
    });
}

}  // namespace custom_level_stream

/// The records' date and time is the stream's DateTime primitive: the same word of
/// ticks and kind.
template <>
struct engine::nrbf::Codec<::DateTime, engine::nrbf::DefaultTag> {
    using Inner = Codec<engine::nrbf::DateTime>;
    static constexpr BinaryType Binary = Inner::Binary;
    static constexpr PrimitiveType Primitive = Inner::Primitive;
    static constexpr bool System = Inner::System;
    static constexpr bool Reference = false;
    static constexpr bool IsArray = false;
    static std::string TypeName(std::string_view library) { return Inner::TypeName(library); }
    static bool IsNull(const ::DateTime&) { return false; }
    static void Write(RecordWriter& w, const ::DateTime& v) {
        Inner::Write(w, engine::nrbf::DateTime{v.Ticks(), static_cast<engine::nrbf::DateTimeKind>(v.Kind())});
    }
    static void Read(RecordReader& r, const Value& v, ::DateTime& out) {
        engine::nrbf::DateTime time;
        Inner::Read(r, v, time);
        out = ::DateTime(time.Ticks, static_cast<::DateTimeKind>(time.Kind));
    }
};
