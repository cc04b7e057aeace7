#pragma once

/// Registers the level editor's components for scene files: the camera controller, the
/// placeable items and their palette icons, the gizmo, the grid, the editor and its
/// panels, and the custom level list.
void RegisterEditorTypes();
