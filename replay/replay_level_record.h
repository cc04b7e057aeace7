#pragma once
// The custom level of a replay as replay files store it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/codec.h"
#include "engine/nrbf/format.h"

struct CustomLevel;

/// A position, rotation or scale of a level in a replay file.
struct ReplayLevelVector {
    float X = 0, Y = 0, Z = 0;
    /// The class record's name in replay files.
    static constexpr std::string_view NrbfName = "CustomLevels.CustomVector3";
    /// The three members, in file order.
    static void NrbfMap(auto&& self, auto& m) {
        m("X", self.X);
        m("Y", self.Y);
        m("Z", self.Z);
    }
};

/// One placed item of a level in a replay file.
struct ReplayLevelItem {
    std::optional<std::string> Name;
    std::shared_ptr<ReplayLevelVector> Position, Rotation, Scale;
    std::int32_t Speed = 0;
    bool IsKinematic = false;
    /// The class record's name in replay files.
    static constexpr std::string_view NrbfName = "CustomLevels.LevelItemInfo";
    /// The six members, in file order.
    static void NrbfMap(auto&& self, auto& m) {
        m("Name", self.Name);
        m("Position", self.Position);
        m("Rotation", self.Rotation);
        m("Scale", self.Scale);
        m("Speed", self.Speed);
        m("IsKinematic", self.IsKinematic);
    }
};

/// The custom level played, with the members of the level record in their order.
struct ReplayLevelRecord {
    std::optional<std::string> Name;
    std::optional<std::vector<std::uint8_t>> Image;
    engine::nrbf::DateTime Time;
    std::shared_ptr<ReplayLevelVector> ZorblingZonePosition;
    std::optional<std::vector<std::shared_ptr<ReplayLevelItem>>> LevelItemsInfo;
    bool IsValid = false;
    std::shared_ptr<ReplayLevelVector> CameraPosition;
    float CameraOrtho = 0;

    /// The class record's name in replay files.
    static constexpr std::string_view NrbfName = "CustomLevels.CustomLevel";
    /// The eight members, in file order.
    static void NrbfMap(auto&& self, auto& m) {
        m("Name", self.Name);
        m("Image", self.Image);
        m("Time", self.Time);
        m("ZorblingZonePosition", self.ZorblingZonePosition);
        m("LevelItemsInfo", self.LevelItemsInfo, engine::nrbf::AsList);
        m("IsValid", self.IsValid);
        m("CameraPosition", self.CameraPosition);
        m("CameraOrtho", self.CameraOrtho);
    }

    /// The stored form of a level (null for null).
    static std::shared_ptr<ReplayLevelRecord> From(const CustomLevel* level);
    /// The level again.
    std::shared_ptr<CustomLevel> ToCustomLevel() const;
};
