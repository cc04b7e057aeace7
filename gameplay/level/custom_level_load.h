#pragma once
// Building a player's custom level into the run scene.

#include <functional>

#include "foundation/custom_level/custom_level_check.h"

namespace engine {
class GameObject;
}
struct CustomLevel;
class Level;

/// How high above the start the custom level's start zone ends up: 5 of the rules' length
/// unit, in metres.
inline constexpr float CustomLevelZoneHeight = 1.25f;
/// Most items one custom level builds; the rest are left out with a warning.
inline constexpr int CustomLevelMaxItems = static_cast<int>(CustomLevelLimits::MaxItems);

/// Hands a placed item's speed setting to the fresh copy of its template (its whole
/// object, before the content moves into the level): the item type clamps it to its
/// range and drives its saw or turning part. The editor's item type installs it, as it
/// owns those settings; without one the copies keep their templates' speeds.
using CustomLevelItemSpeed = std::function<void(engine::GameObject& item, int speed)>;
/// Installs the speed step of LoadCustomLevel; an empty one removes it.
void SetCustomLevelItemSpeed(CustomLevelItemSpeed apply);

/// The operation the run controller knows as CustomLevel.Load(floor): a new object
/// "Custom" + the level's name with a Level on it (made while it is still empty, so it has
/// no placeholders and no spawners), then each placed item copied from
/// "LevelEditorItems/<name>", placed, renamed "<n> <content name>" and moved under the
/// level (its content: the child named "Content", or the whole copy); bodies kinematic as
/// the item says, colliders on. Last the level is moved so that its start zone lies
/// CustomLevelZoneHeight above the origin, and `floor` (may be null) by as much.
/// Each copy gets its speed (SetCustomLevelItemSpeed) after its placement.
/// Items that name no palette item or template of that folder (or any other folder), or whose placement is
/// not finite, are left out with a warning: level files come from other players.
Level* LoadCustomLevel(const CustomLevel& customLevel, engine::GameObject* floor);
