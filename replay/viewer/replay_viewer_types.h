#pragma once
// Registration of the replay viewer's component types for scene files.

/// Registers ReplayScene with its scene fields (once; later calls do nothing).
void RegisterReplayViewerTypes();
