#pragma once
// Registration of the replay recorder's component types for scene files.

/// Registers ReplayManager and the replay element kinds with their scene fields
/// (once; later calls do nothing).
void RegisterReplayTypes();
