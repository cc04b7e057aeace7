#pragma once
// One custom level built in the level editor: the record held in App, copied
// into replays, written to level files and exchanged with the level server.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "foundation/custom_level/custom_vector3.h"
#include "foundation/custom_level/date_time.h"
#include "foundation/custom_level/level_item_info.h"
#include <string_view>

#include "engine/base/record_fields.h"
#include "foundation/custom_level/level_stream_fields.h"

/// What a capture keeps of one placed editor item: the editor fills it from its live
/// item, the level turns it into a LevelItemInfo.
struct CapturedLevelItem {
    /// The item's template name.
    std::string Name;
    /// World position.
    glm::vec3 Position{0.0f};
    /// World rotation as Euler angles in degrees.
    glm::vec3 Rotation{0.0f};
    /// Local scale.
    glm::vec3 Scale{1.0f};
    /// The item's current speed.
    std::int32_t Speed = 0;
    /// Whether its bodies stay kinematic in play.
    bool IsKinematic = false;
    /// Whether it overlaps another item now.
    bool IsIntersected = false;
};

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

    /// Sets the name and the thumbnail (none in a replay's copy).
    void Update(std::optional<std::string> name, std::optional<std::vector<std::uint8_t>> image);
    /// Captures the editor's items (in their order) and decides validity: valid when
    /// the start zone is free, there is at least one item and none overlaps another.
    /// Every item is kept whatever the validity; the time becomes the local time now.
    void FillLevelItems(const std::vector<CapturedLevelItem>& levelItems, bool zorblingZoneIsIntersected);
    /// A copy sharing the image, the vectors and the item records, with the zero date.
    std::shared_ptr<CustomLevel> CopyCustomLevel() const;

    /// The class record's name in level and replay files; records are matched by it
    /// alone, whatever library name they carry.
    static constexpr std::string_view NrbfName = "CustomLevels.CustomLevel";
    /// The stream members: the fields below, in their order.
    static void NrbfMap(auto&& self, auto& m) { custom_level_stream::MapFields<CustomLevel>(self, m); }

    FLING_FIELDS(CustomLevel, Name, Image, Time, ZorblingZonePosition, LevelItemsInfo, IsValid, CameraPosition,
                 CameraOrtho)
};
