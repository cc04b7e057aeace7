/*
 * Polls one key each frame and, when it goes down, draws the world again, reads the pixels back,
 * enlarges them if asked and writes a PNG. OnFrame calls TakeScreenshot, which takes the place
 * from Folder and the time-based name from FileName, then numbers the name until it is free.
 * Errors reach a direct caller of TakeScreenshot, while OnFrame logs them.
 */
#include "ui/display/screenshoter.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <exception>
#include <string_view>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/graphics/render_system.h"
#include "engine/host/host.h"
#include "engine/render/image.h"
#include "engine/render/render_error.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace {

bool IsPlainFolderName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || c == ':' || c == '\0'; });
}

/// `image` with every pixel repeated `factor` times in each direction.
engine::Image Enlarge(const engine::Image& image, int factor) {
    // The 1 keeps the division below valid for an image with no pixels.
    const int largest = std::max({image.Width(), image.Height(), 1});
    // The whole-number quotient keeps both sides within the limit: were it 10000, a 4000 pixel
    // side would get at most 2, even with 8 asked.
    factor = std::min(factor, engine::Image::MaxSide / largest);
    if (factor <= 1) return image;
    engine::Image out(image.Width() * factor, image.Height() * factor);
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) out.SetPixel(x, y, image.GetPixel(x / factor, y / factor));
    return out;
}

}  // namespace

std::filesystem::path Screenshoter::Folder() const {
    std::filesystem::path data = engine::Files::DataFolder().lexically_normal();
    // "game/data/" has an empty last part, so its parent is only "game/data"; without this step
    // the shots would land inside the data folder instead of beside it.
    if (!data.has_filename()) data = data.parent_path();  // a trailing separator
    return data.parent_path() / (IsPlainFolderName(_path) ? _path : std::string(DefaultFolder));
}

std::string Screenshoter::FileName(std::chrono::system_clock::time_point moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&seconds, &local);
    int hour = local.tm_hour % 12;
    // Midnight and noon both leave 0 and read as 12, while 13 becomes 1.
    if (hour == 0) hour = 12;
    auto sinceEpoch = moment.time_since_epoch();
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
    if (millis < 0) millis += 1000;
    char text[64];
    // The milliseconds are not padded: 7 ms ends in ".7.png".
    std::snprintf(text, sizeof text, "%04d_%02d_%02d %02d-%02d-%02d.%d.png", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, hour, local.tm_min, local.tm_sec, int(millis));
    return text;
}

std::filesystem::path Screenshoter::TakeScreenshot() {
    if (!IsPlainFolderName(_path))
        engine::Log::Warning("Screenshoter: folder name '" + _path + "' is not a plain name; using '" +
                                 DefaultFolder + "'",
                             this);
    // The folder is created before the window check, so a call that throws for lack of a window
    // still leaves it behind.
    const std::filesystem::path folder = Folder();
    engine::Files::CreateFolder(folder);

    engine::Window* window = engine::Window::Current();
    if (!window) throw engine::RenderError("Screenshoter: there is no window to capture");
    engine::Renderer& renderer = window->GetRenderer();
    // Draw the frame as it stands now, so the shot does not depend on frame capture.
    renderer.SetTarget(nullptr);
    renderer.Clear();
    engine::RenderSystem::DrawAll(renderer);
    engine::Image shot = Enlarge(renderer.ReadPixels(), std::clamp(_superSize, 1, 8));

    const std::string name = FileName(Clock ? Clock() : std::chrono::system_clock::now());
    std::filesystem::path file = folder / name;
    // Drops the four characters of ".png" so the counter can go before the extension.
    const std::string stem = name.substr(0, name.size() - 4);
    for (int n = 2; engine::Files::Exists(file); ++n) file = folder / (stem + "_" + std::to_string(n) + ".png");
    shot.SavePng(file);
    engine::Log::Info("Screenshot saved to " + file.string(), this);
    return file;
}

void Screenshoter::OnCreate() {
    if (_keepAcrossScenes) engine::World::KeepAcrossLoads(&Owner());
}

void Screenshoter::OnFrame() {
    if (!engine::Host::CurrentInput().KeyPressed(_key)) return;
    // A failed shot is logged and the frame goes on.
    try {
        TakeScreenshot();
    } catch (const std::exception& error) {
        engine::Log::Exception(error, this);
    }
}
