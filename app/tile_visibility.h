#pragma once
// Tiles of the menu's side-scrolled lists switch their content off while out of view.

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

/// Whether any of a tile `width` wide (screen pixels) whose pivot, at `pivotX` of its
/// width, stands at screen x `x` lies on a screen `screenWidth` wide.
bool IsTileOnScreen(float x, float width, float pivotX, float screenWidth);

/// Shows `content` while any of the tile at `tile` (its layout width `layoutWidth` in
/// canvas units, its pivot at `pivotX` of that width) is on screen, and hides it beyond.
void ShowTileContentInView(const engine::Transform& tile, float layoutWidth, float pivotX, engine::GameObject& content);
