/*
 * Draws the world through its cameras. The hook set by Install calls DrawAll in the render phase;
 * it gathers the sorted drawables once, then runs Draw for the cameras in depth order, and finally
 * calls the overlay with a null camera. DrawCamera takes the same path for a single view. The text
 * cache, overlay and pose provider live in one shared state behind S().
 */
#include "engine/graphics/render_system.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/loop.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/drawable.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"

namespace engine {
namespace {

struct RenderState {
    std::unique_ptr<TextCache> text;
    // The renderer that `text` was built for; it is not owned and serves only for comparison.
    const Renderer* textOwner = nullptr;
    RenderSystem::PoseProvider poses;
    RenderSystem::Overlay overlay;
};

RenderState& S() {
    static RenderState state;
    return state;
}

Color32 ToColor32(const Color& c) {
    return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}

/// Live drawables in drawing order.
std::vector<Drawable*> CollectDrawables() {
    std::vector<Drawable*> out;
    for (Component* c : World::Get().Registry()) {
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (auto* d = dynamic_cast<Drawable*>(c)) out.push_back(d);
    }
    // Layer decides first, then order: layer 0 with order 9 is drawn before layer 1 with order 0.
    // The stable sort keeps registry order for ties, so equal drawables do not swap places between
    // frames.
    std::stable_sort(out.begin(), out.end(), [](const Drawable* a, const Drawable* b) {
        return a->SortingLayer != b->SortingLayer ? a->SortingLayer < b->SortingLayer : a->SortingOrder < b->SortingOrder;
    });
    return out;
}

std::vector<Camera*> CollectCameras() {
    std::vector<Camera*> out;
    for (Component* c : World::Get().Registry()) {
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (auto* cam = dynamic_cast<Camera*>(c)) out.push_back(cam);
    }
    // Lower depths draw first, so a camera with a higher depth ends up on top where views overlap.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->Depth < b->Depth; });
    return out;
}

void Draw(Renderer& renderer, const Camera& camera, const std::vector<Drawable*>& drawables) {
    renderer.SetTarget(camera.TargetTexture ? camera.TargetTexture.get() : nullptr);
    // A camera draws only inside its own rect, so views side by side or one inset in
    // another never spill into each other. Setting the target again lifts the clip.
    renderer.SetClipRect(camera.PixelRect());
    // BlendMode::None overwrites the pixels, so a translucent background replaces what was there
    // instead of mixing with it.
    if (camera.ClearBackground) renderer.FillRect(camera.PixelRect(), ToColor32(camera.BackgroundColor), BlendMode::None);
    DrawContext context{renderer, camera};
    for (Drawable* d : drawables) {
        // Each layer is one bit of the mask: layer 3 tests 1 << 3 = 8. The & 31 keeps the shift
        // within the 32 bits, so layer 32 would share the bit of layer 0.
        if (!(camera.CullingMask & (1u << (d->Owner().Layer() & 31)))) continue;
        GuardedCall("Draw", d, [&] { d->Draw(context); });
    }
    // Runs before the target is reset, so the overlay lands in the same texture or window as the
    // camera's view.
    if (S().overlay) S().overlay(renderer, &camera);
    renderer.SetTarget(nullptr);
}

}  // namespace

void RenderSystem::Install() {
    Loop::AddSystemHook("cameras", LoopPhase::Render, HookOrder::Cameras, [] {
        // The window is looked up on each call, so the hook can outlive a window and does nothing
        // while there is none.
        if (Window* w = Window::Current()) DrawAll(w->GetRenderer());
    });
}

void RenderSystem::DrawAll(Renderer& renderer) {
    auto drawables = CollectDrawables();
    for (Camera* camera : CollectCameras()) Draw(renderer, *camera, drawables);
    if (S().overlay) S().overlay(renderer, nullptr);
}

void RenderSystem::DrawCamera(Renderer& renderer, const Camera& camera) { Draw(renderer, camera, CollectDrawables()); }

TextCache* RenderSystem::Text() {
    Window* w = Window::Current();
    if (!w) return nullptr;
    RenderState& s = S();
    // A cache belongs to one renderer, so a different current renderer gets a new one. Pointers
    // from earlier Text() calls are invalid after that.
    if (!s.text || s.textOwner != &w->GetRenderer()) {
        s.text = std::make_unique<TextCache>(w->GetRenderer());
        s.textOwner = &w->GetRenderer();
    }
    return s.text.get();
}

void RenderSystem::ReleaseWindowResources() {
    // Text() builds a new cache on its next call. Without this reset, a new renderer at the old
    // one's address would pass the owner check and get the old cache.
    S().text.reset();
    S().textOwner = nullptr;
}

void RenderSystem::SetOverlay(Overlay overlay) { S().overlay = std::move(overlay); }

void RenderSystem::SetPoseProvider(PoseProvider provider) { S().poses = std::move(provider); }
const RenderSystem::PoseProvider& RenderSystem::Poses() { return S().poses; }

}  // namespace engine
