/*
 * Animates one placeholder's marker and turns pointer input into clicks. Creation remembers the
 * first child and its scale, which Show grows back to; Show and Hide both kill the marker's
 * running tweens first, so the latest call wins. A press and a release over the collider, with no
 * UI under the pointer, are passed on to the level that Init stored.
 */
#include "gameplay/level/prop_placeholder.h"

#include "engine/core/game_object.h"
#include "engine/graphics/camera.h"
#include "engine/host/host.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "engine/ui/event_system.h"
#include "gameplay/level/level.h"

void PropPlaceholder::OnCreate() {
    auto& children = Owner().Children();
    if (children.empty()) return;
    _child = children.front().get();
    _childScale = _child->GetTransform().LocalScale();
}

void PropPlaceholder::Init(Level* level, int index) {
    _level = level;
    _index = index;
}

void PropPlaceholder::Show() {
    engine::GameObject* marker = _child.Get();
    if (marker) {
        engine::Tweens::Kill(marker);
        marker->GetTransform().SetLocalScale(glm::vec3(0.0f));
    }
    Owner().SetActive(true);
    if (marker)
        engine::Tweens::Scale(marker, _childScale, TweenTime).SetDelay(ShowDelay).SetEase(engine::Ease::OutBack);
}

void PropPlaceholder::Hide() {
    engine::GameObject* marker = _child.Get();
    if (!marker) {
        Owner().SetActive(false);
        return;
    }
    engine::Tweens::Kill(marker);
    // The handle lets the callback find out whether the placeholder still exists when the tween
    // ends.
    engine::Handle<engine::GameObject> self(&Owner());
    engine::Tweens::Scale(marker, 0.0f, TweenTime).SetEase(engine::Ease::Linear).OnComplete([self] {
        if (self) self->SetActive(false);
    });
}

void PropPlaceholder::OnFrame() {
    const engine::Input& input = engine::Host::CurrentInput();
    if (!input.PointerPressed() && !input.PointerReleased()) return;
    auto* collider = Owner().GetComponent<engine::Collider>();
    engine::Camera* camera = engine::Camera::Main();
    if (!collider || !camera) return;
    glm::vec3 world = camera->ScreenToWorld(input.PointerPosition());
    bool over = collider->DistanceTo(glm::vec2(world)) <= 0.0f && !engine::EventSystem::IsPointerOverUi();
    // The press is handled before the release, so both arriving in one frame still count as a
    // click.
    if (input.PointerPressed()) _pressed = over;
    if (input.PointerReleased()) {
        bool clicked = _pressed && over;
        _pressed = false;
        if (clicked && _level) _level->PerformPropPlaceholderClick(this);
    }
}
