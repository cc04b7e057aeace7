/*
 * Creates run records and stamps them with the local time, counted in ticks of 100 nanoseconds
 * from the start of year 1.
 */
#include "foundation/flingout/flingout_data.h"

#include "engine/base/system.h"

namespace {

// Days from 0001-01-01 to the date (proleptic Gregorian calendar).
std::int64_t DaysFromYearOne(int year, int month, int day) {
    const std::int64_t y = year - 1;
    static constexpr int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // For 2024-03-01, y is 2023: 738395 + 505 - 20 + 5 + 59 + 0 = 738944, and the leap day below
    // makes it 738945.
    std::int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + before[(month - 1) % 12] + (day - 1);
    if (leap && month > 2) ++days;
    return days;
}

}  // namespace

FlingoutData::FlingoutData(std::string dollName, std::string levelName, std::int32_t poseIndex,
                           std::optional<std::string> vehicleName, std::vector<std::string> propNames,
                           std::int32_t score)
    : _time(Now()),
      _dollName(std::move(dollName)),
      _levelName(std::move(levelName)),
      _poseIndex(poseIndex),
      _vehicleName(std::move(vehicleName)),
      _propNames(std::move(propNames)),
      _score(score) {}

engine::nrbf::DateTime FlingoutData::Now() {
    const engine::DateTime now = engine::System::Now();
    constexpr std::int64_t TicksPerSecond = 10'000'000;
    // The day count is 64-bit, which keeps the product from overflowing an int. A leap second
    // reported as 60 is held at 59, so the stamp stays within its minute.
    std::int64_t seconds = DaysFromYearOne(now.year, now.month, now.day) * 86400 + now.hour * 3600 +
                           now.minute * 60 + std::min(now.second, 59);
    engine::nrbf::DateTime time;
    time.Ticks = seconds * TicksPerSecond + static_cast<std::int64_t>(now.millisecond) * 10'000;
    time.Kind = engine::nrbf::DateTimeKind::Local;
    return time;
}
