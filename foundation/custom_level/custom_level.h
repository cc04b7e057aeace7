#pragma once
// One custom level built in the level editor: the record held in App, copied
// into replays, written to level files and exchanged with the level server.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/custom_level/custom_vector3.h"
#include "foundation/custom_level/date_time.h"
#include "foundation/custom_level/level_item_info.h"
#include "engine/base/record_fields.h"

/// A custom level. The fields are in wire and file order; changing the order
/// changes both formats. Shared records (vectors, items) may be absent.
struct CustomLevel {
    /// Level name; the level file is named after it. Absent in a damaged or hand-made
    /// record.
    std::optional<std::string> Name;
    /// PNG thumbnail made by the editor's save; absent in a replay's copy.
    std::optional<std::vector<std::uint8_t>> Image;
    /// Local date and time of the last capture of the items; the list sorts by it.
    DateTime Time;
    /// Start zone position (where the doll starts), editor coordinates.
    std::shared_ptr<CustomVector3> ZorblingZonePosition;
    /// The placed items in the editor's order, the start zone not among them.
    std::optional<std::vector<std::shared_ptr<LevelItemInfo>>> LevelItemsInfo;
    /// Whether the level may be played and published.
    bool IsValid = false;
    /// Editor camera position at the last save.
    std::shared_ptr<CustomVector3> CameraPosition;
    /// Editor camera orthographic size at the last save.
    float CameraOrtho = 0;

    /// Every field absent or zero; decoders fill it field by field.
    CustomLevel() = default;
    /// A new level: zone (0, 5, 0.1), no items, camera (-2, -3, -100), size 14, invalid.
    explicit CustomLevel(std::string name)
        : Name(std::move(name)),
          ZorblingZonePosition(std::make_shared<CustomVector3>(0.0f, 5.0f, 0.1f)),
          LevelItemsInfo(std::in_place),
          CameraPosition(std::make_shared<CustomVector3>(-2.0f, -3.0f, -100.0f)),
          CameraOrtho(14.0f) {}

    FLING_FIELDS(CustomLevel, Name, Image, Time, ZorblingZonePosition, LevelItemsInfo, IsValid, CameraPosition,
                 CameraOrtho)
};
