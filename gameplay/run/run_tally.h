#pragma once
// The figures of one run, counted as the pieces report them.

#include <cstdint>
#include <map>

#include "gameplay/run/score_type.h"

/// Plain figures of a run: points per kind and in all (each saturating at
/// 0..2147483647), bones broken, parts torn off, flips, seconds in the air and vehicle
/// parts broken off. The run owns one; pieces add to it through the run context, the
/// score panel and the end screen show it, and the results are made from it.
struct RunTally {
    /// Points of every kind; holds all six kinds from the start.
    std::map<ScoreType, std::int32_t> Points;
    /// Points in all since the last ClearTotal.
    std::int32_t Total = 0;
    /// Bone breaks of the doll.
    std::int32_t Bones = 0;
    /// Parts torn off the doll.
    std::int32_t Tears = 0;
    /// Whole turns of the doll.
    std::int32_t Flips = 0;
    /// Seconds the doll spent off the ground (physics steps of 0.02 s).
    float AirTime = 0;
    /// Vehicle parts broken off.
    std::int32_t BrokenParts = 0;
    /// Once the run completed no more points are taken.
    bool Closed = false;

    /// Every kind at 0.
    RunTally();
    /// Adds `amount` points of `type` to its kind and to the total; false (nothing
    /// changed) once closed.
    bool Add(ScoreType type, std::int32_t amount);
    /// Points of one kind.
    std::int32_t PointsOf(ScoreType type) const;
    /// Sets the total to 0; the kinds keep theirs.
    void ClearTotal() { Total = 0; }
};

/// Adds two point counts without overflow and keeps the result in 0..2147483647.
std::int32_t AddClampedScore(std::int32_t total, std::int32_t amount);
