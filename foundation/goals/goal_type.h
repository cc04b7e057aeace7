#pragma once
// The kinds of goals on the goal ladder.

#include <cstdint>

/// What a goal's progress counts; the goal is met when the progress reaches its amount.
enum class GoalType : std::int32_t {
    Score = 0,                ///< points scored
    Bones = 1,                ///< bone breaks (of one body region when Additional names one)
    Flips = 2,                ///< flips
    Air = 3,                  ///< seconds in the air
    VehicleParts = 4,         ///< broken vehicle parts
    ScoreWithoutVehicle = 5,  ///< points scored on foot
    Velocity = 6,             ///< speed, km/h
    TNT = 7,                  ///< exploded bombs
    Arrows = 8,               ///< arrow hits
    Saws = 9,                 ///< saw hits
    ScoreAlive = 10,          ///< points scored without breaking the head
    Meters = 11,              ///< metres moved
};
