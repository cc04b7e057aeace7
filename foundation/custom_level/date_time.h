#pragma once
// A date and time as the custom level records carry it: one 64-bit word of
// ticks and kind, the layout the level server's body format writes as a ulong.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/base/record_fields.h"

/// What a DateTime's reading refers to.
enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

/// 100-nanosecond ticks since 0001-01-01 00:00:00 in bits 0 to 61 and the kind
/// in bits 62 and 63 (3 marks a local time within the hour repeated at the end of
/// daylight saving time, which reads as Local).
struct DateTime {
    /// Ticks and kind in one word; this word is the record's only field.
    std::uint64_t DateData = 0;

    /// Ticks in one second.
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    /// Ticks from 0001-01-01 to 1970-01-01.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
    /// Mask of the tick bits.
    static constexpr std::uint64_t TicksMask = 0x3FFF'FFFF'FFFF'FFFFull;

    /// The zero date (0001-01-01 00:00:00, unspecified kind).
    constexpr DateTime() = default;
    /// A reading of `ticks` (0 to 2^62 - 1) of the given kind.
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind)
        : DateData((static_cast<std::uint64_t>(ticks) & TicksMask) |
                   (static_cast<std::uint64_t>(kind) << 62)) {}

    /// Ticks since 0001-01-01 00:00:00.
    constexpr std::int64_t Ticks() const { return static_cast<std::int64_t>(DateData & TicksMask); }
    /// The kind; the repeated-hour mark reads as Local.
    constexpr DateTimeKind Kind() const {
        const auto bits = static_cast<std::uint8_t>(DateData >> 62);
        return bits == 3 ? DateTimeKind::Local : static_cast<DateTimeKind>(bits);
    }

    /// The current universal time.
    static DateTime UtcNow() {
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, TicksPerSecond>>>(sinceEpoch);
        return DateTime(UnixEpochTicks + ticks.count(), DateTimeKind::Utc);
    }

    /// Same word, kind included.
    friend constexpr bool operator==(const DateTime&, const DateTime&) = default;

    FLING_FIELDS(DateTime, DateData)
};

/// "2020-01-01 00:00:00" (the kind is not shown); for log lines.
inline std::string ToString(const DateTime& time) {
    using namespace std::chrono;
    const std::int64_t ticksPerDay = DateTime::TicksPerSecond * 86'400;
    const std::int64_t ticks = time.Ticks() - DateTime::UnixEpochTicks;
    std::int64_t days = ticks / ticksPerDay;
    std::int64_t rest = ticks % ticksPerDay;
    if (rest < 0) {
        rest += ticksPerDay;
        --days;
    }
    const year_month_day date{sys_days{std::chrono::days{days}}};
    const std::int64_t seconds = rest / DateTime::TicksPerSecond;
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02lld:%02lld:%02lld", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
    return text;
}
