/*
 * Maps between world units and output pixels for an orthographic view, and keeps the list of
 * enabled cameras from which the main one is picked. Everything derives from PixelRect(), the
 * viewport scaled by the output size, so a new target texture or window size takes effect on the
 * next call.
 */
#include "engine/graphics/camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/graphics/render_system.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"

namespace engine {
namespace {

std::vector<Camera*>& Live() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

void Camera::OnEnable() { Live().push_back(this); }
void Camera::OnDisable() { std::erase(Live(), this); }

Camera* Camera::Main() {
    Camera* best = nullptr;
    for (Camera* c : Live()) {
        if (c->TargetTexture) continue;
        // The strict comparison keeps the camera enabled first when depths are equal.
        if (!best || c->Depth < best->Depth) best = c;
    }
    return best;
}

glm::vec2 Camera::OutputSize() const {
    if (TargetTexture) return glm::vec2(TargetTexture->Size());
    if (Window* w = Window::Current()) return glm::vec2(w->DrawableSize());
    return {1280.0f, 720.0f};
}

RectF Camera::PixelRect() const {
    glm::vec2 out = OutputSize();
    return {Viewport.x * out.x, Viewport.y * out.y, Viewport.width * out.x, Viewport.height * out.y};
}

float Camera::Aspect() const {
    RectF r = PixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

float Camera::UnitsPerPixel() const {
    RectF r = PixelRect();
    // With Size 5 and a rect 720 pixels high, 10 / 720 gives about 0.014 units.
    return r.height > 0 ? 2.0f * Size / r.height : 0.0f;
}

glm::vec2 Camera::WorldToScreen(const glm::vec3& world) const { return ScreenMapping()(world); }

Camera::ScreenMap Camera::ScreenMapping() const {
    return {PixelRect(), GetTransform().Position(), Size * Aspect(), Size};
}

glm::vec2 Camera::ScreenMap::operator()(const glm::vec3& world) const {
    const RectF& r = rect;
    if (halfH <= 0) return {r.x, r.y};
    // World y points up and pixel y down, hence the swapped subtraction. With the eye at the
    // origin, Size 5 and a 1280x720 rect at 0, the origin lands on (640, 360) and y = 5 on row 0.
    return {r.x + (world.x - eye.x + halfW) / (2 * halfW) * r.width,
            r.y + (eye.y + halfH - world.y) / (2 * halfH) * r.height};
}

glm::vec3 Camera::ScreenToWorld(const glm::vec2& screen) const {
    RectF r = PixelRect();
    glm::vec3 eye = GetTransform().Position();
    float halfH = Size, halfW = Size * Aspect();
    // An empty rect would divide by zero, so the point below the eye is returned.
    if (r.width <= 0 || r.height <= 0) return {eye.x, eye.y, 0};
    return {eye.x - halfW + (screen.x - r.x) / r.width * 2 * halfW,
            eye.y + halfH - (screen.y - r.y) / r.height * 2 * halfH, 0.0f};
}

void Camera::RenderOnce() {
    if (Window* w = Window::Current()) RenderSystem::DrawCamera(w->GetRenderer(), *this);
}

}  // namespace engine
