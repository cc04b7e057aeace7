/*
 * Makes the demo and preset components known to the engine's type registry, pairing text names
 * with classes, members and methods. Scene data then works through those texts: the coin template
 * in tween_demo.cpp names TLComponent and sets _triggerType and _loops, and TLEvent::Invoke hands
 * a method's text to the registered type. RegisterTLTypes therefore has to run before such data is
 * read.
 */
#include "ui/tween/tl_types.h"

#include "engine/core/reflection.h"
#include "ui/tween/tl_component.h"
#include "ui/tween/tween_demo.h"

void RegisterTLTypes() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so a call made while they run returns at once too.
    done = true;
    engine::Types::Register<TweenDemo>("TweenDemo");
    // The texts are the keys scene data uses; the pointers say which member each one reaches.
    // Renaming a C++ member needs only its pointer changed here, while changing a text cuts off
    // the data and wired calls that use it.
    engine::Types::Register<TLComponent>("TLComponent")
        .Field("_tweenTarget", &TLComponent::_tweenTarget)
        .Field("_triggerType", &TLComponent::_triggerType)
        .Field("_customTrigger", &TLComponent::_customTrigger)
        .Field("_destroyOnComplete", &TLComponent::_destroyOnComplete)
        .Field("_fromLibrary", &TLComponent::_fromLibrary)
        .Field("_name", &TLComponent::_name)
        .Field("_actionType", &TLComponent::_actionType)
        .Field("_tweenType", &TLComponent::_tweenType)
        .Field("_fromFloat", &TLComponent::_fromFloat)
        .Field("_fromVector", &TLComponent::_fromVector)
        .Field("_fromColor", &TLComponent::_fromColor)
        .Field("_toFloat", &TLComponent::_toFloat)
        .Field("_toVector", &TLComponent::_toVector)
        .Field("_toColor", &TLComponent::_toColor)
        .Field("_time", &TLComponent::_time)
        .Field("_useRandomTime", &TLComponent::_useRandomTime)
        .Field("_minTime", &TLComponent::_minTime)
        .Field("_maxTime", &TLComponent::_maxTime)
        .Field("_ease", &TLComponent::_ease)
        .Field("_isRelative", &TLComponent::_isRelative)
        .Field("_resetOnComplete", &TLComponent::_resetOnComplete)
        .Field("_delay", &TLComponent::_delay)
        .Field("_loops", &TLComponent::_loops)
        .Field("_loopType", &TLComponent::_loopType)
        .Field("_isTimeScaleIndependent", &TLComponent::_isTimeScaleIndependent)
        .Field("_useEvents", &TLComponent::_useEvents)
        .Field("_onStartEvent", &TLComponent::_onStartEvent)
        .Field("_onCompleteEvent", &TLComponent::_onCompleteEvent)
        .Method("Play", &TLComponent::Play)
        .Method("Trigger", &TLComponent::Trigger)
        .Method("OnPointerDown", &TLComponent::OnPointerDown)
        .Method("OnPointerUp", &TLComponent::OnPointerUp)
        .Method("OnPointerClick", &TLComponent::OnPointerClick)
        .Method("OnColliderDown", &TLComponent::OnColliderDown)
        .Method("OnColliderUp", &TLComponent::OnColliderUp)
        .Method("OnColliderClick", &TLComponent::OnColliderClick);
}
