/*
 * Renders a camera into a temporary target, reads the pixels back as an opaque image, and blurs
 * images on the CPU. A blur turns bytes into floats, runs a horizontal and a vertical averaging
 * pass per iteration, and rounds back to bytes once at the end. All blurs go through one shared
 * object that holds the working pixels and running sums, so two must not run at the same time.
 */
#include "ui/display/screenshot_and_blur.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/graphics/camera.h"
#include "engine/render/render_error.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"

using engine::Image;

ScreenshotAndBlur::LinearBlur ScreenshotAndBlur::_blur;

namespace {

engine::Renderer& CurrentRenderer() {
    engine::Window* window = engine::Window::Current();
    if (!window) throw engine::RenderError("screenshot: there is no window to render with");
    return window->GetRenderer();
}

/// The target's pixels; drawing goes to the window afterwards, as it does between cameras.
Image ReadTarget(engine::Renderer& renderer, engine::Texture& target) {
    if (!target.IsTarget() || !target.Alive()) throw engine::RenderError("screenshot: the texture is not a live render target");
    renderer.SetTarget(&target);
    Image image = renderer.ReadPixels();
    renderer.SetTarget(nullptr);
    return image;
}

// Alpha is every fourth byte, starting at index 3.
void MakeOpaque(Image& image) {
    auto pixels = image.Pixels();
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
}

}  // namespace

Image ScreenshotAndBlur::GetScreenshot(engine::Camera& camera, int width, int height) {
    if (width < 1 || height < 1 || width > Image::MaxSide || height > Image::MaxSide)
        throw engine::ImageError("screenshot: size " + std::to_string(width) + " x " + std::to_string(height) +
                                 " is outside 1.." + std::to_string(Image::MaxSide));
    engine::Renderer& renderer = CurrentRenderer();
    auto target = std::make_shared<engine::Texture>(engine::Texture::CreateTarget(renderer, width, height));
    // The camera's own target is put back on both paths; if a failed render skipped this, the
    // camera would go on drawing into the temporary texture.
    std::shared_ptr<engine::Texture> own = camera.TargetTexture;
    camera.TargetTexture = target;
    try {
        camera.RenderOnce();
    } catch (...) {
        camera.TargetTexture = own;
        throw;
    }
    // Restored before the read, so an exception from ReadTarget leaves the camera as it was. The
    // local pointer keeps the temporary texture alive until then.
    camera.TargetTexture = own;
    Image image = ReadTarget(renderer, *target);
    MakeOpaque(image);
    return image;
}

Image ScreenshotAndBlur::GetScreenshot(engine::Camera& camera, int downSample) {
    const int step = std::max(downSample, 1);
    engine::RectF rect = camera.PixelRect();
    // Integer division, then a clamp: 1920 x 1080 with a step of 4 gives 480 x 270, and a side
    // smaller than the step becomes 1 instead of 0. A `downSample` below 1 counts as 1.
    const int width = std::clamp(int(rect.width) / step, 1, Image::MaxSide);
    const int height = std::clamp(int(rect.height) / step, 1, Image::MaxSide);
    return GetScreenshot(camera, width, height);
}

Image ScreenshotAndBlur::GetBlurred(engine::Texture& renderTexture, int radius, int iterations) {
    return _blur.Blur(ReadTarget(CurrentRenderer(), renderTexture), radius, iterations);
}

Image ScreenshotAndBlur::GetBlurred(const Image& image, int radius, int iterations) {
    return _blur.Blur(image, radius, iterations);
}

