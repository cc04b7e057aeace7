#pragma once

namespace engine {
/// Registers Camera, SpriteRenderer, ShapeRenderer and TextRenderer for scene files.
void RegisterGraphicsTypes();
}  // namespace engine
