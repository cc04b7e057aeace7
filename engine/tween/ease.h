#pragma once
// Ease curves: how a tween's progress maps to the share of the change applied.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/type_info.h"

namespace engine {

/// The ease set of every tween. `Flash` kinds blink between the start and the end.
enum class Ease : std::uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};

/// The ease a tween gets when none is set: a gentle slow-down.
inline constexpr Ease DefaultEase = Ease::OutQuad;
/// Back eases overshoot by this much by default (10% of the change).
inline constexpr float DefaultOvershoot = 1.70158f;

/// Shape parameters of the eases that have any. `overshoot` is the overshoot of Back,
/// the amplitude of Elastic (at least 1) and the number of blinks of the Flash kinds
/// (rounded, at least 1); `period` is the period of Elastic as a share of the tween
/// (0 picks 0.3, or 0.45 for InOutElastic).
struct EaseParams {
    float overshoot = DefaultOvershoot;
    float period = 0.0f;
};

/// Share of the change at progress `t` in [0, 1]: 0 at 0 and 1 at 1 (Flash and
/// OutFlash end at 0 after an even number of blinks); Back and Elastic leave [0, 1]
/// on the way.
///   Flash       blinks start, end, start, ... `overshoot` times in equal parts;
///   InFlash     blinks hard at first and settles into a straight run to the end;
///   OutFlash    runs straight at first and breaks into blinking;
///   InOutFlash  runs straight, blinks in the middle, runs straight to the end.
float EvaluateEase(Ease ease, float t, const EaseParams& params = {});

/// The ease's name as data files write it ("OutBack").
std::string_view EaseName(Ease ease);
/// The ease named `name` (exact, case-sensitive), or none.
std::optional<Ease> ParseEase(std::string_view name);

/// Scene data writes an ease by name; a number is read as the enumeration value.
template <>
struct FieldCodec<Ease> {
    static void Read(const Json& j, Ease& v, const RefResolver&);
    static Json Write(const Ease& v, RefWriter&);
};

}  // namespace engine
