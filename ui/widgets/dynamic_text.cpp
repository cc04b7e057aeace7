/*
 * Animates a label's number with two independent tweens, one for the count and one for the scale.
 * The count writes each step into _currentValue and rebuilds the text from it, while _value
 * already holds the target.
 */
#include "ui/widgets/dynamic_text.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

void DynamicText::SetValue(int value) {
    _value = value;
    // Completing first moves the shown number to the old target: with a count to 10 standing at 6,
    // SetValue(20) jumps to 10 and counts on from there.
    if (_texTweener.IsAlive()) _texTweener.Complete();
    _texTweener = engine::Tweens::To<int>([this] { return _currentValue; },
                                          [this](int shown) {
                                              _currentValue = shown;
                                              WriteLabel();
                                          },
                                          value, ChangeTime)
                      .SetTarget(this)
                      .SetEase(EaseType)
                      .SetUpdate(engine::TweenUpdate::RealTime);
    if (!IsScaleChange) return;
    // Otherwise the new swell would start from, and return to, a half-swollen scale.
    if (_transformTweener.IsAlive()) _transformTweener.Complete();
    _transformTweener = engine::Tweens::Scale(&Owner(), _originScale * ScaleChangeValue, ScaleChangeTime)
                            .SetLoops(2, engine::LoopType::Yoyo);
}

void DynamicText::SetPrefix(const std::string& prefix) {
    _prefix = prefix;
    WriteLabel();
}

void DynamicText::SetPostfix(const std::string& postfix) {
    _postfix = postfix;
    WriteLabel();
}

void DynamicText::Clear(int value) {
    _currentValue = value;
    _value = value;
    WriteLabel();
}

void DynamicText::OnCreate() {
    _originScale = GetTransform().LocalScale();
    _currentValue = _value;
    WriteLabel();
}

void DynamicText::OnDestroy() {
    // The count's callbacks capture this, so they must not outlive the component.
    _texTweener.Kill();
    _transformTweener.Kill();
}

void DynamicText::WriteLabel() {
    if (!_text) _text = Owner().GetComponent<engine::TextLabel>();
    if (_text) _text->Text = _prefix + std::to_string(_currentValue) + _postfix;
}
