#pragma once
// The four ways a looked-up text can be cased.

#include <cstdint>

/// Case applied to a text after lookup; every lookup defaults to Original.
enum class SLTextCase : std::int32_t {
    Original = 0,   ///< unchanged
    UpperCase = 1,  ///< every letter upper case
    LowerCase = 2,  ///< every letter lower case
    FirstUpCase = 3 ///< first character upper case, all others lower case
};
