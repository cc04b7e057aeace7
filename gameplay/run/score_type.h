#pragma once
// The kinds of points a run is scored for.

#include <array>
#include <cstdint>

/// What a batch of points was earned for; the end screen shows one row per kind.
enum class ScoreType : std::int32_t {
    Regular = 0,       ///< hits on the doll's parts
    BoneBreak = 1,     ///< broken bones
    Dismembered = 2,   ///< torn-off parts
    VehicleBreak = 3,  ///< broken joints of vehicle parts
    Air = 4,           ///< time in the air
    Flip = 5,          ///< flips of the doll
};

/// Every kind, in the order of their values.
inline constexpr std::array<ScoreType, 6> kAllScoreTypes = {
    ScoreType::Regular, ScoreType::BoneBreak, ScoreType::Dismembered,
    ScoreType::VehicleBreak, ScoreType::Air, ScoreType::Flip};
