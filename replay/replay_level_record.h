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
    /// The components.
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
    /// Template name in "LevelEditorItems/"; may be absent.
    std::optional<std::string> Name;
    /// Placement, Euler degrees and scale; each may be absent.
    std::shared_ptr<ReplayLevelVector> Position, Rotation, Scale;
    /// The item's speed setting.
    std::int32_t Speed = 0;
    /// Whether its bodies stay kinematic in play.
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
    /// The level's name.
    std::optional<std::string> Name;
    /// Thumbnail; absent in replays.
    std::optional<std::vector<std::uint8_t>> Image;
    /// When its items were last captured.
    engine::nrbf::DateTime Time;
    /// Where the doll starts, editor coordinates.
    std::shared_ptr<ReplayLevelVector> ZorblingZonePosition;
    /// The placed items in the editor's order.
    std::optional<std::vector<std::shared_ptr<ReplayLevelItem>>> LevelItemsInfo;
    /// Whether the level may be played.
    bool IsValid = false;
    /// Editor camera position and size at the last save.
    std::shared_ptr<ReplayLevelVector> CameraPosition;
    /// Editor camera size at the last save.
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
