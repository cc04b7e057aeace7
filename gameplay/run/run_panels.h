#pragma once
// Moves of the run's interface panels and buttons, shared by the run controller and its shop.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "gameplay/run/run_host.h"
#include "ui/tween/panel_slide.h"

namespace RunPanels {

/// The object of a component; null for none.
inline engine::GameObject* ObjectOf(engine::Component* component) { return component ? &component->Owner() : nullptr; }

/// The object of a component held by handle; null once it is gone.
template <class T>
engine::GameObject* ObjectOf(const engine::Handle<T>& handle) {
    return ObjectOf(static_cast<engine::Component*>(handle.Get()));
}

/// Switches an object on or off; null is ignored.
inline void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

/// Panels that slide in once the scene shows wait for the loading overlay's fade.
inline float SlideDelay(bool withDelay) { return withDelay ? RunHost::Get().FadeTime() : 0.0f; }

/// Slides a panel in from below (after the overlay's fade when `withDelay`).
inline void SlideFromBottom(engine::GameObject* object, bool withDelay) {
    if (object) PanelSlide::FromBottom(object, SlideDelay(withDelay));
}
/// Slides a panel in from the right.
inline void SlideFromRight(engine::GameObject* object, bool withDelay) {
    if (object) PanelSlide::FromRight(object, SlideDelay(withDelay));
}
/// Slides a panel in from the left.
inline void SlideFromLeft(engine::GameObject* object, bool withDelay) {
    if (object) PanelSlide::FromLeft(object, SlideDelay(withDelay));
}
/// Slides a shown panel out downwards; a hidden one stays as it is.
inline void SlideToBottom(engine::GameObject* object) {
    if (object && object->ActiveSelf()) PanelSlide::ToBottom(object);
}
/// Slides a shown panel out to the right.
inline void SlideToRight(engine::GameObject* object) {
    if (object && object->ActiveSelf()) PanelSlide::ToRight(object);
}
/// Slides a shown panel out to the left.
inline void SlideToLeft(engine::GameObject* object) {
    if (object && object->ActiveSelf()) PanelSlide::ToLeft(object);
}

}  // namespace RunPanels
