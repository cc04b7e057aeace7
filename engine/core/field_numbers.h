#pragma once
// Numbers read from scene data into fields: a value the field's type cannot hold
// is an error, never a silent wrap or an undefined conversion.

#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

/// The number in `j` as the integer type T. Integers and whole-valued or
/// fractional numbers (cut toward zero, as before) within T's range are taken;
/// anything else throws std::runtime_error naming the value.
template <class T>
T ReadIntegerField(const nlohmann::json& j) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    using Limits = std::numeric_limits<T>;
    const auto outOfRange = [&] {
        return std::runtime_error("the number " + j.dump() + " is outside " + std::to_string(Limits::min()) + ".." +
                                  std::to_string(Limits::max()));
    };
    if (j.is_number_unsigned()) {
        const auto n = j.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(Limits::max())) throw outOfRange();
        return static_cast<T>(n);
    }
    if (j.is_number_integer()) {
        const auto n = j.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<T>) {
            if (n < 0 || static_cast<std::uint64_t>(n) > static_cast<std::uint64_t>(Limits::max())) throw outOfRange();
        } else {
            if (n < static_cast<std::int64_t>(Limits::min()) || n > static_cast<std::int64_t>(Limits::max()))
                throw outOfRange();
        }
        return static_cast<T>(n);
    }
    if (j.is_number_float()) {
        const double d = std::trunc(j.get<double>());
        // Both bounds are powers of two (or next to one), so the comparison is exact.
        if (!(d >= static_cast<double>(Limits::min()) && d < static_cast<double>(Limits::max()) + 1.0))
            throw outOfRange();
        return static_cast<T>(d);
    }
    throw std::runtime_error("expected a number, got " + std::string(j.type_name()));
}

/// The number in `j` as a finite float; a value past the float range throws.
inline float ReadFloatField(const nlohmann::json& j) {
    if (!j.is_number()) throw std::runtime_error("expected a number, got " + std::string(j.type_name()));
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        throw std::runtime_error("the number " + j.dump() + " is outside the range of a float");
    return static_cast<float>(d);
}

/// The number in `j` as a finite double.
inline double ReadDoubleField(const nlohmann::json& j) {
    if (!j.is_number()) throw std::runtime_error("expected a number, got " + std::string(j.type_name()));
    const double d = j.get<double>();
    if (!std::isfinite(d)) throw std::runtime_error("the number " + j.dump() + " is not finite");
    return d;
}

namespace detail {

// Whether V is one of E's named values: the compiler spells a named value by
// its name and any other as a cast, "(E)5".
template <class E, E V>
constexpr bool IsNamedEnumValue() {
    constexpr std::string_view text = __PRETTY_FUNCTION__;
    constexpr auto at = text.rfind("V = ");
    return at != std::string_view::npos && at + 4 < text.size() && text[at + 4] != '(' &&
           (text[at + 4] < '0' || text[at + 4] > '9') && text[at + 4] != '-';
}

/// Enum values scene data may name: those declared within this window.
inline constexpr int EnumFieldLow = -64;
inline constexpr int EnumFieldHigh = 256;

template <class E, int... I>
constexpr std::array<bool, sizeof...(I)> NamedTable(std::integer_sequence<int, I...>) {
    return {IsNamedEnumValue<E, static_cast<E>(static_cast<std::underlying_type_t<E>>(EnumFieldLow + I))>()...};
}

// Which values of the window E names, worked out once by the compiler.
template <class E>
inline constexpr auto NamedValues =
    NamedTable<E>(std::make_integer_sequence<int, EnumFieldHigh - EnumFieldLow>());

}  // namespace detail

/// The number in `j` as the enum E: only a value E declares (between -64 and
/// 255) is taken; any other throws.
template <class E>
E ReadEnumField(const nlohmann::json& j) {
    static_assert(std::is_enum_v<E>);
    const auto value = ReadIntegerField<int>(j);
    if (value < detail::EnumFieldLow || value >= detail::EnumFieldHigh ||
        !detail::NamedValues<E>[static_cast<std::size_t>(value - detail::EnumFieldLow)])
        throw std::runtime_error(std::to_string(value) + " is not a value of the field's kind");
    return static_cast<E>(static_cast<std::underlying_type_t<E>>(value));
}

}  // namespace engine
