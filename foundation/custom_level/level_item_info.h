#pragma once
// One placed item of a custom level.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <glm/vec3.hpp>

#include "foundation/custom_level/custom_vector3.h"
#include <string_view>

#include "engine/base/record_fields.h"
#include "foundation/custom_level/level_stream_fields.h"

/// An item as the level stores it; the vectors are shared records and may be absent.
struct LevelItemInfo {
    /// Template name in "LevelEditorItems/" (the item's object name without "(Clone)");
    /// absent in a damaged or hand-made record.
    std::optional<std::string> Name;
    /// World position in the editor.
    std::shared_ptr<CustomVector3> Position;
    /// World rotation as Euler angles in degrees.
    std::shared_ptr<CustomVector3> Rotation;
    /// Local scale.
    std::shared_ptr<CustomVector3> Scale;
    /// The item's speed setting.
    std::int32_t Speed = 0;
    /// Whether the item's bodies stay kinematic in play.
    bool IsKinematic = false;

    /// Every field absent or zero; decoders fill it field by field.
    LevelItemInfo() = default;
    /// An item with three new vector records made from the vectors.
    LevelItemInfo(std::string name, const glm::vec3& position, const glm::vec3& rotation, const glm::vec3& scale,
                  std::int32_t speed, bool isKinematic)
        : Name(std::move(name)),
          Position(std::make_shared<CustomVector3>(position)),
          Rotation(std::make_shared<CustomVector3>(rotation)),
          Scale(std::make_shared<CustomVector3>(scale)),
          Speed(speed),
          IsKinematic(isKinematic) {}

    /// The class record's name in level and replay files; records are matched by it
    /// alone, whatever library name they carry.
    static constexpr std::string_view NrbfName = "CustomLevels.LevelItemInfo";
    /// The stream members: the fields below, in their order.
    static void NrbfMap(auto&& self, auto& m) { custom_level_stream::MapFields<LevelItemInfo>(self, m); }

    FLING_FIELDS(LevelItemInfo, Name, Position, Rotation, Scale, Speed, IsKinematic)
};
