/*
 * Turns a frame's pointer position, press, release and wheel into calls on components of the
 * object under the pointer or its parents. Process updates hover first, then handles press, drag,
 * release and scroll, sharing one raycast and one event record. What must last between frames
 * (targets, drag and click flags, positions, selection, picker) lives in a single static
 * PointerState, which refers to objects through handles that are checked for null when read back.
 * Collider notifications run beside the interface ones at press and release, whether or not an
 * element was hit.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// The default picker: the first collider (triggers too) that contains the point,
// from the physics world.
GameObject* PickPhysicsCollider(glm::vec2 world, uint32_t layerMask) {
    for (Collider* collider : PhysicsWorld::Get().OverlapCircle(world, 0.001f, layerMask, true))
        if (collider->IsActiveAndEnabled()) return &collider->Owner();
    return nullptr;
}

struct PointerState {
    std::vector<Handle<GameObject>> hovered;  // the element under the pointer and its parents
    Handle<GameObject> top;                   // the element under the pointer
    bool pressing = false;
    Handle<GameObject> pressTarget;
    Handle<GameObject> clickTarget;
    Handle<GameObject> dragTarget;
    bool dragging = false;
    bool eligibleForClick = false;
    glm::vec2 pressPosition{0, 0};
    glm::vec2 lastPosition{0, 0};
    bool seenPointer = false;
    Handle<GameObject> collider;
    Handle<Selectable> selected;
    ColliderPicker picker = PickPhysicsCollider;
};

// The one state behind every static method here, built at first use.
PointerState& S() {
    static PointerState state;
    return state;
}

bool Receives(const Component& component) { return !component.IsDestroying() && component.IsActiveAndEnabled(); }

// The first object from `start` up its parents with a live component of interface I.
template <class I>
GameObject* FindReceiver(GameObject* start) {
    // The search includes `start` itself and returns the object, not the component, so a press on
    // a label inside a button can resolve to the button.
    for (GameObject* o = start; o; o = o->Parent())
        for (const auto& component : o->Components())
            if (Receives(*component) && dynamic_cast<I*>(component.get())) return o;
    return nullptr;
}

// Tells every live component of interface I on `object`. The list is taken first, so
// handlers that add or remove components do not disturb it.
template <class I, class Call>
void Send(GameObject* object, Call&& call) {
    if (!object) return;
    std::vector<Handle<Component>> receivers;
    for (const auto& component : object->Components())
        if (Receives(*component) && dynamic_cast<I*>(component.get())) receivers.emplace_back(component.get());
    for (const Handle<Component>& receiver : receivers) {
        Component* component = receiver.Get();
        // Checked again just before the call, because an earlier receiver's handler may have
        // destroyed or disabled this one.
        if (!component || !Receives(*component)) continue;
        GuardedCall("pointer event", component, [&] { call(*dynamic_cast<I*>(component)); });
    }
}

std::vector<GameObject*> Chain(GameObject* top) {
    std::vector<GameObject*> chain;
    for (GameObject* o = top; o; o = o->Parent()) chain.push_back(o);
    return chain;
}

// Compares the old and new parent chains, so moving from one child to its sibling tells only the
// two children; their common parent gets neither exit nor enter.
void UpdateHover(GameObject* top, PointerEventData& event) {
    PointerState& s = S();
    const std::vector<GameObject*> now = Chain(top);
    std::vector<GameObject*> before;
    for (const Handle<GameObject>& h : s.hovered)
        if (GameObject* o = h.Get()) before.push_back(o);
    auto contains = [](const std::vector<GameObject*>& list, GameObject* o) {
        return std::find(list.begin(), list.end(), o) != list.end();
    };
    for (GameObject* o : before)
        if (!contains(now, o)) Send<PointerExitHandler>(o, [&](PointerExitHandler& h) { h.OnPointerExit(event); });
    // The chain runs from the element upwards, so walking it backwards enters parents before
    // children, while exits above go child first.
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (!contains(before, *it))
            Send<PointerEnterHandler>(*it, [&](PointerEnterHandler& h) { h.OnPointerEnter(event); });
    s.hovered.assign(now.begin(), now.end());
    s.top = top;
}

Selectable* SelectableAt(GameObject* start) {
    for (GameObject* o = start; o; o = o->Parent())
        if (auto* selectable = o->GetComponent<Selectable>(); selectable && Receives(*selectable)) return selectable;
    return nullptr;
}

void SendCollider(GameObject* object, void (ColliderPointerHandler::*what)()) {
    Send<ColliderPointerHandler>(object, [what](ColliderPointerHandler& h) { (h.*what)(); });
}

// All receivers are looked up before the first handler is called, so a handler that rearranges the
// hierarchy does not change who takes this press.
void Press(GameObject* top, glm::vec2 position, PointerEventData& event) {
    PointerState& s = S();
    s.pressing = true;
    s.pressPosition = event.PressPosition = position;
    s.dragging = false;
    s.eligibleForClick = true;

    GameObject* down = FindReceiver<PointerDownHandler>(top);
    GameObject* click = FindReceiver<PointerClickHandler>(top);
    // With no pointer-down receiver the click receiver counts as pressed, so it can still get a
    // pointer-up, and a drag taken by another object can end its press.
    s.pressTarget = down ? down : click;
    s.clickTarget = click;
    s.dragTarget = FindReceiver<DragHandler>(top);
    event.PressTarget = s.pressTarget;
    event.EligibleForClick = true;

    Selectable* pressed = SelectableAt(top);
    // A press on nothing selectable gives null here, which clears the selection and so ends the
    // edit of a selected input field.
    if (pressed != s.selected.Get()) EventSystem::SetSelected(pressed);

    Send<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.OnPointerDown(event); });

    s.collider = EventSystem::PickCollider(position);
    SendCollider(s.collider.Get(), &ColliderPointerHandler::OnColliderPointerDown);
}

void Drag(PointerEventData& event) {
    PointerState& s = S();
    GameObject* dragTarget = s.dragTarget.Get();
    // Without a drag receiver no drag starts, so the click stays possible however far the pointer
    // moves, as long as it is released over the same click receiver.
    if (!dragTarget) return;
    const glm::vec2 moved = event.Position - s.pressPosition;
    // Distance is measured from the press position, not per frame, so slow movement adds up.
    // Squares are compared to avoid a root: a move of (6, 8) gives 100, which just reaches 10 *
    // 10.
    if (!s.dragging && moved.x * moved.x + moved.y * moved.y >= EventSystem::DragThreshold * EventSystem::DragThreshold) {
        s.dragging = event.Dragging = true;
        Send<DragHandler>(dragTarget, [&](DragHandler& h) { h.OnBeginDrag(event); });
        // A drag taken by another object (a scroll view behind a button) ends the press.
        if (GameObject* pressed = s.pressTarget.Get(); pressed && pressed != dragTarget) {
            Send<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(event); });
            // Cleared so that Release does not send this object a second pointer-up. When the drag
            // receiver is the pressed object itself, this block is skipped and a click can still
            // follow the drag.
            s.pressTarget = nullptr;
            s.eligibleForClick = event.EligibleForClick = false;
        }
    }
    // The frame that begins a drag also sends its first OnDrag if the pointer moved; later frames
    // without movement send nothing.
    if (s.dragging && (event.Delta.x != 0 || event.Delta.y != 0))
        Send<DragHandler>(dragTarget, [&](DragHandler& h) { h.OnDrag(event); });
}

// Handlers hear pointer-up, then click, then end of drag, and colliders come last.
void Release(GameObject* top, PointerEventData& event) {
    PointerState& s = S();
    Send<PointerUpHandler>(s.pressTarget.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(event); });
    GameObject* clickTarget = s.clickTarget.Get();
    // Receivers are compared rather than raw hits, so pressing a button's icon and releasing over
    // its label still clicks the button.
    if (s.eligibleForClick && clickTarget && FindReceiver<PointerClickHandler>(top) == clickTarget)
        Send<PointerClickHandler>(clickTarget, [&](PointerClickHandler& h) { h.OnPointerClick(event); });
    if (s.dragging) Send<DragHandler>(s.dragTarget.Get(), [&](DragHandler& h) { h.OnEndDrag(event); });

    if (GameObject* collider = s.collider.Get()) {
        SendCollider(collider, &ColliderPointerHandler::OnColliderPointerUp);
        if (EventSystem::PickCollider(event.Position) == collider)
            SendCollider(collider, &ColliderPointerHandler::OnColliderPointerClick);
    }

    // Cleared only after every notification, since the steps above still read these targets and
    // flags.
    s.pressing = s.dragging = s.eligibleForClick = false;
    s.pressTarget = s.clickTarget = s.dragTarget = s.collider = nullptr;
}

}  // namespace

void EventSystem::Process(const Input& input) {
    PointerState& s = S();
    const glm::vec2 position = input.PointerPosition();
    PointerEventData event;
    event.Position = position;
    // The first frame after start or Reset has no earlier position, so its movement is zero
    // instead of a jump from the origin.
    event.Delta = s.seenPointer ? position - s.lastPosition : glm::vec2(0);
    event.PressPosition = s.pressPosition;
    event.PressTarget = s.pressTarget;
    event.Dragging = s.dragging;
    event.EligibleForClick = s.eligibleForClick;
    s.lastPosition = position;
    s.seenPointer = true;

    const std::vector<UiHit> hits = UiSystem::RaycastAll(position);
    GameObject* top = hits.empty() ? nullptr : hits.front().object;
    UpdateHover(top, event);

    if (input.PointerPressed()) Press(top, position, event);
    // Drag is skipped in the frame of the press itself, but a release in that same frame is still
    // handled below, so a very short tap is complete.
    if (s.pressing && !input.PointerPressed()) Drag(event);
    if (s.pressing && input.PointerReleased()) Release(top, event);

    if (input.Wheel() != glm::vec2(0)) {
        event.ScrollDelta = input.Wheel();
        Send<ScrollHandler>(FindReceiver<ScrollHandler>(top), [&](ScrollHandler& h) { h.OnScroll(event); });
    }
}

Selectable* EventSystem::Selected() { return S().selected.Get(); }

void EventSystem::SetSelected(Selectable* selectable) {
    PointerState& s = S();
    Selectable* old = s.selected.Get();
    if (old == selectable) return;
    // Stored before either side is told, so a handler that asks for Selected() already sees the
    // new one, and a repeated call for it returns early.
    s.selected = selectable;
    if (old) GuardedCall("deselect", old, [old] { old->OnDeselect(); });
    if (selectable) GuardedCall("select", selectable, [selectable] { selectable->OnSelect(); });
}

GameObject* EventSystem::Hovered() { return S().top.Get(); }

void EventSystem::SetColliderPicker(ColliderPicker picker) { S().picker = std::move(picker); }

void EventSystem::UsePhysicsColliders() { S().picker = PickPhysicsCollider; }

GameObject* EventSystem::PickCollider(glm::vec2 screen) {
    PointerState& s = S();
    if (!s.picker) return nullptr;
    // Cameras drawing to the window, topmost (last drawn) first.
    std::vector<Camera*> cameras;
    for (Component* component : World::Get().Registry())
        if (auto* camera = dynamic_cast<Camera*>(component); camera && camera->IsActiveAndEnabled() && !camera->TargetTexture)
            cameras.push_back(camera);
    // Equal depths keep their registry order, because the sort is stable.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->Depth > b->Depth; });
    for (Camera* camera : cameras) {
        const RectF r = camera->PixelRect();
        // The right and far y edges are excluded, so cameras side by side do not share a pixel:
        // with widths of 100, x = 100 belongs to the second.
        if (screen.x < r.x || screen.y < r.y || screen.x >= r.x + r.width || screen.y >= r.y + r.height) continue;
        const glm::vec3 world = camera->ScreenToWorld(screen);
        // A camera that finds nothing does not block the ones after it; the search goes on with
        // the next lower depth.
        if (GameObject* found = s.picker({world.x, world.y}, camera->CullingMask)) return found;
    }
    return nullptr;
}

// Keeps the picker, which is configuration rather than pointer state. The rest is dropped
// silently: no exit, pointer-up or deselect is sent.
void EventSystem::Reset() {
    PointerState& s = S();
    ColliderPicker picker = std::move(s.picker);
    s = PointerState{};
    s.picker = std::move(picker);
}

}  // namespace engine
