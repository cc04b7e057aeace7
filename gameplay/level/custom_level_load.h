#pragma once
// Building a player's custom level into the run scene.

namespace engine {
class GameObject;
}
struct CustomLevel;
class Level;

/// How high above the start the custom level's start zone ends up: 5 of the rules' length
/// unit, in metres.
inline constexpr float CustomLevelZoneHeight = 1.25f;
/// Most items one custom level builds; the rest are left out with a warning.
inline constexpr int CustomLevelMaxItems = 1000;

/// The operation the run controller knows as CustomLevel.Load(floor): a new object
/// "Custom" + the level's name with a Level on it (made while it is still empty, so it has
/// no placeholders and no spawners), then each placed item copied from
/// "LevelEditorItems/<name>", placed, renamed "<n> <content name>" and moved under the
/// level (its content: the child named "Content", or the whole copy); bodies kinematic as
/// the item says, colliders on. Last the level is moved so that its start zone lies
/// CustomLevelZoneHeight above the origin, and `floor` (may be null) by as much.
/// Items that name no template of that folder (or any other folder), or whose placement is
/// not finite, are left out with a warning: level files come from other players.
Level* LoadCustomLevel(const CustomLevel& customLevel, engine::GameObject* floor);
