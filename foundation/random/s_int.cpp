/*
 * Masks an integer by subtracting it from a base, unsigned so it wraps: base 5, value 7 stores -2,
 * and 5 - (-2) restores 7.
 */
#include "foundation/random/s_int.h"

#include "engine/base/random.h"

std::int32_t SInt::Value() const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(_baseValue) - static_cast<std::uint32_t>(_value));
}

void SInt::SetValue(std::int32_t value) {
    const std::int32_t base = engine::Random::Range(-1000, 1001);
    _value = static_cast<std::int32_t>(static_cast<std::uint32_t>(base) - static_cast<std::uint32_t>(value));
    _baseValue = base;
}
