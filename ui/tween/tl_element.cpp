/*
 * Holds one tween preset as data and converts it between JSON, scene fields and the values a play
 * needs. The action type decides which of three value kinds counts (vector, number or colour), and
 * the constructor, From and To all choose their fields by it. FromJson is strict: the small
 * readers check each setting and throw TLResourceError with the path to the bad one, while absent
 * settings keep their defaults. Name tables serve both parsing and writing, so the two directions
 * agree.
 */
#include "ui/tween/tl_element.h"

#include <array>
#include <cmath>
#include <utility>

#include "engine/base/random.h"
#include "engine/core/field_numbers.h"
#include "engine/core/reflection.h"

namespace {

// A new action type needs a row here, or its name is refused and IsKnownTLActionType returns false
// for it. The array size must grow with it; a row too few would leave an entry with a null name.
constexpr std::array<std::pair<TLElementActionType, const char*>, 22> ActionNames = {{
    {TLElementActionType::Position, "Position"},
    {TLElementActionType::Rotation, "Rotation"},
    {TLElementActionType::Scale, "Scale"},
    {TLElementActionType::LocalPosition, "LocalPosition"},
    {TLElementActionType::LocalRotation, "LocalRotation"},
    {TLElementActionType::Fade, "Fade"},
    {TLElementActionType::PositionX, "PositionX"},
    {TLElementActionType::PositionY, "PositionY"},
    {TLElementActionType::PositionZ, "PositionZ"},
    {TLElementActionType::RotationX, "RotationX"},
    {TLElementActionType::RotationY, "RotationY"},
    {TLElementActionType::RotationZ, "RotationZ"},
    {TLElementActionType::ScaleX, "ScaleX"},
    {TLElementActionType::ScaleY, "ScaleY"},
    {TLElementActionType::ScaleZ, "ScaleZ"},
    {TLElementActionType::LocalPositionX, "LocalPositionX"},
    {TLElementActionType::LocalPositionY, "LocalPositionY"},
    {TLElementActionType::LocalPositionZ, "LocalPositionZ"},
    {TLElementActionType::LocalRotationX, "LocalRotationX"},
    {TLElementActionType::LocalRotationY, "LocalRotationY"},
    {TLElementActionType::LocalRotationZ, "LocalRotationZ"},
    {TLElementActionType::Color, "Color"},
}};

constexpr std::array<std::pair<TLElementTweenType, const char*>, 3> TweenNames = {{
    {TLElementTweenType::From, "From"},
    {TLElementTweenType::To, "To"},
    {TLElementTweenType::FromTo, "FromTo"},
}};

// Integer division drops the last two digits, so 0 to 99 are vectors, 100 to 199 numbers and 200
// to 299 colours. TLComponent::InlineValue applies the same rule and must change together with
// this one.
int ValueKind(TLElementActionType type) { return static_cast<int>(type) / 100; }

// Being noreturn, it lets callers use a parsed optional straight after the check that calls it.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw TLResourceError(where + ": " + what); }

// The range is tested on the double, before narrowing, so the float can't overflow. Precision can
// still drop: 16777217 is stored as 16777216.
float ReadNumber(const engine::Json& j, const std::string& where) {
    if (!j.is_number()) Fail(where, "expected a number");
    double v = j.get<double>();
    if (!std::isfinite(v) || std::abs(v) > 1e9) Fail(where, "number out of range");
    return static_cast<float>(v);
}

// The index is added to the path, so a bad y in "fromVector" is reported at "fromVector[1]".
glm::vec3 ReadVector(const engine::Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 3) Fail(where, "expected [x, y, z]");
    return {ReadNumber(j[0], where + "[0]"), ReadNumber(j[1], where + "[1]"), ReadNumber(j[2], where + "[2]")};
}

// Returns 0 to 15, or -1 for any other character; 'b' gives 1 + 10 = 11.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts hex text or an array of numbers. Without an alpha part the colour is opaque in both
// forms. Array components are kept as written and not limited to 0..1.
engine::Color ReadColor(const engine::Json& j, const std::string& where) {
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') Fail(where, "expected \"#RRGGBB\" or \"#RRGGBBAA\"");
        std::array<uint8_t, 4> bytes = {0, 0, 0, 255};
        // Each round reads the two digits after position i. For "#FF8000", i = 0 gives 15 * 16 +
        // 15 = 255, i = 2 gives 8 * 16 + 0 = 128 and i = 4 gives 0; the loop then ends and alpha
        // stays 255. With nine characters a fourth round, i = 6, fills alpha.
        for (size_t i = 0; i + 1 < text.size(); i += 2) {
            int high = HexDigit(text[i + 1]), low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
            if (high < 0 || low < 0) Fail(where, "bad hex digit in '" + text + "'");
            bytes[i / 2] = static_cast<uint8_t>(high * 16 + low);
        }
        return engine::Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) Fail(where, "expected [r, g, b] or [r, g, b, a]");
    engine::Color c{ReadNumber(j[0], where + "[0]"), ReadNumber(j[1], where + "[1]"), ReadNumber(j[2], where + "[2]"),
                    j.size() == 4 ? ReadNumber(j[3], where + "[3]") : 1.0f};
    return c;
}

