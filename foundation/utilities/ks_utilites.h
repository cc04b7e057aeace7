#pragma once
// Small static helpers shared by every part of the game: placement and colour
// setters, child lists, delayed calls, visibility, rounding, texts and log passthroughs.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "foundation/text/invariant_number.h"

namespace engine {
class SpriteRenderer;
}

/// How a rounding treats values exactly halfway between two integers.
enum class MidpointRounding : std::int32_t {
    ToEven = 0,        ///< to the even neighbour (2.5 gives 2)
    AwayFromZero = 1,  ///< away from zero (2.5 gives 3, -2.5 gives -3)
};

/// A graphic whose colour can be read and replaced (the interface's image and text widgets).
template <class T>
concept ColorGraphic = requires(T& graphic, const engine::Color& color) {
    { graphic.GetColor() } -> std::convertible_to<engine::Color>;
    graphic.SetColor(color);
};

/// Static helpers; no state, never instantiated.
class KSUtilites {
public:
    KSUtilites() = delete;

    // Placement. A one-component setter reads the vector, replaces that component and
    // writes the whole vector back.

    /// World position := (x, y, z).
    static void SetPosition(engine::Transform& transform, float x, float y, float z);
    /// World position := (x, y, current world z).
    static void SetPosition(engine::Transform& transform, float x, float y);
    /// One component of the world position.
    static void SetPositionX(engine::Transform& transform, float value);
    /// One component of the world position.
    static void SetPositionY(engine::Transform& transform, float value);
    /// One component of the world position.
    static void SetPositionZ(engine::Transform& transform, float value);
    /// Local position := (x, y, z).
    static void SetLocalPosition(engine::Transform& transform, float x, float y, float z);
    /// One component of the local position.
    static void SetLocalPositionX(engine::Transform& transform, float value);
    /// One component of the local position.
    static void SetLocalPositionY(engine::Transform& transform, float value);
    /// One component of the local position.
    static void SetLocalPositionZ(engine::Transform& transform, float value);
    /// World rotation from Euler degrees.
    static void SetRotation(engine::Transform& transform, float x, float y, float z);
    /// One world Euler angle; the other two as the engine reports them now.
    static void SetRotationX(engine::Transform& transform, float value);
    /// One world Euler angle; the other two as the engine reports them now.
    static void SetRotationY(engine::Transform& transform, float value);
    /// One world Euler angle; the other two as the engine reports them now.
    static void SetRotationZ(engine::Transform& transform, float value);
    /// Local rotation from Euler degrees.
    static void SetLocalRotation(engine::Transform& transform, float x, float y, float z);
    /// One local Euler angle.
    static void SetLocalRotationX(engine::Transform& transform, float value);
    /// One local Euler angle.
    static void SetLocalRotationY(engine::Transform& transform, float value);
    /// One local Euler angle.
    static void SetLocalRotationZ(engine::Transform& transform, float value);
    /// Local scale := (x, y, z).
    static void SetLocalScale(engine::Transform& transform, float x, float y, float z);
    /// Local scale := (scale, scale, scale).
    static void SetLocalScale(engine::Transform& transform, float scale);
    /// One component of the local scale.
    static void SetLocalScaleX(engine::Transform& transform, float value);
    /// One component of the local scale.
    static void SetLocalScaleY(engine::Transform& transform, float value);
    /// One component of the local scale.
    static void SetLocalScaleZ(engine::Transform& transform, float value);
    /// The local scale set while the object is detached from its parent: the object
    /// leaves its parent keeping its local values, takes the scale and comes back as
    /// the parent's last child, again keeping its local values. The result is the
    /// local scale, not a scale in world space.
    static void SetScale(engine::Transform& transform, float x, float y, float z);
    /// SetScale with one value for all three axes.
    static void SetScale(engine::Transform& transform, float scale);
    /// SetScale of one component.
    static void SetScaleX(engine::Transform& transform, float value);
    /// SetScale of one component.
    static void SetScaleY(engine::Transform& transform, float value);
    /// SetScale of one component.
    static void SetScaleZ(engine::Transform& transform, float value);

    // Colours (channels 0..1): a sprite's tint, or any ColorGraphic.

