#pragma once
// Registration of the doll's component types for scene files.

/// Registers Doll, DollPart, GroundDedector and DontGoThroughThings with their scene
/// fields and replay receivers (once; later calls do nothing).
void RegisterDollTypes();
