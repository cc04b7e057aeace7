#pragma once
// What the editor floor lends the rest of the game at start-up.

#include "app/app.h"

/// Installs the editor's services for the whole process: the level file store behind
/// LevelStore, the palette's item names behind LevelItemPalette (so levels read at
/// start-up and from the server are checked against the items this build has), the
/// placed items' speeds in a run, and the start-up loader of the player's own levels
/// into `hooks`. Call once, after the host is up and before App::Init.
void InstallEditorServices(App::StartupHooks& hooks);
