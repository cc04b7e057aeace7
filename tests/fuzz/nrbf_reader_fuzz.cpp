// Feeds arbitrary bytes to the stream parser, the tree printer and the record
// mapping of every save file shape. Anything but a ReadError is a bug.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/nrbf/document.h"
#include "engine/nrbf/serializer.h"
#include "engine/nrbf/tree_printer.h"
#include "tests/engine/nrbf/reference_cases.h"

namespace {

template <class T>
void TryRead(const engine::nrbf::Document& doc) {
    try {
        T record = engine::nrbf::Read<T>(doc);
        (void)record;
    } catch (const engine::nrbf::ReadError&) {
    }
}

template <class T>
void TryReadBytes(const uint8_t* data, size_t size) {
    try {
        T record = engine::nrbf::Read<T>(std::span<const uint8_t>(data, size));
        (void)record;
    } catch (const engine::nrbf::ReadError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        engine::nrbf::Document doc = engine::nrbf::Document::Parse(std::span<const uint8_t>(data, size));
        (void)engine::nrbf::PrintTree(doc);
        TryRead<nrbf_cases::PlayerData>(doc);
        TryRead<nrbf_cases::FlingoutData>(doc);
        TryRead<nrbf_cases::Replay>(doc);
        TryRead<nrbf_cases::CustomLevel>(doc);
        TryRead<nrbf_cases::AllPrimitives>(doc);
        TryRead<nrbf_cases::Collections>(doc);
        TryRead<nrbf_cases::Node>(doc);
    } catch (const engine::nrbf::ReadError&) {
    }
    // The typed read of a replay parses with its keys packed.
    TryReadBytes<nrbf_cases::Replay>(data, size);
    return 0;
}
