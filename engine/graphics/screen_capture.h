#pragma once
// Screenshots larger than the window: every camera drawn again into a big target.

#include <filesystem>

#include "engine/render/image.h"

namespace engine {

/// Draws every active camera that draws onto the screen (in depth order, with the
/// interface each camera carries) into a target `multiple` times the window's drawable
/// size and returns the picture. `multiple` is bounded to 1..8, and lowered further
/// so that no side exceeds Image::MaxSide. The cameras' target textures are restored
/// afterwards. Throws RenderError without a window.
Image CaptureScreen(int multiple);

/// CaptureScreen(multiple) written as a PNG file (replaced atomically).
void SaveScreenCapture(const std::filesystem::path& path, int multiple);

}  // namespace engine
