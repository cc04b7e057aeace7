#pragma once
// Registration of the tween preset library's component types for scene files.

/// Registers TLComponent with its scene fields and the methods scenes and input call
/// by name (once; later calls do nothing).
void RegisterTLTypes();
