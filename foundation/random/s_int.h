#pragma once
// An integer that is never held as itself in memory.

#include <cstdint>
#include <string>

/// Keeps a 32-bit value as a random base and base minus value (with wrap-around), so
/// a memory scan for the number finds nothing. Every store draws a new base in
/// -1000..1000 from the shared generator, advancing its sequence. Default: 0.
class SInt {
public:
    SInt() = default;
    /// Stores the value under a fresh base.
    SInt(std::int32_t value) { SetValue(value); }

    /// The value held.
    std::int32_t Value() const;
    /// Stores a value under a fresh base.
    void SetValue(std::int32_t value);
    /// The value held.
    operator std::int32_t() const { return Value(); }
    /// The value's decimal text.
    std::string ToString() const { return std::to_string(Value()); }

    /// The two stored words (base minus value, base), for tests of the scrambling.
    std::int32_t RawValue() const { return _value; }
    /// The stored base.
    std::int32_t RawBase() const { return _baseValue; }

private:
    std::int32_t _value = 0;
    std::int32_t _baseValue = 0;
};
