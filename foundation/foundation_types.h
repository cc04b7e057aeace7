#pragma once
// Registration of the foundation's component types for scene files.

/// Registers SlText and Mark with their scene fields (once; later calls do nothing).
void RegisterFoundationTypes();
