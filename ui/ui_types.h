#pragma once
// Registration of the interface toolkit's component types for scene files.

/// Registers the toolkit's components (buttons, numbers, tiles, list fields, tabs,
/// swipes, the picker window and the rest) with their scene fields (once; later calls
/// do nothing).
void RegisterUiToolkitTypes();
