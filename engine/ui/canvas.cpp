/*
 * Tracks the enabled canvases and fits each root one to the pixels it covers. UpdatePlacement
 * settles the scale before the size in units, which is divided by it, and then places the object.
 * Conversions flip y against the output height, because pixels count downwards and element space
 * upwards.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/graphics/camera.h"
#include "engine/render/window.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Built on first use. The pointers are not owned: OnDisable must take a canvas out before it goes
// away.
std::vector<Canvas*>& Live() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

}  // namespace

void Canvas::OnEnable() {
    Live().push_back(this);
    UiSystem::Install();
}

void Canvas::OnDisable() { std::erase(Live(), this); }

// A missing or inactive camera gives null, so the sizes below fall back to the window's.
Camera* Canvas::DrawingCamera() const {
    if (RenderMode != CanvasRenderMode::Camera) return nullptr;
    Camera* camera = WorldCamera.Get();
    return camera && camera->IsActiveAndEnabled() ? camera : nullptr;
}

glm::vec2 Canvas::OutputSize() const {
    if (const Camera* camera = DrawingCamera()) return camera->OutputSize();
    if (Window* window = Window::Current()) return glm::vec2(window->DrawableSize());
    // Without a window, layout still gets a usable size.
    return {1280.0f, 720.0f};
}

RectF Canvas::PixelRect() const {
    if (const Camera* camera = DrawingCamera()) return camera->PixelRect();
    const glm::vec2 output = OutputSize();
    return {0, 0, output.x, output.y};
}

glm::vec2 Canvas::Size() const {
    const RectF pixels = PixelRect();
    // Guards the division for callers that come before UpdatePlacement has corrected the factor.
    const float scale = ScaleFactor > 0 ? ScaleFactor : 1.0f;
    return {pixels.width / scale, pixels.height / scale};
}

bool Canvas::IsRoot() const {
    for (const GameObject* o = Owner().Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

glm::vec3 Canvas::ScreenToWorld(glm::vec2 screen) const { return {screen.x, OutputSize().y - screen.y, 0.0f}; }

glm::vec2 Canvas::WorldToScreen(const glm::vec3& world) const { return {world.x, OutputSize().y - world.y}; }

void Canvas::UpdatePlacement() {
    if (!IsRoot()) return;
    const RectF pixels = PixelRect();
    if (auto* scaler = Owner().GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled())
        ScaleFactor = scaler->ScaleFor({pixels.width, pixels.height});
    // Written as a negation so that NaN is replaced too, along with zero and negative scales.
    if (!(ScaleFactor > 0)) ScaleFactor = 1.0f;

    auto* rect = Owner().GetComponent<RectTransform>();
    if (!rect) rect = Owner().AddComponent<RectTransform>();
    const glm::vec2 size = Size();
    if (rect->SizeDelta() != size) rect->SetSizeDelta(size);
    if (rect->Pivot() != glm::vec2(0.5f)) rect->SetPivot(glm::vec2(0.5f));

    Transform& transform = GetTransform();
    // In a 1280 by 720 output, a 640 by 360 rect at the top left has its centre at (320, 540).
    const glm::vec3 center{pixels.x + pixels.width * 0.5f, OutputSize().y - (pixels.y + pixels.height * 0.5f), 0.0f};
    const glm::vec3 scale{ScaleFactor, ScaleFactor, 1.0f};
    if (transform.Position() != center) transform.SetPosition(center);
    if (transform.LocalScale() != scale) transform.SetLocalScale(scale);
    if (transform.LocalRotation() != glm::quat(1, 0, 0, 0)) transform.SetLocalRotation(glm::quat(1, 0, 0, 0));
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : Live())
        if (canvas->IsRoot()) roots.push_back(canvas);
    // Tuples compare left to right: camera canvases first, then depth, then SortingOrder. Overlays
    // share depth 0, so only SortingOrder separates them.
    auto rank = [](const Canvas* c) {
        const Camera* camera = c->DrawingCamera();
        return std::make_tuple(camera ? 0 : 1, camera ? camera->Depth : 0.0f, c->SortingOrder);
    };
    // Stable, so ties keep the order of enabling; a canvas switched off and on again moves behind
    // its equals.
    std::stable_sort(roots.begin(), roots.end(), [&](const Canvas* a, const Canvas* b) { return rank(a) < rank(b); });
    return roots;
}

}  // namespace engine
