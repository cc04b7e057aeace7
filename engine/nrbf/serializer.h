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

#include <cstdint>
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

/// Parses and builds in one step. Throws ReadError for any damaged or unexpected stream.
template <Record T>
T Read(std::span<const uint8_t> bytes) {
    return Read<T>(Document::Parse(bytes));
}

}  // namespace engine::nrbf
