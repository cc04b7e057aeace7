#pragma once
// What every interactive widget shares: the interactable switch and its looks.

#include <memory>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/graphics/sprite.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Graphic;

/// How a widget shows its state on its target graphic.
enum class SelectableTransition {
    None,
    ColorTint,   ///< the state's colour laid over the graphic's own
    SpriteSwap,  ///< the state's sprite on the target image
};

/// The look a widget is in.
enum class SelectableState { Normal, Highlighted, Pressed, Disabled };

/// Base of buttons, toggles, sliders and input fields. It follows the pointer over
/// and on it and shows Normal, Highlighted (pointer over), Pressed (pressed and over)
/// or Disabled (not interactable) on TargetGraphic, fading tints over FadeDuration
/// seconds of real time.
class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    /// Its own switch (canvas groups above may still refuse).
    bool Interactable = true;
    /// How the state shows.
    SelectableTransition Transition = SelectableTransition::ColorTint;
    /// The graphic that shows the state (usually the widget's background image).
    Handle<Graphic> TargetGraphic;
    Color NormalColor = Color::White();                           ///< tint when Normal
    Color HighlightedColor = Color::FromBytes(245, 245, 245);     ///< tint when Highlighted
    Color PressedColor = Color::FromBytes(200, 200, 200);         ///< tint when Pressed
    Color DisabledColor = Color::FromBytes(200, 200, 200, 128);   ///< tint when Disabled
    /// Seconds a tint change takes.
    float FadeDuration = 0.1f;
    /// Sprites of SpriteSwap; the image's own sprite stands for Normal (and for any
    /// state without one).
    std::shared_ptr<Sprite> HighlightedSprite;
    std::shared_ptr<Sprite> PressedSprite;   ///< sprite when Pressed
    std::shared_ptr<Sprite> DisabledSprite;  ///< sprite when Disabled

    /// Accepts input now: its own switch and every canvas group above allow it. The
    /// widgets' own test, used by everything that asks whether a widget can be used.
    bool IsInteractable() const;
    /// The look now.
    SelectableState State() const;
    /// True while a press that began on the widget goes on.
    bool IsPressed() const { return _pressed; }
    /// True while the pointer is over the widget.
    bool IsHovered() const { return _hovered; }

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;

protected:
    friend class EventSystem;
    /// The event system selected it (a press on it) or moved the selection away.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

    void OnEnable() override;
    void OnDisable() override;
    void OnAfterFrame() override;
    /// Shows the state now, without fading.
    void ShowStateNow();

private:
    /// Moves the look `elapsed` seconds on (negative: to the end at once).
    void ShowState(float elapsed);

    bool _pressed = false;
    bool _hovered = false;
    Color _fadeFrom = Color::White();
    Color _fadeTo = Color::White();
    float _fadeTime = 0;
    std::shared_ptr<Sprite> _normalSprite;
    bool _normalSpriteKept = false;
};

}  // namespace engine
