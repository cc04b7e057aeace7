#pragma once
// What one play of a preset remembers: the end value handed to the tween, whether it
// is relative, and how to put the property back as it was.

#include <functional>

#include "ui/tween/tl_element.h"

/// The descriptor of one play, whatever its value kind.
class ITLTweenDesc {
public:
    virtual ~ITLTweenDesc() = default;
    /// The relative flag handed to the tween.
    virtual bool IsRelative() const = 0;
    /// Writes back the value the property had before the play changed anything.
    virtual void Reset() = 0;
};

/// The descriptor for a value of type T (float, glm::vec3 or engine::Color). Making it
/// may already change the property: the From and FromTo directions jump to the from
/// value at once (adding it instead, when relative).
template <class T>
class TLTweenDesc : public ITLTweenDesc {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    /// `from` and `to` may be null where the direction does not read them.
    TLTweenDesc(TLElementTweenType direction, const Getter& getter, Setter setter, const Setter& relativeSetter,
                const T* from, const T* to, bool isRelative)
        : _setter(std::move(setter)), _initValue(getter()) {
        const Setter& jump = isRelative ? relativeSetter : _setter;
        switch (direction) {
            case TLElementTweenType::From:
                jump(*from);
                Value = _initValue;
                _isRelative = false;
                break;
            case TLElementTweenType::To:
                Value = *to;
                _isRelative = isRelative;
                break;
            case TLElementTweenType::FromTo:
                jump(*from);
                Value = *to;
                _isRelative = isRelative;
                break;
            default:
                Value = T{};
                _isRelative = false;
                break;
        }
    }

    /// The end value handed to the tween.
    T Value{};

    bool IsRelative() const override { return _isRelative; }
    void Reset() override { _setter(_initValue); }

private:
    bool _isRelative = false;
    Setter _setter;
    T _initValue;
};
