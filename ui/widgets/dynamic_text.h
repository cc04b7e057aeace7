#pragma once
// A whole number on a label that counts to each new value and swells once as it does.

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/text_label.h"

/// Shows Prefix, the number and Postfix. A new Value first completes the running count
/// (so an earlier target is never skipped), then counts from the shown number to the
/// new one over ChangeTime seconds of real time, so it runs on at any time scale; the
/// label's swell runs on game time.
class DynamicText : public engine::Component {
public:
    /// Seconds a count takes.
    float ChangeTime = 1.0f;
    /// Ease of a count.
    engine::Ease EaseType = engine::Ease::OutExpo;
    /// A change of value swells the label.
    bool IsScaleChange = true;
    /// Seconds of one half of the swell (growing, or shrinking back).
    float ScaleChangeTime = 0.5f;
    /// Scale at the top of the swell, relative to the scale taken on creation.
    float ScaleChangeValue = 1.25f;

    /// The target value.
    int Value() const { return _value; }
    /// Counts the shown number to `value` (also when it is already shown) and swells.
    void SetValue(int value);
    /// The text before the number.
    const std::string& Prefix() const { return _prefix; }
    /// Sets it and rewrites the label at once.
    void SetPrefix(const std::string& prefix);
    /// The text after the number.
    const std::string& Postfix() const { return _postfix; }
    /// Sets it and rewrites the label at once.
    void SetPostfix(const std::string& postfix);
    /// Shows `value` at once as shown and target value, without a count or a swell; a
    /// count in progress is left running.
    void Clear(int value);
    /// The number shown now.
    int CurrentValue() const { return _currentValue; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    friend void RegisterUiToolkitTypes();
    void WriteLabel();

    int _value = 0;
    engine::Handle<engine::TextLabel> _text;
    glm::vec3 _originScale{1.0f};
    engine::Tween _texTweener;
    engine::Tween _transformTweener;
    std::string _prefix;
    std::string _postfix;
    int _currentValue = 0;
};
