#pragma once
// The colours the player chose for the sky and the ground, and their painting.

#include <array>

#include "engine/core/color.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

/// The two colour tables of the customisation screen and the painting of a level with
/// the device's choice.
class LevelColors {
public:
    LevelColors() = delete;

    /// Number of entries of each colour table.
    static constexpr int COLORS_COUNT = 9;

    /// Background colours; index = DeviceData::BackGroundColor.
    static const std::array<engine::Color, COLORS_COUNT>& BackGroundColors();
    /// Ground colours, each the background colour less 100 per channel; index = DeviceData::GroundColor.
    static const std::array<engine::Color, COLORS_COUNT>& GroundColors();
    /// A stored colour number kept inside the tables (damaged preferences hold anything).
    static int Index(int value);

    /// Paints the camera's background and the level's ground (every active Ground that
    /// is no Bouncy or Piston, and the scene object "floor") with the device's colours,
    /// and tints the "Dust" and "WheelDust" effects with twice the ground colour. Either
    /// argument may be null; missing sprites or effects are skipped.
    static void Apply(engine::Camera* camera, engine::GameObject* level);
};
