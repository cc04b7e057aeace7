/*
 * Turns pointer events into a widget's look. The pointer handlers only set the pressed and hovered
 * flags; the state is worked out from them afresh on each read, and ShowState applies it to
 * TargetGraphic after every frame. Changes to Interactable or a canvas group therefore show
 * without any notification. Enabling and disabling go through the same ShowState, but skip the
 * fade.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_image.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return Interactable && IsActiveAndEnabled() && CanvasGroup::At(Owner()).interactable;
}

// The order decides the look: Disabled wins over the flags, and Pressed needs both of them. A
// press dragged off the widget shows Normal, and Pressed again if the pointer returns before
// release.
SelectableState Selectable::State() const {
    if (!IsInteractable()) return SelectableState::Disabled;
    if (_pressed && _hovered) return SelectableState::Pressed;
    if (_hovered) return SelectableState::Highlighted;
    return SelectableState::Normal;
}

void Selectable::OnPointerDown(PointerEventData&) { _pressed = true; }
void Selectable::OnPointerUp(PointerEventData&) { _pressed = false; }
void Selectable::OnPointerEnter(PointerEventData&) { _hovered = true; }
void Selectable::OnPointerExit(PointerEventData&) { _hovered = false; }

void Selectable::OnEnable() { ShowStateNow(); }

void Selectable::OnDisable() {
    // Cleared so that an earlier press or hover is not still showing when the widget is enabled
    // again.
    _pressed = _hovered = false;
    ShowStateNow();
}

void Selectable::OnAfterFrame() { ShowState(Time::UnscaledDeltaTime()); }

void Selectable::ShowStateNow() { ShowState(-1.0f); }

void Selectable::ShowState(float elapsed) {
    Graphic* graphic = TargetGraphic.Get();
    if (!graphic) return;
    const SelectableState state = IsActiveAndEnabled() ? State() : SelectableState::Normal;
    if (Transition == SelectableTransition::ColorTint) {
        const Color wanted = state == SelectableState::Disabled      ? DisabledColor
                             : state == SelectableState::Pressed     ? PressedColor
                             : state == SelectableState::Highlighted ? HighlightedColor
                                                                     : NormalColor;
        // A linear fade from the look shown when the state changed to the new one.
        if (!(wanted == _fadeTo)) {
            // Starting from the tint on screen lets a change in mid-fade go on without a jump.
            _fadeFrom = graphic->StateTint();
            _fadeTo = wanted;
            _fadeTime = 0;
        }
        // With FadeDuration 0.1, 0.025 seconds after a change t is 0.25, a quarter of the way.
        _fadeTime = elapsed < 0 ? FadeDuration : _fadeTime + elapsed;
        const float t = FadeDuration > 0 ? std::clamp(_fadeTime / FadeDuration, 0.0f, 1.0f) : 1.0f;
        graphic->SetStateTint(t >= 1.0f ? _fadeTo : Color::Lerp(_fadeFrom, _fadeTo, t));
    } else if (Transition == SelectableTransition::SpriteSwap) {
        auto* image = dynamic_cast<UiImage*>(graphic);
        if (!image) return;
        // Taken once, before the first swap overwrites the image's sprite, since Normal and states
        // without a sprite return to it.
        if (!_normalSpriteKept) {
            _normalSprite = image->SpriteImage;
            _normalSpriteKept = true;
        }
        const std::shared_ptr<Sprite>& sprite = state == SelectableState::Disabled      ? DisabledSprite
                                                : state == SelectableState::Pressed     ? PressedSprite
                                                : state == SelectableState::Highlighted ? HighlightedSprite
                                                                                        : _normalSprite;
        image->SpriteImage = sprite ? sprite : _normalSprite;
    } else {
        graphic->SetStateTint(Color::White());
    }
}

}  // namespace engine
