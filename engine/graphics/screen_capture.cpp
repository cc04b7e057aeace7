/*
 * Renders the on-screen cameras again into one offscreen texture and reads the pixels back. It
 * lends that texture to the cameras in turn as their TargetTexture, so RenderSystem::DrawCamera
 * draws there instead of into the window.
 */
#include "engine/graphics/screen_capture.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/render_system.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"

namespace engine {

Image CaptureScreen(int multiple) {
    Window* window = Window::Current();
    if (!window) throw RenderError("screen capture needs a window");
    Renderer& renderer = window->GetRenderer();
    glm::ivec2 screen = glm::max(window->DrawableSize(), glm::ivec2(1));
    multiple = std::clamp(multiple, 1, 8);
    while (multiple > 1 && (screen.x * multiple > Image::MaxSide || screen.y * multiple > Image::MaxSide)) --multiple;
    // The loop above stops at 1, so a window that is itself larger than MaxSide is cut down here.
    glm::ivec2 size = glm::min(screen * multiple, glm::ivec2(Image::MaxSide));

    auto target = std::make_shared<Texture>(Texture::CreateTarget(renderer, size.x, size.y));
    renderer.SetTarget(target.get());
    // Cleared once before the cameras, because areas that no camera clears or covers would
    // otherwise hold undefined pixels.
    renderer.Clear(Color32::Black());
    renderer.SetTarget(nullptr);

    std::vector<Camera*> cameras;
    for (Component* c : World::Get().Registry()) {
        if (!c || !c->IsActiveAndEnabled()) continue;
        // Cameras with their own target (thumbnails) are not on the screen.
        if (auto* camera = dynamic_cast<Camera*>(c); camera && !camera->TargetTexture) cameras.push_back(camera);
    }
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->Depth < b->Depth; });

    // Resets the cameras even if drawing throws. Null is their original value, since only cameras
    // without a target were collected.
    struct Restore {
        std::vector<Camera*>& cameras;
        ~Restore() {
            for (Camera* camera : cameras) camera->TargetTexture = nullptr;
        }
    } restore{cameras};
    for (Camera* camera : cameras) {
        camera->TargetTexture = target;
        RenderSystem::DrawCamera(renderer, *camera);
        camera->TargetTexture = nullptr;
    }
    // DrawCamera leaves the target at null, so it has to be set again for ReadPixels to read the
    // picture.
    renderer.SetTarget(target.get());
    Image image = renderer.ReadPixels();
    renderer.SetTarget(nullptr);
    return image;
}

void SaveScreenCapture(const std::filesystem::path& path, int multiple) { CaptureScreen(multiple).SavePng(path); }

}  // namespace engine
