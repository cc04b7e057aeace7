#pragma once
// Every reference case as a row: its name, how to read a stream of it and compare
// with the expected record, and how to write the expected record with our writer.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "tests/engine/nrbf/graph_equal.h"
#include "tests/engine/nrbf/reference_cases.h"

namespace nrbf_cases {

struct CaseRow {
    std::string Name;
    /// Reads the stream as the case's record and returns the differences from the
    /// expected record (empty when equal). Throws ReadError for a bad stream.
    std::function<std::string(std::span<const uint8_t>)> ReadAndCompare;
    /// Reads the stream as the case's record and drops it. Throws ReadError for a bad stream.
    std::function<void(std::span<const uint8_t>)> Read;
    /// The expected record written by our writer.
    std::function<std::vector<uint8_t>()> Write;
    /// Writes, reads back and writes again; returns differences, or "not exact"
    /// when the second stream differs from the first.
    std::function<std::string()> RoundTrip;
};

template <class T>
CaseRow MakeRow(std::string name, T (*expected)()) {
    CaseRow row;
    row.Name = std::move(name);
    row.ReadAndCompare = [expected](std::span<const uint8_t> bytes) {
        return Differences(expected(), engine::nrbf::Read<T>(bytes));
    };
    row.Read = [](std::span<const uint8_t> bytes) { (void)engine::nrbf::Read<T>(bytes); };
    row.Write = [expected] { return engine::nrbf::Write(expected(), Library); };
    row.RoundTrip = [expected]() -> std::string {
        T record = expected();
        std::vector<uint8_t> first = engine::nrbf::Write(record, Library);
        T back = engine::nrbf::Read<T>(first);
        std::string differences = Differences(record, back);
        if (!differences.empty()) {
            return differences;
        }
        return engine::nrbf::Write(back, Library) == first ? "" : "not exact";
    };
    return row;
}

/// One row per case of the reference program, in its order.
inline std::vector<CaseRow> AllCases() {
    return {
        MakeRow("primitives", &MakePrimitives),
        MakeRow("player_data", &MakePlayerData),
        MakeRow("player_data_old", &MakeOldPlayerData),
        MakeRow("flingout_data", &MakeFlingoutData),
        MakeRow("flingout_data_on_foot", &MakeFlingoutDataOnFoot),
        MakeRow("custom_level", &MakeCustomLevel),
        MakeRow("replay", &MakeReplay),
        MakeRow("collections", &MakeCollections),
        MakeRow("nested", &MakeNested),
    };
}

/// Folder of the streams the reference program wrote.
inline std::string FixtureDir() { return std::string(FLING_SOURCE_DIR) + "/tests/nrbf_reference/fixtures"; }

}  // namespace nrbf_cases
