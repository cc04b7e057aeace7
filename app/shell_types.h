#pragma once
// Registration of the component types of the application shell and every floor below it.

/// Registers the engine's types and the game's up to the application shell, and installs
/// the run host (once; later calls do nothing). The floors above the shell (the replay
/// viewer, the editor, the online browser) register theirs in RegisterGameTypes.
void RegisterShellTypes();
