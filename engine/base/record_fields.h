#pragma once
// The list of a record's fields in declaration order, declared once inside the
// record with FLING_FIELDS. Byte codecs walk this list instead of run-time type
// information: the order of the list is the order of the fields on the wire.
//
//   struct CustomVector3 {
//       float X = 0, Y = 0, Z = 0;
//       FLING_FIELDS(CustomVector3, X, Y, Z)
//   };

#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace engine {

/// One field of a record: its name as written in the code and its member pointer.
template <class TRecord, class TValue>
struct RecordField {
    /// The record type.
    using Record = TRecord;
    /// The field's declared type.
    using Value = TValue;
    /// The field's name.
    std::string_view Name;
    /// The field itself.
    TValue TRecord::*Member;
};

/// Builds a RecordField; used by FLING_FIELDS.
template <class TRecord, class TValue>
constexpr RecordField<TRecord, TValue> MakeRecordField(std::string_view name, TValue TRecord::*member) {
    return {name, member};
}

/// A type that declared its fields with FLING_FIELDS.
template <class T>
concept FieldRecord = requires { FlingRecordFields(std::type_identity<T>{}); };

/// The fields of a record as a tuple of RecordField, in declaration order.
template <FieldRecord T>
constexpr auto RecordFields() {
    return FlingRecordFields(std::type_identity<T>{});
}

/// The record's name as written in FLING_FIELDS.
template <FieldRecord T>
constexpr std::string_view RecordName() {
    return FlingRecordName(std::type_identity<T>{});
}

/// Calls action(field) for each field of the record, in declaration order.
template <FieldRecord T, class TAction>
constexpr void ForEachRecordField(TAction&& action) {
    std::apply([&](const auto&... field) { (action(field), ...); }, RecordFields<T>());
}

}  // namespace engine

// The for-each below expands up to 64 field names (C++20 __VA_OPT__ recursion).
#define FLING_FIELDS_PARENS ()
#define FLING_FIELDS_EXPAND(...) FLING_FIELDS_EXPAND3(FLING_FIELDS_EXPAND3(FLING_FIELDS_EXPAND3(FLING_FIELDS_EXPAND3(__VA_ARGS__))))
#define FLING_FIELDS_EXPAND3(...) FLING_FIELDS_EXPAND2(FLING_FIELDS_EXPAND2(FLING_FIELDS_EXPAND2(FLING_FIELDS_EXPAND2(__VA_ARGS__))))
#define FLING_FIELDS_EXPAND2(...) FLING_FIELDS_EXPAND1(FLING_FIELDS_EXPAND1(FLING_FIELDS_EXPAND1(FLING_FIELDS_EXPAND1(__VA_ARGS__))))
#define FLING_FIELDS_EXPAND1(...) __VA_ARGS__
#define FLING_FIELDS_EACH(Type, ...) __VA_OPT__(FLING_FIELDS_EXPAND(FLING_FIELDS_EACH_HELPER(Type, __VA_ARGS__)))
#define FLING_FIELDS_EACH_HELPER(Type, field, ...) \
    ::engine::MakeRecordField(#field, &Type::field) __VA_OPT__(, FLING_FIELDS_EACH_AGAIN FLING_FIELDS_PARENS(Type, __VA_ARGS__))
#define FLING_FIELDS_EACH_AGAIN() FLING_FIELDS_EACH_HELPER

/// Declares the record's fields in order; place it inside the record's body. The
/// generated functions are hidden friends, so private fields may be listed too.
#define FLING_FIELDS(Type, ...)                                                        \
    friend constexpr std::string_view FlingRecordName(std::type_identity<Type>) {      \
        return #Type;                                                                  \
    }                                                                                  \
    friend constexpr auto FlingRecordFields(std::type_identity<Type>) {                \
        return std::make_tuple(FLING_FIELDS_EACH(Type, __VA_ARGS__));                  \
    }
