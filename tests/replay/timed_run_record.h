#pragma once
// Run records with a time of the test's choosing (FlingoutData stamps the clock's).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/nrbf/serializer.h"
#include "foundation/flingout/flingout_data.h"
#include "foundation/game_data/game_library.h"

namespace replaytest {

/// The run record's members in file order, every one settable.
struct TimedRunRecord {
    engine::nrbf::DateTime Time;
    std::string DollName = "Simple", LevelName = "Saws";
    std::int32_t PoseIndex = 0;
    std::string VehicleName = "Bike";
    std::vector<std::string> PropNames = {"", "Cone"};
    std::int32_t Score = 0;
    std::optional<std::vector<std::vector<std::int32_t>>> SpawnedIds;
    static constexpr std::string_view NrbfName = FlingoutData::NrbfName;
    static void NrbfMap(auto&& self, auto& m) {
        m("Time", self.Time);
        m("DollName", self.DollName);
        m("LevelName", self.LevelName);
        m("PoseIndex", self.PoseIndex);
        m("VehicleName", self.VehicleName);
        m("PropNames", self.PropNames);
        m("Score", self.Score);
        m("SpawnedIds", self.SpawnedIds, engine::nrbf::AsList);
    }

    /// The FlingoutData these members make.
    FlingoutData Make() const { return engine::nrbf::Read<FlingoutData>(engine::nrbf::Write(*this, GameLibrary)); }
};

}  // namespace replaytest
