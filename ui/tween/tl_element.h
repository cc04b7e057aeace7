#pragma once
// A named tween preset: which property of an object it animates, in which direction,
// between which values, for how long and along which ease.

#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/type_info.h"
#include "engine/tween/ease.h"

/// The property a preset animates. The value divided by 100 is its value kind
/// (TLElementValueType): 0 a vector, 1 a float, 2 a colour.
enum class TLElementActionType : int {
    Position = 0,       ///< world position
    Rotation = 1,       ///< world Euler angles, degrees
    Scale = 2,          ///< scale relative to the parent
    LocalPosition = 3,  ///< position relative to the parent
    LocalRotation = 4,  ///< Euler angles relative to the parent, degrees
    Fade = 100,         ///< opacity
    PositionX = 101,
    PositionY = 102,
    PositionZ = 103,
    RotationX = 104,
    RotationY = 105,
    RotationZ = 106,
    ScaleX = 107,
    ScaleY = 108,
    ScaleZ = 109,
    LocalPositionX = 110,
    LocalPositionY = 111,
    LocalPositionZ = 112,
    LocalRotationX = 113,
    LocalRotationY = 114,
    LocalRotationZ = 115,
    Color = 200,  ///< colour, alpha included
};

/// The kind of value a preset carries.
enum class TLElementValueType : int { Vector = 0, Float = 1, Color = 2 };

/// The direction of a preset.
enum class TLElementTweenType : int {
    From = 0,    ///< jump to the from value, animate back to the value before
    To = 1,      ///< animate from the present value to the to value
    FromTo = 2,  ///< jump to the from value, animate to the to value
};

/// A preset value tagged with its kind; the variant's index is the TLElementValueType.
/// Empty means no value.
using TLValue = std::optional<std::variant<glm::vec3, float, engine::Color>>;

/// A preset asset or preset entry that cannot be read; the text names the file and entry.
class TLResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The action type's name ("LocalPositionX"), and the action type of a name.
std::string TLActionTypeName(TLElementActionType type);
std::optional<TLElementActionType> ParseTLActionType(const std::string& name);
/// True for the members of TLElementActionType; other numbers play nothing.
bool IsKnownTLActionType(TLElementActionType type);
/// The direction's name ("FromTo"), and the direction of a name.
std::string TLTweenTypeName(TLElementTweenType type);
std::optional<TLElementTweenType> ParseTLTweenType(const std::string& name);

/// One preset. Presets come from the preset asset (TLResource) or are made in code
/// with the value constructor; their settings are read-only once made.
class TLElement {
public:
    /// A new preset as the preset editor makes it: generic until the author says
    /// otherwise, named "New element", a 0.5 s linear move to the origin.
    TLElement() = default;
    /// A non-generic preset. Only the from and to values of `actionType`'s kind are
    /// kept; a missing or other-kind value gives that kind's zero (white for colours).
    TLElement(TLElementActionType actionType, TLElementTweenType tweenType, const TLValue& from, const TLValue& to,
              float time, engine::Ease ease, bool isRelative, bool resetOnComplete);

    const std::string& Name() const { return _name; }
    /// Playback refuses generic presets.
    bool IsGeneric() const { return _isGeneric; }
    TLElementActionType ActionType() const { return _actionType; }
    TLElementTweenType TweenType() const { return _tweenType; }
    engine::Ease Ease() const { return _ease; }
    bool IsRelative() const { return _isRelative; }
    bool ResetOnComplete() const { return _resetOnComplete; }
    /// The from value of the action type's kind; empty for a kind outside the three.
    TLValue From() const;
    /// The to value of the action type's kind; empty for a kind outside the three.
    TLValue To() const;
    /// The duration: the set time, or a new uniform pick in [min, max] from the shared
    /// random generator on each call when random time is set.
    float GetTime() const;

    /// Reads a preset from the asset's form (see TLResource); `where` names it in errors.
    /// Throws TLResourceError.
    static TLElement FromJson(const engine::Json& data, const std::string& where);
    /// The preset in the asset's form.
    engine::Json ToJson() const;

private:
    bool _foldout = true;  // the preset editor's display state; no effect on playback
    std::string _name = "New element";
    bool _isGeneric = true;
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
};

/// Scene data writes these enumerations by name; numbers are read as their values.
template <>
struct engine::FieldCodec<TLElementActionType> {
    static void Read(const Json& j, TLElementActionType& v, const RefResolver&);
    static Json Write(const TLElementActionType& v, RefWriter&);
};
template <>
struct engine::FieldCodec<TLElementTweenType> {
    static void Read(const Json& j, TLElementTweenType& v, const RefResolver&);
    static Json Write(const TLElementTweenType& v, RefWriter&);
};
