/*
 * Turns a tween's progress into the share of its change, and converts eases to and from their
 * names in scene data. EvaluateEase settles the two ends first and then picks a formula, leaning
 * on small helpers for the power, bounce, elastic and blinking families. In most families the In
 * form is the Out form mirrored in both directions, and the InOut form joins two half-size copies
 * at 0.5. The name table is indexed by the enumeration value, so both directions of the conversion
 * depend on its order.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "engine/core/reflection.h"

namespace engine {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Must follow the order of the enumeration. The assertion below catches a changed count, but two
// swapped names would go unnoticed.
constexpr std::array<std::string_view, 35> Names = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InElastic", "OutElastic", "InOutElastic",
    "InBack", "OutBack", "InOutBack",
    "InBounce", "OutBounce", "InOutBounce",
    "Flash", "InFlash", "OutFlash", "InOutFlash",
};
static_assert(Names.size() == static_cast<size_t>(Ease::InOutFlash) + 1);

float InPower(float t, int power) { return std::pow(t, static_cast<float>(power)); }
float OutPower(float t, int power) { return 1.0f - std::pow(1.0f - t, static_cast<float>(power)); }
// The factor 2^(power-1) makes the halves meet at 0.5. For power 2, t = 0.5 gives 2 * 0.25 = 0.5,
// and t = 0.75 gives 1 - 0.5^2 / 2 = 0.875.
float InOutPower(float t, int power) {
    return t < 0.5f ? std::pow(2.0f, static_cast<float>(power - 1)) * std::pow(t, static_cast<float>(power))
                    : 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(power)) / 2.0f;
}

float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The sine of the elastic eases, growing for u <= 0 and dying away for u >= 0; the
// phase shift makes it pass through -1 at u = 0.
float ElasticWave(float u, float amplitude, float period) {
    // The amplitude must be at least 1, or asin gets an argument above 1 and yields NaN; the
    // period must not be 0. With amplitude 1 the shift is a quarter period, 0.075 for a period of
    // 0.3.
    float shift = period / (2.0f * Pi) * std::asin(1.0f / amplitude);
    return amplitude * std::pow(2.0f, -10.0f * std::abs(u)) * std::sin((u - shift) * 2.0f * Pi / period);
}

// Blinks between 0 and 1 `count` times in equal parts, starting towards 1.
float Blink(float t, int count) {
    float along = t * static_cast<float>(count);
    // At t = 1 the product equals `count`, and the limit keeps it in the last part. Two blinks
    // then end at 0 and three end at 1.
    int part = std::min(static_cast<int>(along), count - 1);
    float within = along - static_cast<float>(part);
    return part % 2 == 0 ? within : 1.0f - within;
}

}  // namespace

float EvaluateEase(Ease ease, float t, const EaseParams& params) {
    // Linear passes progress outside [0, 1] straight through, while the others stop at their ends.
    // The exact 0 and 1 also matter for Expo and Elastic, whose formulas miss them by about 0.001.
    if (t <= 0.0f) return ease == Ease::Linear ? t : 0.0f;
    // Flash and OutFlash go on to the formula because their end value depends on the number of
    // blinks.
    if (t >= 1.0f && ease != Ease::Flash && ease != Ease::OutFlash) return ease == Ease::Linear ? t : 1.0f;
    t = std::min(t, 1.0f);
    const float s = params.overshoot;
    // Elastic shares the overshoot parameter, so with default parameters its amplitude is 1.70158.
    // The lower limit is what ElasticWave needs.
    const float amplitude = std::max(1.0f, params.overshoot);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * Pi / 2.0f);
        case Ease::OutSine: return std::sin(t * Pi / 2.0f);
        case Ease::InOutSine: return -(std::cos(Pi * t) - 1.0f) / 2.0f;
        case Ease::InQuad: return InPower(t, 2);
        case Ease::OutQuad: return OutPower(t, 2);
        case Ease::InOutQuad: return InOutPower(t, 2);
        case Ease::InCubic: return InPower(t, 3);
        case Ease::OutCubic: return OutPower(t, 3);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return InPower(t, 4);
        case Ease::OutQuart: return OutPower(t, 4);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InQuint: return InPower(t, 5);
        case Ease::OutQuint: return OutPower(t, 5);
        case Ease::InOutQuint: return InOutPower(t, 5);
        case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t)) + 1.0f) / 2.0f;
        case Ease::InElastic: {
            float period = params.period > 0.0f ? params.period : 0.3f;
            // The wave runs from u = -1 to 0 and is -1 there, so the negated value arrives at 1.
            return -ElasticWave(t - 1.0f, amplitude, period);
        }
        case Ease::OutElastic: {
            float period = params.period > 0.0f ? params.period : 0.3f;
            return 1.0f + ElasticWave(t, amplitude, period);
        }
        case Ease::InOutElastic: {
            float period = params.period > 0.0f ? params.period : 0.45f;
            float u = 2.0f * t;
            // Both branches give 0.5 at u = 1, where the wave is -1, so the halves join without a
            // jump.
            return u < 1.0f ? -0.5f * ElasticWave(u - 1.0f, amplitude, period)
                            : 1.0f + 0.5f * ElasticWave(u - 1.0f, amplitude, period);
        }
        // Dips below 0 before rising: with the default overshoot, t = 0.5 gives about -0.088.
        case Ease::InBack: return (s + 1.0f) * t * t * t - s * t * t;
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            // Each half covers half of the change, so the strength is raised to keep the dip near
            // 10% of the whole change at the default overshoot.
            float k = s * 1.525f;
            float u = 2.0f * t;
            if (u < 1.0f) return u * u * ((k + 1.0f) * u - k) / 2.0f;
            u -= 2.0f;
            return (u * u * ((k + 1.0f) * u + k) + 2.0f) / 2.0f;
        }
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // Half-size bounces on either side of 0.5: t = 0.25 gives (1 - 0.765625) / 2, about
            // 0.117.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash: {
            // The default overshoot of 1.70158 rounds to 2 blinks, so Flash and OutFlash end back
            // at 0 unless an odd number is given.
            int count = std::max(1, static_cast<int>(std::lround(params.overshoot)));
            float blink = Blink(t, count);
            // How far the result leaves the straight run `t` for the blink. InFlash with 2 blinks
            // at t = 0.25 has blink 0.5 and weight 0.75, giving 0.25 + 0.25 * 0.75 = 0.4375.
            float weight = ease == Ease::Flash     ? 1.0f
                           : ease == Ease::InFlash ? 1.0f - t
                           : ease == Ease::OutFlash ? t
                                                    : 1.0f - std::abs(2.0f * t - 1.0f);
            return t + (blink - t) * weight;
        }
    }
    // Reached by a value outside the enumeration, which runs as Linear; EaseName falls back the
    // same way.
    return t;
}

std::string_view EaseName(Ease ease) {
    auto index = static_cast<size_t>(ease);
    return index < Names.size() ? Names[index] : std::string_view("Linear");
}

std::optional<Ease> ParseEase(std::string_view name) {
    for (size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

void FieldCodec<Ease>::Read(const Json& j, Ease& v, const RefResolver&) {
    if (j.is_string()) {
        auto name = j.get<std::string>();
        auto ease = ParseEase(name);
        if (!ease) throw std::runtime_error("unknown ease '" + name + "'");
        v = *ease;
        return;
    }
    if (j.is_number_integer()) {
        // Checked as a 64-bit number before the cast, because the enumeration is one byte wide and
        // 256 would otherwise wrap round to Linear.
        auto value = j.get<int64_t>();
        if (value < 0 || value >= static_cast<int64_t>(Names.size()))
            throw std::runtime_error("ease number " + std::to_string(value) + " is out of range");
        v = static_cast<Ease>(value);
        return;
    }
    throw std::runtime_error("expected an ease name");
}

Json FieldCodec<Ease>::Write(const Ease& v, RefWriter&) { return Json(std::string(EaseName(v))); }

}  // namespace engine
