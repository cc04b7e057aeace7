/*
 * Runs layout, drawing and hit testing for the root canvases. Layout sets the canvas placement,
 * fits groups from the leaves up, then places rectangles from the root down. Drawing and hit
 * testing share one recursive walk that hands group effects and the mask's clip down the tree by
 * value, so siblings cannot disturb each other. Component kinds are told apart by their role bits,
 * which is what makes the static casts valid.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/loop.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/render_system.h"
#include "engine/host/host.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_roles.h"

namespace engine {
namespace {

// What a subtree inherits while it is walked.
struct WalkState {
    CanvasGroup::Effect effect;
    // Absent means no limit, unlike a rectangle of zero size, which hides everything.
    std::optional<RectF> clip;  // output pixels, y down
};

// The object's own groups added to what is inherited (as CanvasGroup::Combine).
CanvasGroup::Effect CombineGroups(CanvasGroup::Effect above, const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (!(UiRolesOf(*component) & UiRoleGroup)) continue;
        const auto* group = static_cast<const CanvasGroup*>(component.get());
        if (!group->IsActiveAndEnabled()) continue;
        // The reset also drops what earlier groups on this same object contributed. With 0.5
        // inherited and an Alpha of 0.5 the result is 0.25; with IgnoreParentGroups set it is 0.5.
        if (group->IgnoreParentGroups) above = CanvasGroup::Effect{};
        above.alpha *= std::clamp(group->Alpha, 0.0f, 1.0f);
        above.interactable = above.interactable && group->Interactable;
        above.blocksRaycasts = above.blocksRaycasts && group->BlocksRaycasts;
    }
    return above;
}

// The first active mask in component order wins; further masks on the same object have no effect.
const RectMask* MaskOf(const GameObject& object) {
    for (const auto& component : object.Components())
        if ((UiRolesOf(*component) & UiRoleMask) && component->IsActiveAndEnabled())
            return static_cast<const RectMask*>(component.get());
    return nullptr;
}

// Visits a canvas's active objects in drawing order: `before` on the way down, then
// the children (within the object's mask), then `after`.
template <class Before, class After>
void Walk(const Canvas& canvas, GameObject& object, WalkState state, Before& before, After& after) {
    if (!object.ActiveInHierarchy()) return;
    state.effect = CombineGroups(state.effect, object);
    before(object, state);
    // The mask narrows the children only: the object itself, in `before` and in `after`, keeps the
    // clip it inherited. Nested masks intersect, so a child can never show outside an outer mask.
    WalkState inner = state;
    if (const RectMask* mask = MaskOf(object))
        if (auto rect = mask->ScreenRect(canvas)) inner.clip = state.clip ? Intersect(*state.clip, *rect) : *rect;
    for (const auto& child : object.Children()) Walk(canvas, *child, inner, before, after);
    after(object, state);
}

WalkState StartState(const Canvas& canvas) {
    WalkState state;
    // A canvas without a drawing camera starts unclipped.
    if (canvas.DrawingCamera()) state.clip = canvas.PixelRect();
    return state;
}

bool Inside(const std::optional<RectF>& clip, glm::vec2 point) {
    // The far edges are excluded: with x = 10 and width = 5, 10 is inside and 15 is not, so two
    // touching rectangles never both claim a point.
    return !clip || (point.x >= clip->x && point.y >= clip->y && point.x < clip->x + clip->width &&
                     point.y < clip->y + clip->height);
}

// Fits layout groups bottom-up, so a column of rows sees the rows' fitted sizes.
void FitGroups(GameObject& object) {
    if (!object.ActiveInHierarchy()) return;
    for (const auto& child : object.Children()) FitGroups(*child);
    for (const auto& component : object.Components())
        if ((UiRolesOf(*component) & UiRoleLayout) && component->IsActiveAndEnabled())
            static_cast<LayoutGroup*>(component.get())->Fit();
}

// Places rectangles top-down: a parent's size is final before its children follow it.
void PlaceRects(GameObject& object) {
    if (!object.ActiveInHierarchy()) return;
    for (const auto& component : object.Components())
        if (UiRolesOf(*component) & UiRoleRect) {
            static_cast<RectTransform*>(component.get())->ApplyPlacement();
            break;
        }
    // Arranging comes after this object's own placement and before the recursion, so each child's
    // ApplyPlacement runs once its group has arranged it.
    for (const auto& component : object.Components())
        if ((UiRolesOf(*component) & UiRoleLayout) && component->IsActiveAndEnabled())
            static_cast<LayoutGroup*>(component.get())->Arrange();
    for (const auto& child : object.Children()) PlaceRects(*child);
}

UiDrawer* DrawerOf(Component& component) {
    const uint32_t roles = UiRolesOf(component);
    if (roles & UiRoleGraphic) return static_cast<Graphic*>(&component);
    // A drawer that is not a Graphic may be of any class, so its pointer has to be found at run
    // time.
    if (roles & UiRoleDrawer) return dynamic_cast<UiDrawer*>(&component);
    return nullptr;
}

struct SystemState {
    bool overlaySet = false;
};

SystemState& S() {
    static SystemState state;
    return state;
}

}  // namespace

void UiSystem::Install() {
    SystemState& s = S();
    if (!s.overlaySet) {
        s.overlaySet = true;
        RenderSystem::SetOverlay([](Renderer& renderer, const Camera* camera) { DrawCanvases(renderer, camera); });
    }
    Loop::AddSystemHook("ui", LoopPhase::FrameStart, HookOrder::Ui, [] {
        // Layout goes first, so that hit tests made while input is processed meet this frame's
        // rectangles.
        UpdateLayout();
        EventSystem::Process(Host::CurrentInput());
    });
}

void UiSystem::UpdateLayout() {
    for (Canvas* canvas : Canvas::RootCanvases()) UpdateLayout(*canvas);
}

void UiSystem::UpdateLayout(Canvas& canvas) {
    canvas.UpdatePlacement();
    FitGroups(canvas.Owner());
    PlaceRects(canvas.Owner());
}

void UiSystem::DrawCanvases(Renderer& renderer, const Camera* camera) {
    // A null camera matches the canvases whose DrawingCamera is null, which are the overlays.
    for (Canvas* canvas : Canvas::RootCanvases())
        if (canvas->DrawingCamera() == camera) DrawCanvas(renderer, *canvas);
}

void UiSystem::DrawCanvas(Renderer& renderer, Canvas& canvas) {
    // Laid out again because elements may have changed since the layout at the start of the frame.
    UpdateLayout(canvas);
    // One context serves the whole walk; its alpha and clip are overwritten before each DrawUi
    // call.
    UiDrawContext context{renderer, canvas, 1.0f, 1.0f, 0.0f, std::nullopt};
    context.scale = canvas.ScaleFactor;
    context.outputHeight = canvas.OutputSize().y;
    auto draw = [&](GameObject& object, const WalkState& state, bool afterChildren) {
        for (const auto& component : object.Components()) {
            UiDrawer* drawer = DrawerOf(*component);
            if (!drawer || component->IsDestroying() || !component->IsActiveAndEnabled()) continue;
            // Each object is offered twice, before and after its children, and this test lets a
            // drawer through in just one of the two passes.
            if (drawer->DrawAfterChildren() != afterChildren) continue;
            context.alpha = state.effect.alpha;
            context.clip = state.clip;
            // Masks that do not overlap can leave an empty clip, and then there is nothing to
            // draw.
            if (state.clip && (state.clip->width <= 0 || state.clip->height <= 0)) continue;
            // Set for each drawer, since the walk moves in and out of masks between one drawer and
            // the next.
            renderer.SetClipRect(state.clip);
            GuardedCall("DrawUi", component.get(), [&] { drawer->DrawUi(context); });
        }
    };
    auto before = [&](GameObject& object, const WalkState& state) { draw(object, state, false); };
    auto after = [&](GameObject& object, const WalkState& state) { draw(object, state, true); };
    Walk(canvas, canvas.Owner(), StartState(canvas), before, after);
    // Without this the last element's clip would still be set for whatever the renderer draws
    // next.
    renderer.SetClipRect(std::nullopt);
}

std::vector<UiHit> UiSystem::RaycastAll(glm::vec2 screen) {
    std::vector<UiHit> hits;
    const std::vector<Canvas*> canvases = Canvas::RootCanvases();
    // Canvases are drawn in list order, so going backwards meets the topmost one first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas& canvas = **it;
        if (const Camera* camera = canvas.DrawingCamera(); camera && camera->TargetTexture) continue;
        const glm::vec3 world = canvas.ScreenToWorld(screen);
        std::vector<UiHit> found;  // in drawing order
        auto before = [&](GameObject& object, const WalkState& state) {
            // This skips the object but not its children: a group further down with
            // IgnoreParentGroups can take the pointer again.
            if (!state.effect.blocksRaycasts || !Inside(state.clip, screen)) return;
            for (const auto& component : object.Components()) {
                if (!(UiRolesOf(*component) & UiRoleGraphic)) continue;
                auto* graphic = static_cast<Graphic*>(component.get());
                if (!graphic->RaycastTarget || graphic->IsDestroying() || !graphic->IsActiveAndEnabled()) continue;
                const glm::vec3 scale = object.GetTransform().LossyScale();
                // A scale of zero on either axis cannot be inverted, so no local point exists to
                // test.
                if (scale.x == 0 || scale.y == 0) continue;
                const glm::vec3 local = object.GetTransform().InverseTransformPoint(world);
                if (graphic->HitTest({local.x, local.y})) {
                    found.push_back({&object, graphic, &canvas});
                    // An object is reported once, with its first graphic that was hit, however
                    // many it carries.
                    break;
                }
            }
        };
        auto after = [](GameObject&, const WalkState&) {};
        Walk(canvas, canvas.Owner(), StartState(canvas), before, after);
        // Reversing turns drawing order into topmost first: a parent drawn before its child is
        // listed after it.
        hits.insert(hits.end(), found.rbegin(), found.rend());
    }
    return hits;
}

}  // namespace engine
