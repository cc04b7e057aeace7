#pragma once
// The record of one run: its set-up and its result.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/nrbf/codec.h"
#include "engine/nrbf/format.h"

/// When a run ended, with which doll, level, pose, vehicle and props, its score and the
/// ids of the objects the level's spawners made. Stored beside a replay in its ".add"
/// file (an MS-NRBF stream of one "FlingoutData" class record).
class FlingoutData {
public:
    /// The empty record the decoder fills.
    FlingoutData() = default;
    /// A record stamped with the current local date and time; SpawnedIds stays absent.
    FlingoutData(std::string dollName, std::string levelName, std::int32_t poseIndex,
                 std::optional<std::string> vehicleName, std::vector<std::string> propNames, std::int32_t score);

    /// When the record was made (local time).
    const engine::nrbf::DateTime& Time() const { return _time; }
    /// The doll's name; empty stands for the first doll of the catalogue.
    const std::string& DollName() const { return _dollName; }
    /// The level's name ("Custom" + name for a custom level).
    const std::string& LevelName() const { return _levelName; }
    /// The chosen start pose.
    std::int32_t PoseIndex() const { return _poseIndex; }
    /// The vehicle's name; empty or absent for a run on foot.
    const std::optional<std::string>& VehicleName() const { return _vehicleName; }
    /// The prop on each placeholder, in placeholder order; empty for none.
    const std::vector<std::string>& PropNames() const { return _propNames; }
    /// The run's final score.
    std::int32_t Score() const { return _score; }
    /// One array of spawned object ids per spawner; absent when the level has none.
    const std::optional<std::vector<std::vector<std::int32_t>>>& SpawnedIds() const { return _spawnedIds; }
    /// Sets the spawned ids.
    void SetSpawnedIds(std::optional<std::vector<std::vector<std::int32_t>>> ids) { _spawnedIds = std::move(ids); }

    /// The local date and time now, as the stream stores it.
    static engine::nrbf::DateTime Now();

    /// Member-by-member equality.
    friend bool operator==(const FlingoutData&, const FlingoutData&) = default;

    /// The class record's name in ".add" files.
    static constexpr std::string_view NrbfName = "FlingoutData";
    /// The eight members, in file order.
    static void NrbfMap(auto&& self, auto& m) {
        m("Time", self._time);
        m("DollName", self._dollName);
        m("LevelName", self._levelName);
        m("PoseIndex", self._poseIndex);
        m("VehicleName", self._vehicleName);
        m("PropNames", self._propNames);
        m("Score", self._score);
        m("SpawnedIds", self._spawnedIds, engine::nrbf::AsList);
    }

private:
    engine::nrbf::DateTime _time;
    std::string _dollName;
    std::string _levelName;
    std::int32_t _poseIndex = 0;
    std::optional<std::string> _vehicleName;
    std::vector<std::string> _propNames;
    std::int32_t _score = 0;
    std::optional<std::vector<std::vector<std::int32_t>>> _spawnedIds;
};
