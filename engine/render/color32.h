#pragma once
// An 8-bit-per-channel colour, the form pixels and vertices take on the GPU side.

#include <cstdint>

namespace engine {

/// Red, green, blue and alpha, 0..255 each; alpha 255 is opaque. Same layout as SDL_Color.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    static constexpr Color32 White() { return {255, 255, 255, 255}; }
    static constexpr Color32 Black() { return {0, 0, 0, 255}; }
    static constexpr Color32 Transparent() { return {0, 0, 0, 0}; }

    friend constexpr bool operator==(Color32, Color32) = default;
};

}  // namespace engine