// Only JSON booleans pass; 0, 1 and "true" are refused.
bool ReadBool(const engine::Json& j, const std::string& where) {
    if (!j.is_boolean()) Fail(where, "expected true or false");
    return j.get<bool>();
}

std::string ReadText(const engine::Json& j, const std::string& where) {
    if (!j.is_string()) Fail(where, "expected a text");
    std::string text = j.get<std::string>();
    // The limit counts bytes, so text with multi-byte characters reaches it with fewer than 256
    // characters.
    if (text.size() > 256) Fail(where, "text longer than 256 bytes");
    return text;
}

// Colours are written as four numbers, so one read from hex text comes back as an array, which
// ReadColor accepts as well.
engine::Json ColorJson(const engine::Color& c) { return engine::Json::array({c.r, c.g, c.b, c.a}); }
engine::Json VectorJson(const glm::vec3& v) { return engine::Json::array({v.x, v.y, v.z}); }

}  // namespace

// A type without a row gives its number as text, which ParseTLActionType does not accept back.
std::string TLActionTypeName(TLElementActionType type) {
    for (auto& [value, name] : ActionNames)
        if (value == type) return name;
    return std::to_string(static_cast<int>(type));
}

// The match is exact, including upper and lower case; no match gives an empty optional, and each
// caller raises its own error.
std::optional<TLElementActionType> ParseTLActionType(const std::string& name) {
    for (auto& [value, text] : ActionNames)
        if (name == text) return value;
    return std::nullopt;
}

bool IsKnownTLActionType(TLElementActionType type) {
    for (auto& entry : ActionNames)
        if (entry.first == type) return true;
    return false;
}

std::string TLTweenTypeName(TLElementTweenType type) {
    for (auto& [value, name] : TweenNames)
        if (value == type) return name;
    return std::to_string(static_cast<int>(type));
}

std::optional<TLElementTweenType> ParseTLTweenType(const std::string& name) {
    for (auto& [value, text] : TweenNames)
        if (name == text) return value;
    return std::nullopt;
}

// Fills only the pair of fields that belongs to the action's kind. The time is fixed by the
// caller, who makes any random draw beforehand.
TLElement::TLElement(TLElementActionType actionType, TLElementTweenType tweenType, const TLValue& from,
                     const TLValue& to, float time, engine::Ease ease, bool isRelative, bool resetOnComplete) {
    _isGeneric = false;
    _actionType = actionType;
    _tweenType = tweenType;
    // The fallback's type selects the alternative to look for. An absent value or one of another
    // kind silently becomes the fallback, so a Fade given a vector gets 0. This lets a caller
    // leave out the end that its direction doesn't use.
    auto pick = [](const TLValue& value, auto fallback) {
        using V = decltype(fallback);
        if (value && std::holds_alternative<V>(*value)) return std::get<V>(*value);
        return fallback;
    };
    switch (ValueKind(actionType)) {
        case 0:
            _fromVector = pick(from, glm::vec3(0.0f));
            _toVector = pick(to, glm::vec3(0.0f));
            break;
        case 1:
            _fromFloat = pick(from, 0.0f);
            _toFloat = pick(to, 0.0f);
            break;
        case 2:
            _fromColor = pick(from, engine::Color::White());
            _toColor = pick(to, engine::Color::White());
            break;
        default: break;
    }
    _ease = ease;
    _time = time;
    _isRelative = isRelative;
    _resetOnComplete = resetOnComplete;
}

// The value is returned whatever the direction, so a result here doesn't mean that the tween uses
// it. It is empty only when the action's kind is not 0, 1 or 2.
TLValue TLElement::From() const {
    switch (ValueKind(_actionType)) {
        case 0: return _fromVector;
        case 1: return _fromFloat;
        case 2: return _fromColor;
        default: return std::nullopt;
    }
}

TLValue TLElement::To() const {
    switch (ValueKind(_actionType)) {
        case 0: return _toVector;
        case 1: return _toFloat;
        case 2: return _toColor;
        default: return std::nullopt;
    }
}

// With random time on, every call draws a new duration; a caller that needs the same length twice
// must keep the first result.
float TLElement::GetTime() const { return _useRandomTime ? engine::Random::Range(_minTime, _maxTime) : _time; }

