/*
 * Engine moments, pointer and collider events and named triggers all end in PlayAndReturnTween,
 * which has TL start either a library preset or an element built from the inline fields. Event
 * callbacks, destruction of the owner, delay, loops and clock are put on the tween only after TL
 * has returned one. The callbacks hold handles, so they do nothing once the object they refer to
 * is gone. The codec at the end converts the trigger type for scene data.
 */
#include "ui/tween/tl_component.h"

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "engine/base/random.h"
#include "engine/core/field_numbers.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "ui/tween/tl.h"

namespace {

// Both codec directions search this table: a type without a row would be written as a number and
// its name refused on reading. Keep the array size equal to the number of rows, because a missing
// row would be filled with a null name.
constexpr std::array<std::pair<TLComponentTriggerType, const char*>, 8> TriggerNames = {{
    {TLComponentTriggerType::None, "None"},
    {TLComponentTriggerType::OnCreation, "OnCreation"},
    {TLComponentTriggerType::BeforeFirstFrame, "BeforeFirstFrame"},
    {TLComponentTriggerType::WhenEnabled, "WhenEnabled"},
    {TLComponentTriggerType::OnDown, "OnDown"},
    {TLComponentTriggerType::OnUp, "OnUp"},
    {TLComponentTriggerType::OnClick, "OnClick"},
    {TLComponentTriggerType::Custom, "Custom"},
}};

}  // namespace

void TLComponent::Play() { PlayAndReturnTween(); }

// The hundreds of the action type choose which argument is used: 105 / 100 gives 1, so the number
// is returned. Kinds above 2 give no value.
TLValue TLComponent::InlineValue(const glm::vec3& vector, float number, const engine::Color& color) const {
    switch (static_cast<int>(_actionType) / 100) {
        case 0: return vector;
        case 1: return number;
        case 2: return color;
        default: return std::nullopt;
    }
}

engine::Tween TLComponent::PlayAndReturnTween() {
    engine::GameObject* target = _tweenTarget ? _tweenTarget.Get() : &Owner();
    engine::Tween tween;
    if (_fromLibrary) {
        tween = TL::Play(_name, target);
    } else {
        // Drawn here because the element is built with one fixed time; each play draws again.
        float time = _useRandomTime ? engine::Random::Range(_minTime, _maxTime) : _time;
        TLElement element(_actionType, _tweenType, InlineValue(_fromVector, _fromFloat, _fromColor),
                          InlineValue(_toVector, _toFloat, _toColor), time, _ease, _isRelative, _resetOnComplete);
        tween = TL::Play(element, target);
    }
    if (!tween) return {};

    engine::Handle<TLComponent> self(this);
    std::vector<std::function<void()>> completion;
    if (_useEvents) {
        if (!_onStartEvent.Empty())
            tween.OnStart([self] {
                if (self) self->_onStartEvent.Invoke();
            });
        if (!_onCompleteEvent.Empty())
            completion.push_back([self] {
                if (self) self->_onCompleteEvent.Invoke();
            });
    }
    if (_destroyOnComplete) {
        // The component's own object is destroyed, even when the tween ran on a different target.
        engine::Handle<engine::GameObject> owner(&Owner());
        completion.push_back([owner] {
            if (owner) engine::World::Destroy(owner.Get());
        });
    }
    // One action runs the list in order, so the completion event is raised before the owner is
    // destroyed.
    if (!completion.empty())
        TL::OnComplete(tween, [completion = std::move(completion)] {
            for (auto& action : completion) action();
        });
    // These settings apply to library presets too, replacing the game time, zero delay and single
    // loop that TL starts with.
    tween.SetDelay(_delay)
        .SetLoops(_loops, _loopType)
        .SetUpdate(_isTimeScaleIndependent ? engine::TweenUpdate::RealTime : engine::TweenUpdate::GameTime);
    return tween;
}

void TLComponent::Trigger(const std::string& trigger) { TriggerAndReturnTween(trigger); }

engine::Tween TLComponent::TriggerAndReturnTween(const std::string& trigger) {
    if (trigger != _customTrigger) return {};
    return PlayAndReturnTween();
}

bool TLComponent::CheckInteractable() {
    // An empty handle is looked up again on each call, so a widget added later is still found.
    if (!_selectable) _selectable = Owner().GetComponent<engine::Selectable>();
    return !_selectable || _selectable->IsInteractable();
}

void TLComponent::PlayOn(TLComponentTriggerType moment) {
    if (_triggerType == moment) Play();
}

void TLComponent::OnCreate() { PlayOn(TLComponentTriggerType::OnCreation); }
void TLComponent::OnEnable() { PlayOn(TLComponentTriggerType::WhenEnabled); }
void TLComponent::OnStart() { PlayOn(TLComponentTriggerType::BeforeFirstFrame); }

void TLComponent::OnPointerDown() {
    // The type is compared first, so other trigger types never cause a widget lookup.
    if (_triggerType == TLComponentTriggerType::OnDown && CheckInteractable()) Play();
}
void TLComponent::OnPointerUp() {
    if (_triggerType == TLComponentTriggerType::OnUp && CheckInteractable()) Play();
}
void TLComponent::OnPointerClick() {
    if (_triggerType == TLComponentTriggerType::OnClick && CheckInteractable()) Play();
}

void TLComponent::OnPointerDown(engine::PointerEventData&) { OnPointerDown(); }
void TLComponent::OnPointerUp(engine::PointerEventData&) { OnPointerUp(); }
void TLComponent::OnPointerClick(engine::PointerEventData&) { OnPointerClick(); }

void TLComponent::OnColliderDown() { PlayOn(TLComponentTriggerType::OnDown); }
void TLComponent::OnColliderUp() { PlayOn(TLComponentTriggerType::OnUp); }
void TLComponent::OnColliderClick() { PlayOn(TLComponentTriggerType::OnClick); }

void TLComponent::Validate() {
    if (!_tweenTarget) _tweenTarget = &Owner();
}

void engine::FieldCodec<TLComponentTriggerType>::Read(const Json& j, TLComponentTriggerType& v, const RefResolver&) {
    if (j.is_number_integer()) {
        // A number without a name is kept as it is, and Write gives the same number back.
        v = static_cast<TLComponentTriggerType>(engine::ReadIntegerField<int>(j));
        return;
    }
    if (!j.is_string()) throw std::runtime_error("expected a trigger type name");
    for (auto& [value, name] : TriggerNames)
        if (j.get<std::string>() == name) {
            v = value;
            return;
        }
    throw std::runtime_error("unknown trigger type '" + j.get<std::string>() + "'");
}

engine::Json engine::FieldCodec<TLComponentTriggerType>::Write(const TLComponentTriggerType& v, RefWriter&) {
    for (auto& [value, name] : TriggerNames)
        if (value == v) return Json(name);
    return Json(static_cast<int>(v));
}