    /// Colour := (r, g, b, a).
    static void SetColor(engine::SpriteRenderer& sprite, float r, float g, float b, float a);
    /// One channel replaced, the other three kept.
    static void SetColorR(engine::SpriteRenderer& sprite, float value);
    /// One channel replaced, the other three kept.
    static void SetColorG(engine::SpriteRenderer& sprite, float value);
    /// One channel replaced, the other three kept.
    static void SetColorB(engine::SpriteRenderer& sprite, float value);
    /// One channel replaced, the other three kept.
    static void SetColorA(engine::SpriteRenderer& sprite, float value);
    /// Colour := (r, g, b, a).
    template <ColorGraphic T>
    static void SetColor(T& graphic, float r, float g, float b, float a) {
        graphic.SetColor(engine::Color{r, g, b, a});
    }
    /// One channel replaced, the other three kept.
    template <ColorGraphic T>
    static void SetColorR(T& graphic, float value) {
        engine::Color c = graphic.GetColor();
        c.r = value;
        graphic.SetColor(c);
    }
    /// One channel replaced, the other three kept.
    template <ColorGraphic T>
    static void SetColorG(T& graphic, float value) {
        engine::Color c = graphic.GetColor();
        c.g = value;
        graphic.SetColor(c);
    }
    /// One channel replaced, the other three kept.
    template <ColorGraphic T>
    static void SetColorB(T& graphic, float value) {
        engine::Color c = graphic.GetColor();
        c.b = value;
        graphic.SetColor(c);
    }
    /// One channel replaced, the other three kept.
    template <ColorGraphic T>
    static void SetColorA(T& graphic, float value) {
        engine::Color c = graphic.GetColor();
        c.a = value;
        graphic.SetColor(c);
    }

    // Children.

    /// The children in child order; when recursive, each child is followed at once by
    /// all of its descendants (depth-first, parent first). Inactive ones included.
    static std::vector<engine::GameObject*> GetChildren(const engine::GameObject& object, bool recursive = false);
    /// The T component of each child that has one, in the same order; a child without
    /// one adds nothing, but its descendants are still visited when recursive.
    template <class T>
    static std::vector<T*> GetChildren(const engine::GameObject& object, bool recursive = false) {
        std::vector<T*> out;
        for (engine::GameObject* child : GetChildren(object, recursive))
            if (T* component = child->GetComponent<T>()) out.push_back(component);
        return out;
    }

    // Delayed calls, run by a routine of the owner: they stop, and the action never
    // runs, when the owner is disabled or destroyed first.

    /// Runs the action after `delay` seconds of game time (frozen while the time scale
    /// is 0); never inside this call, at the earliest on the next frame. A null action
    /// or owner starts nothing.
    static void Delay(engine::Component* owner, float delay, std::function<void()> action);
    /// Delay with real time, which goes on while the time scale is 0.
    static void DelayRealtime(engine::Component* owner, float delay, std::function<void()> action);
    /// The routine behind both: one wait, then the action once. Not started.
    static engine::Routine DoDelay(std::function<void()> action, float delay, bool isRealtime);

    // Visibility.

    /// Activates or deactivates the object carrying the component (null: nothing).
    static void SetActive(engine::Component* component, bool isActive);
    /// The object's own active flag, or with inHierarchy whether it is active in the
    /// scene; false for null.
    static bool IsActive(const engine::Component* component, bool inHierarchy = false);

    // Rounding. Results that do not fit a 32-bit integer saturate at its ends and NaN
    // gives 0, so no input is undefined.

    /// The value rounded to the nearest integer with the given rule for halves.
    static std::int32_t RoundToInt(float value, MidpointRounding mode = MidpointRounding::AwayFromZero);
    /// value minus (value remainder round): the nearest multiple of `round` toward zero.
    /// A `round` of 0 gives the value unchanged.
    static std::int32_t RoundTo(std::int32_t value, std::int32_t round);
    /// RoundTo with the operands taken as signed 32-bit integers.
    static std::int32_t RoundTo(std::int32_t value, std::uint32_t round);
    /// RoundTo with the operands taken as signed 32-bit integers.
    static std::int32_t RoundTo(std::uint32_t value, std::int32_t round);
    /// RoundTo with the operands taken as signed 32-bit integers.
    static std::int32_t RoundTo(std::uint32_t value, std::uint32_t round);
    /// The value truncated toward zero (saturating, NaN 0), then RoundTo.
    static std::int32_t RoundTo(float value, std::int32_t round);

    // Texts.