// Values of all three kinds are read whatever the action type, so the result doesn't depend on the
// order of the keys. The first error throws, and no partly filled element is returned.
TLElement TLElement::FromJson(const engine::Json& data, const std::string& where) {
    if (!data.is_object()) Fail(where, "expected an object");
    TLElement e;
    for (auto& [key, value] : data.items()) {
        const std::string at = where + "." + key;
        if (key == "foldout") e._foldout = ReadBool(value, at);
        else if (key == "name") e._name = ReadText(value, at);
        else if (key == "isGeneric") e._isGeneric = ReadBool(value, at);
        else if (key == "actionType") {
            auto type = ParseTLActionType(ReadText(value, at));
            // ReadText has already proved the value to be text, so reading it again for the
            // message can't fail.
            if (!type) Fail(at, "unknown action type '" + value.get<std::string>() + "'");
            e._actionType = *type;
        } else if (key == "tweenType") {
            auto type = ParseTLTweenType(ReadText(value, at));
            if (!type) Fail(at, "unknown direction '" + value.get<std::string>() + "'");
            e._tweenType = *type;
        } else if (key == "fromFloat") e._fromFloat = ReadNumber(value, at);
        else if (key == "fromVector") e._fromVector = ReadVector(value, at);
        else if (key == "fromColor") e._fromColor = ReadColor(value, at);
        else if (key == "toFloat") e._toFloat = ReadNumber(value, at);
        else if (key == "toVector") e._toVector = ReadVector(value, at);
        else if (key == "toColor") e._toColor = ReadColor(value, at);
        else if (key == "time") e._time = ReadNumber(value, at);
        else if (key == "useRandomTime") e._useRandomTime = ReadBool(value, at);
        else if (key == "minTime") e._minTime = ReadNumber(value, at);
        else if (key == "maxTime") e._maxTime = ReadNumber(value, at);
        else if (key == "ease") {
            auto ease = engine::ParseEase(ReadText(value, at));
            if (!ease) Fail(at, "unknown ease '" + value.get<std::string>() + "'");
            e._ease = *ease;
        } else if (key == "isRelative") e._isRelative = ReadBool(value, at);
        else if (key == "resetOnComplete") e._resetOnComplete = ReadBool(value, at);
        else Fail(at, "unknown setting");
    }
    // Checked once after the loop, so the error names the element and not the single setting. Zero
    // is allowed.
    if (e._time < 0.0f || e._minTime < 0.0f || e._maxTime < 0.0f) Fail(where, "durations must not be negative");
    return e;
}

// Writes every field, including those the action type doesn't use, so switching the type later
// loses nothing. The keys must match those in FromJson, which refuses unknown ones; a new field
// has to be added to both.
engine::Json TLElement::ToJson() const {
    return {
        {"foldout", _foldout},
        {"name", _name},
        {"isGeneric", _isGeneric},
        {"actionType", TLActionTypeName(_actionType)},
        {"tweenType", TLTweenTypeName(_tweenType)},
        {"fromFloat", _fromFloat},
        {"fromVector", VectorJson(_fromVector)},
        {"fromColor", ColorJson(_fromColor)},
        {"toFloat", _toFloat},
        {"toVector", VectorJson(_toVector)},
        {"toColor", ColorJson(_toColor)},
        {"time", _time},
        {"useRandomTime", _useRandomTime},
        {"minTime", _minTime},
        {"maxTime", _maxTime},
        {"ease", std::string(engine::EaseName(_ease))},
        {"isRelative", _isRelative},
        {"resetOnComplete", _resetOnComplete},
    };
}

// Unlike FromJson, this accepts whole numbers as well as names, and a number without a name is
// kept. Errors are plain runtime errors without a path, and an unknown name leaves v unchanged.
void engine::FieldCodec<TLElementActionType>::Read(const Json& j, TLElementActionType& v, const RefResolver&) {
    if (j.is_number_integer()) {
        v = static_cast<TLElementActionType>(engine::ReadIntegerField<int>(j));
        return;
    }
    if (!j.is_string()) throw std::runtime_error("expected an action type name");
    auto type = ParseTLActionType(j.get<std::string>());
    if (!type) throw std::runtime_error("unknown action type '" + j.get<std::string>() + "'");
    v = *type;
}

engine::Json engine::FieldCodec<TLElementActionType>::Write(const TLElementActionType& v, RefWriter&) {
    // An unlisted type is written as a real number, because Read would refuse the same digits as
    // text.
    return IsKnownTLActionType(v) ? Json(TLActionTypeName(v)) : Json(static_cast<int>(v));
}

// Works as the action type's Read does: a whole number is taken as the value itself, a text must
// match a direction name exactly.
void engine::FieldCodec<TLElementTweenType>::Read(const Json& j, TLElementTweenType& v, const RefResolver&) {
    if (j.is_number_integer()) {
        v = static_cast<TLElementTweenType>(engine::ReadIntegerField<int>(j));
        return;
    }
    if (!j.is_string()) throw std::runtime_error("expected a direction name");
    auto type = ParseTLTweenType(j.get<std::string>());
    if (!type) throw std::runtime_error("unknown direction '" + j.get<std::string>() + "'");
    v = *type;
}

engine::Json engine::FieldCodec<TLElementTweenType>::Write(const TLElementTweenType& v, RefWriter&) {
    return Json(TLTweenTypeName(v));
}
