#pragma once
// Registration of the level's and the hazards' component types for scene files.

/// Registers Level, Prop, PropPlaceholder, Ground and every hazard with their fields and
/// replay receivers (once; later calls do nothing).
void RegisterLevelTypes();
