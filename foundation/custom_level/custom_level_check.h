#pragma once
// Levels from outside (level files, the level server, replays) checked before they
// are kept: bounded sizes, known items, numbers that are numbers.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct CustomLevel;

/// Limits on a level taken from outside the process.
struct CustomLevelLimits {
    /// Most items a level holds; a level with more is refused whole.
    static constexpr std::size_t MaxItems = 1000;
    /// Longest level name, in bytes.
    static constexpr std::size_t MaxNameBytes = 256;
    /// Largest thumbnail, in bytes of PNG.
    static constexpr std::size_t MaxImageBytes = std::size_t{1} << 20;
    /// Largest thumbnail side, in pixels (the editor makes 240x180).
    static constexpr std::uint32_t MaxImageSide = 1024;
    /// Largest level file, in bytes: a full level with its thumbnail fits many times.
    static constexpr std::size_t MaxFileBytes = std::size_t{8} << 20;
};

/// Width and height of a PNG from its header, or none when the bytes are not a PNG
/// header or a side is 0 or over CustomLevelLimits::MaxImageSide. Nothing is decoded.
std::optional<std::pair<std::uint32_t, std::uint32_t>> ThumbnailSize(std::span<const std::uint8_t> png);

/// Makes a level from outside safe to keep: a thumbnail that is too big or not a PNG
/// of a sane size is dropped; items that are absent, name no palette item or hold a
/// placement that is not a number (an absent vector is the identity) are left out; an absent or broken start zone or
/// camera gets the defaults of a new level. Each change is logged as a warning naming
/// `source`. Returns the reason when the level must be refused whole (too many items,
/// a name too long), none when it may be kept.
std::optional<std::string> CheckOutsideLevel(CustomLevel& level, std::string_view source);