Image ScreenshotAndBlur::LinearBlur::Blur(const Image& image, int radius, int iterations) {
    // A radius of 0 makes a window of one pixel, which leaves the colours unchanged; zero or
    // negative iterations skip the passes. Alpha becomes opaque in either case.
    radius = std::clamp(radius, 0, MaxRadius);
    _windowSize = 2 * radius + 1;
    _sourceWidth = image.Width();
    _sourceHeight = image.Height();
    auto bytes = image.Pixels();
    _sourcePixels.assign(bytes.size(), 0.0f);
    for (size_t i = 0; i < bytes.size(); ++i) _sourcePixels[i] = float(bytes[i]) / 255.0f;
    for (size_t i = 3; i < _sourcePixels.size(); i += 4) _sourcePixels[i] = 1.0f;

    // Pass clamps coordinates to the last pixel of a line, which an empty image does not have.
    if (!image.Empty()) {
        // One horizontal and one vertical pass together average a square: radius 2 gives the mean
        // of 5 x 5 pixels from two sums of 5.
        for (int i = 0; i < iterations; ++i) {
            Pass(true, radius);
            Pass(false, radius);
        }
    }

    Image result(_sourceWidth, _sourceHeight);
    auto out = result.Pixels();
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = uint8_t(std::lround(std::clamp(_sourcePixels[i], 0.0f, 1.0f) * 255.0f));
    // The blur object is static and would otherwise hold on to the buffer, about 33 MB for a 1920
    // x 1080 image.
    _sourcePixels.clear();
    _sourcePixels.shrink_to_fit();
    return result;
}

// Slides a window along each line and updates its sum by one pixel leaving and one entering, so
// the cost per pixel does not grow with the radius. Results go to a separate buffer because the
// window still needs unblurred values behind the current pixel.
void ScreenshotAndBlur::LinearBlur::Pass(bool horizontal, int radius) {
    const int length = horizontal ? _sourceWidth : _sourceHeight;  // along the pass
    const int lines = horizontal ? _sourceHeight : _sourceWidth;
    std::vector<float> next(_sourcePixels.size());
    const float window = float(_windowSize);
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int k) -> const float* {
            k = std::clamp(k, 0, length - 1);
            const size_t x = horizontal ? size_t(k) : size_t(line);
            const size_t y = horizontal ? size_t(line) : size_t(k);
            return &_sourcePixels[(y * size_t(_sourceWidth) + x) * 4];
        };
        auto add = [&](const float* p, float times) {
            _rSum += p[0] * times;
            _gSum += p[1] * times;
            _bSum += p[2] * times;
        };
        // The window at 0 covers -radius..radius: every coordinate below 0 is the first
        // pixel, every one past the end the last, so the start costs the line's length,
        // not the radius.
        _rSum = _gSum = _bSum = 0;
        // The general branch would count the only pixel as both first and last, 2 * radius + 2
        // times instead of 2 * radius + 1.
        if (length == 1) {
            add(at(0), window);
        } else {
            // The weights add up to the window size. With length 4 and radius 5, the first pixel
            // counts 6 times, the two middle ones once each and the last 3 times: 11 in all.
            add(at(0), float(radius + 1));
            for (int k = 1; k <= std::min(radius, length - 2); ++k) add(at(k), 1.0f);
            if (radius >= length - 1) add(at(length - 1), float(radius - length + 2));
        }
        for (int k = 0; k < length; ++k) {
            if (k > 0) {
                // With radius 2, the step to k = 3 drops pixel 0 and adds pixel 5, moving the
                // window from 0..4 to 1..5.
                const float* out = at(k - radius - 1);
                _rSum -= out[0];
                _gSum -= out[1];
                _bSum -= out[2];
                add(at(k + radius), 1.0f);
            }
            const size_t x = horizontal ? size_t(k) : size_t(line);
            const size_t y = horizontal ? size_t(line) : size_t(k);
            float* dst = &next[(y * size_t(_sourceWidth) + x) * 4];
            // The divisor is the full window even at the borders, since repeated edge pixels fill
            // it there; the edges therefore do not darken.
            dst[0] = _rSum / window;
            dst[1] = _gSum / window;
            dst[2] = _bSum / window;
            dst[3] = 1.0f;
        }
    }
    // The output becomes the input of the next pass.
    _sourcePixels = std::move(next);
}
