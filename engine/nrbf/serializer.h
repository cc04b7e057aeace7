#pragma once
// Entry points of the object serializer: a record of the game to an MS-NRBF stream
// and back. A record type declares its class name and its members, once for both
// directions; see codec.h for the field types it may use.
//
//   struct ReplayKey {
//       float Time = 0;
//       float Value = 0;
//       static constexpr std::string_view NrbfName = "ReplaySystem.Models.ReplayKey";
//       static constexpr bool NrbfValueType = true;  // a struct: written inline
//       static void NrbfMap(auto& self, auto& m) {
//           m("Time", self.Time);
//           m("Value", self.Value);
//       }
//   };
//
// Members are written in the order NrbfMap lists them and read back by name.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <span>
#include <string_view>
#include <vector>

#include "engine/nrbf/codec.h"
#include "engine/nrbf/document.h"
#include "engine/nrbf/read_error.h"
#include "engine/nrbf/record_reader.h"
#include "engine/nrbf/record_writer.h"

namespace engine::nrbf {

/// Encodes `root` and everything it reaches as one stream. `library` is the assembly
/// name the game's classes are written under (the same for every file). Throws
/// WriteError for a value the format cannot hold.
template <Record T>
std::vector<uint8_t> Write(const T& root, std::string_view library) {
    RecordWriter writer(library);
    writer.Out().Header(1);
    int32_t rootId = writer.NewId();
    writer.Defer(rootId, &root, &WriteDeferredRecord<T>);
    writer.Drain();
    writer.Out().End();
    return writer.Out().Take();
}

/// Builds a T from a parsed stream whose root object is a class record named T::NrbfName.
/// Throws ReadError (WrongType for a root of another class).
template <Record T>
T Read(const Document& doc) {
    RecordReader reader(doc);
    T root{};
    ReadRecord(reader, Value{ValueKind::Object, PrimitiveType::Null, doc.Root(), 0}, root);
    return root;
}

/// Finds the value records that a record type reads as array elements (the keys of a
/// curve), walking its members' types from a probe of each record type once.
class PackedClassCollector {
public:
    template <Record R>
    void Record() {
        const void* key = &TypeKey<R>::Id;
        if (std::find(_seen.begin(), _seen.end(), key) != _seen.end()) {
            return;
        }
        _seen.push_back(key);
        const R probe{};
        R::NrbfMap(probe, *this);
    }
    template <class F, class... Tag>
    void operator()(std::string_view, const F&, Tag...) {
        Field<F>();
    }
    std::vector<std::string_view> Names;

private:
    template <class F>
    void Field() {
        if constexpr (IsVector<F>::value) {
            using E = typename F::value_type;
            if constexpr (ValueRecord<E>) {
                Names.push_back(E::NrbfName);
            }
            Field<E>();
        } else if constexpr (IsSharedOrOptional<F>::value) {
            Field<typename IsSharedOrOptional<F>::Inner>();
        } else if constexpr (MapLike<F>) {
            Field<typename F::key_type>();
            Field<typename F::mapped_type>();
        } else if constexpr (engine::nrbf::Record<F>) {
            Record<F>();
        }
    }
    template <class F>
    struct IsVector : std::false_type {};
    template <class E, class A>
    struct IsVector<std::vector<E, A>> : std::true_type {};
    template <class F>
    struct IsSharedOrOptional : std::false_type {};
    template <class X>
    struct IsSharedOrOptional<std::shared_ptr<X>> : std::true_type {
        using Inner = X;
    };
    template <class X>
    struct IsSharedOrOptional<std::optional<X>> : std::true_type {
        using Inner = X;
    };

    std::vector<const void*> _seen;
};

/// The classes a parse for reading T keeps packed (Document::Parse).
template <Record T>
std::span<const std::string_view> PackedClassesOf() {
    static const std::vector<std::string_view> names = [] {
        PackedClassCollector collector;
        collector.Record<T>();
        return collector.Names;
    }();
    return names;
}

/// Parses and builds in one step. Throws ReadError for any damaged or unexpected stream.
/// Arrays of plain value records go straight into their vectors (PackedArray).
template <Record T>
T Read(std::span<const uint8_t> bytes) {
    return Read<T>(Document::Parse(bytes, PackedClassesOf<T>()));
}

}  // namespace engine::nrbf