    /// The text of a value: texts as they are, numbers in the invariant form, bools
    /// "True"/"False", null pointers empty.
    template <class T>
    static std::string ToText(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            if constexpr (std::is_pointer_v<T>) {
                if (value == nullptr) return {};
            }
            return std::string(std::string_view(value));
        } else if constexpr (std::is_floating_point_v<T>) {
            return InvariantNumber::Format(value);
        } else if constexpr (std::is_enum_v<T>) {
            return std::to_string(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_integral_v<T>) {
            return std::to_string(value);
        } else if constexpr (std::is_pointer_v<T>) {
            return value ? ToText(*value) : std::string();
        } else {
            return value.ToString();
        }
    }
    /// Composite formatting: each {n} replaced by the text of argument n, "{{" and "}}"
    /// give braces. A placeholder without an argument, or a brace that opens no
    /// placeholder, is kept as written.
    template <class... Args>
    static std::string ToFormat(std::string_view format, const Args&... args) {
        const std::vector<std::string> texts{ToText(args)...};
        return FormatTexts(format, texts);
    }
    /// ToFormat over texts already made.
    static std::string FormatTexts(std::string_view format, std::span<const std::string> args);
    /// The text of every item, in order, with the separator between them.
    template <class C>
    static std::string JoinToString(const C& collection, std::string_view separator) {
        std::string out;
        bool first = true;
        for (const auto& item : collection) {
            if (!first) out += separator;
            first = false;
            out += ToText(item);
        }
        return out;
    }
    /// JoinToString of a collection that may be absent: empty for null.
    template <class C>
    static std::string JoinToString(const C* collection, std::string_view separator) {
        return collection ? JoinToString(*collection, separator) : std::string();
    }
    /// JoinToString over the selector's result for each item.
    template <class C, class Selector>
    static std::string JoinToString(const C& collection, Selector&& selector, std::string_view separator) {
        std::string out;
        bool first = true;
        for (const auto& item : collection) {
            if (!first) out += separator;
            first = false;
            out += ToText(selector(item));
        }
        return out;
    }
    /// Runs action(item), or action(index, item) when it takes an index, on every item
    /// in order; an empty std::function does nothing.
    template <class C, class Action>
    static void ForEach(C& collection, Action&& action) {
        if constexpr (requires { static_cast<bool>(action); }) {
            if (!static_cast<bool>(action)) return;
        }
        std::size_t index = 0;
        for (auto& item : collection) {
            if constexpr (std::is_invocable_v<Action&, std::size_t, decltype(item)>) {
                action(index, item);
            } else {
                action(item);
            }
            ++index;
        }
    }
    /// "<color=#RRGGBBAA>" + text + "</color>", each channel clamped to 0..1 and
    /// scaled to 0..255 (to the nearest, halves to even), upper-case hexadecimal.
    static std::string ToColor(std::string_view text, const engine::Color& color);

    /// What the device report shows.
    struct SystemReport {
        std::string version;
        std::int64_t allocatedBytes = 0;
        int systemMemoryMb = 0;
        std::string processorType;
        int processorCount = 0;
        int processorFrequencyMhz = 0;
        int screenWidth = 0;
        int screenHeight = 0;
        std::string graphicsDeviceName;
        int graphicsMemoryMb = 0;
        int graphicsShaderLevel = 0;
        bool graphicsMultiThreaded = false;
    };
    /// The twelve-line device report of this machine.
    static std::string GetSystemInfo();
    /// The twelve-line device report of the given facts, each line ended by "\n".
    static std::string FormatSystemInfo(const SystemReport& report);

    // Log passthroughs: each returns its first argument so it can wrap an expression.

    /// Logs text + the message's text at information level.
    template <class T>
    static T Log(T message, std::string_view text = {}, const engine::Object* context = nullptr) {
        engine::Log::Info(std::string(text) + ToText(message), context);
        return message;
    }
    /// The same at warning level.
    template <class T>
    static T LogWarning(T message, std::string_view text = {}, const engine::Object* context = nullptr) {
        engine::Log::Warning(std::string(text) + ToText(message), context);
        return message;
    }
    /// The same at error level.
    template <class T>
    static T LogError(T message, std::string_view text = {}, const engine::Object* context = nullptr) {
        engine::Log::Error(std::string(text) + ToText(message), context);
        return message;
    }
    /// Writes nothing; returns the message.
    template <class T>
    static T LogAssertion(T message, std::string_view = {}, const engine::Object* = nullptr) {
        return message;
    }
    /// Logs the exception at exception level and returns it.
    template <class E>
        requires std::is_base_of_v<std::exception, E>
    static const E& LogException(const E& exception, const engine::Object* context = nullptr) {
        engine::Log::Exception(exception, context);
        return exception;
    }
};
