#pragma once
// One placed item of a custom level.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/custom_level/custom_vector3.h"
#include "engine/base/record_fields.h"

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

    FLING_FIELDS(LevelItemInfo, Name, Position, Rotation, Scale, Speed, IsKinematic)
};
