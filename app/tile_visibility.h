#pragma once
// Tiles of the menu's side-scrolled lists switch their content off while out of view.

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

/// Shows `content` while the tile at `tile` (world x) with the layout width
/// `layoutWidth` (canvas units) stands within 0.6 of its width of the screen's edges,
/// and hides it beyond.
void ShowTileContentInView(const engine::Transform& tile, float layoutWidth, engine::GameObject& content);
