#pragma once
// Fresh renders of a camera into images, and a box blur by running sums.

#include <vector>

#include "engine/render/image.h"

namespace engine {
class Camera;
class Texture;
}  // namespace engine

/// Class-wide capture and blur utility (no instances). Main thread only; needs the
/// current window's renderer for captures. The level editor makes its thumbnails here.
class ScreenshotAndBlur {
public:
    ScreenshotAndBlur() = delete;

    /// One box blur at a time: the working state of the blur shared by the process.
    class LinearBlur {
    public:
        /// A blurred, fully opaque copy of `image`: `iterations` times a horizontal then
        /// a vertical pass of a (2 radius + 1) wide window, edges clamped. A negative
        /// radius counts as 0 and negative iterations as 0 (the copy is only made opaque).
        engine::Image Blur(const engine::Image& image, int radius, int iterations);

        /// The largest radius honoured; larger ones blur as this one, which already
        /// spans any image the engine can hold many times over.
        static constexpr int MaxRadius = 4 * engine::Image::MaxSide;

    private:
        void Pass(bool horizontal, int radius);

        float _rSum = 0, _gSum = 0, _bSum = 0;
        /// Row by row, four floats (r, g, b, a in 0..1) per pixel.
        std::vector<float> _sourcePixels;
        int _sourceWidth = 0;
        int _sourceHeight = 0;
        int _windowSize = 1;
    };

    /// A width x height opaque image holding one fresh render of `camera` into a
    /// temporary target; the camera's own target is restored. Throws engine::ImageError
    /// when a side is outside 1..Image::MaxSide, engine::RenderError without a window.
    static engine::Image GetScreenshot(engine::Camera& camera, int width, int height);
    /// GetScreenshot at the camera's pixel size divided by `downSample` (integer
    /// division). A down-sample below 1 counts as 1 (full size) and each side is at
    /// least 1 pixel, so any value gives an image.
    static engine::Image GetScreenshot(engine::Camera& camera, int downSample);
    /// The render target's pixels, blurred (see LinearBlur::Blur). Throws
    /// engine::RenderError for a texture that is not a live render target.
    static engine::Image GetBlurred(engine::Texture& renderTexture, int radius, int iterations);
    /// A blurred copy of `image` (see LinearBlur::Blur).
    static engine::Image GetBlurred(const engine::Image& image, int radius, int iterations);

private:
    static LinearBlur _blur;
};
