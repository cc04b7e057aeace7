#pragma once
// The level's still scenery, found after the run has built and coloured it, so it can
// be merged into a few draws.

#include <cstddef>

#include "engine/core/game_object.h"

/// Marks with StaticObject every object under `level` (the level's own object left out)
/// that can never move or change: it and every object above it, up to the level's own,
/// hold only drawing, colliders and Ground. A body of any kind, a hazard, a replay
/// element, a placeholder, audio or particles on the object or above it keeps it out,
/// and so does being inactive. Returns the number marked.
std::size_t MarkStaticScenery(engine::GameObject& level);

/// Marks the level's still scenery and merges it by material under a new object
/// "Static batching" under `parent`. Returns the number of objects marked.
std::size_t BatchStaticScenery(engine::GameObject& level, engine::GameObject* parent);
