#pragma once
// The library name every class record of the game's save files is written under.

#include <string_view>

/// One name for every stream the game writes (player data, run records, replays,
/// custom levels), so each file's records read alike.
inline constexpr std::string_view GameLibrary = "Flingdoll, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
