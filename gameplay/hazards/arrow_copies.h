#pragma once
// Loading a launcher's or a turret's arrows from its arrow template.

#include <vector>

#include "engine/core/object.h"

namespace engine {
class GameObject;
}
class Arrow;

/// `count` active copies of `arrowTemplate` under `parent`, named "arrow1", "arrow2", ...
/// (the names the replay finds them by), placed where the template stands. Copies
/// without an Arrow are dropped with a warning.
std::vector<engine::Handle<Arrow>> MakeArrows(const engine::GameObject& arrowTemplate, engine::GameObject* parent,
                                              int count);
