#pragma once
// Registration of the run's component types for scene files.

/// Registers the run controller, its panels, the follow camera and the motion helpers
/// with their scene fields (once; later calls do nothing).
void RegisterRunTypes();
