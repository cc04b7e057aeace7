#pragma once
// Plays a tween placed on an object in scene data: a named preset or an inline tween,
// at a chosen moment, with its own delay, loops, clock and events.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/selectable.h"
#include "engine/ui/pointer_events.h"
#include "ui/tween/tl_element.h"
#include "ui/tween/tl_event.h"

/// When a trigger component plays by itself.
enum class TLComponentTriggerType : int {
    None = 0,              ///< only through Play or a matching Trigger
    OnCreation = 1,        ///< when the component is created
    BeforeFirstFrame = 2,  ///< once, before its first frame
    WhenEnabled = 3,       ///< each time it is enabled, the first time included
    OnDown = 4,            ///< on a press on its collider, or the interface's pointer-down
    OnUp = 5,              ///< on the release of such a press, or the interface's pointer-up
    OnClick = 6,           ///< on a click on its collider, or the interface's click
    Custom = 7,            ///< no moment of its own; a matching Trigger plays it
};

/// A tween attached to an object without code. Every play starts a new tween; an
/// earlier one runs on beside it. Set up in scene data (fields as named below). It
/// hears the event system's taps on its interface element and presses on its collider.
class TLComponent : public engine::Component,
                    public engine::PointerDownHandler,
                    public engine::PointerUpHandler,
                    public engine::PointerClickHandler,
                    public engine::ColliderPointerHandler {
public:
    /// Plays now, whatever the trigger type.
    void Play();
    /// Plays now and returns the tween, or none when the library started nothing (it
    /// logs why); then no event is raised and nothing is destroyed.
    engine::Tween PlayAndReturnTween();
    /// Plays when `trigger` equals the custom trigger name exactly, whatever the type.
    void Trigger(const std::string& trigger);
    /// The same, returning the tween, or none when the names differ or nothing started.
    engine::Tween TriggerAndReturnTween(const std::string& trigger);
    /// True when the object has no interactive widget (an engine::Selectable: button,
    /// toggle, slider, input field); otherwise whether that widget accepts input now.
    /// The widget is looked up once and kept while it exists.
    bool CheckInteractable();

    /// The interface's pointer events on the object: they play for OnDown, OnUp and
    /// OnClick only while CheckInteractable() is true.
    virtual void OnPointerDown();
    virtual void OnPointerUp();
    virtual void OnPointerClick();
    /// Presses on the object's collider: they play for OnDown, OnUp and OnClick with no
    /// further check (a release wherever it ends; a click when it ends on the collider).
    void OnColliderDown();
    void OnColliderUp();
    void OnColliderClick();

    /// What the event system delivers; each passes to the operation above.
    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;
    void OnPointerClick(engine::PointerEventData& event) override;
    void OnColliderPointerDown() override { OnColliderDown(); }
    void OnColliderPointerUp() override { OnColliderUp(); }
    void OnColliderPointerClick() override { OnColliderClick(); }

    /// The scene editor's check of the settings: an empty tween target becomes the
    /// component's own object.
    void Validate();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

private:
    friend void RegisterTLTypes();

    void PlayOn(TLComponentTriggerType moment);
    TLValue InlineValue(const glm::vec3& vector, float number, const engine::Color& color) const;

    engine::Handle<engine::GameObject> _tweenTarget;
    TLComponentTriggerType _triggerType = TLComponentTriggerType::None;
    std::string _customTrigger;
    bool _destroyOnComplete = false;
    bool _fromLibrary = false;
    std::string _name;
    TLElementActionType _actionType = TLElementActionType::Position;
    TLElementTweenType _tweenType = TLElementTweenType::To;
    float _fromFloat = 0.0f;
    glm::vec3 _fromVector{0.0f};
    engine::Color _fromColor = engine::Color::White();
    float _toFloat = 0.0f;
    glm::vec3 _toVector{0.0f};
    engine::Color _toColor = engine::Color::White();
    float _time = 0.5f;
    bool _useRandomTime = false;
    float _minTime = 0.5f;
    float _maxTime = 1.0f;
    engine::Ease _ease = engine::Ease::Linear;
    bool _isRelative = false;
    bool _resetOnComplete = false;
    float _delay = 0.0f;
    int _loops = 1;
    engine::LoopType _loopType = engine::LoopType::Restart;
    bool _isTimeScaleIndependent = false;
    bool _useEvents = false;
    TLEvent _onStartEvent;
    TLEvent _onCompleteEvent;
    engine::Handle<engine::Selectable> _selectable;  // the kept widget, found on first need
};

/// Scene data writes the trigger type by name; numbers are read as their values.
template <>
struct engine::FieldCodec<TLComponentTriggerType> {
    static void Read(const Json& j, TLComponentTriggerType& v, const RefResolver&);
    static Json Write(const TLComponentTriggerType& v, RefWriter&);
};
