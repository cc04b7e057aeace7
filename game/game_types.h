#pragma once
// Registration of every component type the game's scene files may name.

#include <string>

/// Registers the engine's and the game's component types (once; later calls do nothing).
void RegisterGameTypes();

/// The scene the game starts in when no --scene is given.
std::string FirstSceneName();
