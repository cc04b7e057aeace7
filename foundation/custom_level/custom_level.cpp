#include "foundation/custom_level/custom_level.h"

#include <charconv>
#include <chrono>

#include "engine/base/system.h"

namespace {

std::string Number(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

/// The local time now, as the level list sorts by it.
DateTime LocalNow() {
    const engine::DateTime now = engine::System::Now();
    const std::chrono::year_month_day date{std::chrono::year{now.year}, std::chrono::month{static_cast<unsigned>(now.month)},
                                           std::chrono::day{static_cast<unsigned>(now.day)}};
    const std::int64_t days = std::chrono::sys_days(date).time_since_epoch().count();
    const std::int64_t seconds = days * 86'400 + now.hour * 3600 + now.minute * 60 + std::min(now.second, 59);
    return DateTime(DateTime::UnixEpochTicks + seconds * DateTime::TicksPerSecond + now.millisecond * 10'000LL,
                    DateTimeKind::Local);
}

}  // namespace

std::string CustomVector3::ToString() const { return "(" + Number(X) + ", " + Number(Y) + ", " + Number(Z) + ")"; }

void CustomLevel::Update(std::optional<std::string> name, std::optional<std::vector<std::uint8_t>> image) {
    Name = std::move(name);
    Image = std::move(image);
}

void CustomLevel::FillLevelItems(const std::vector<CapturedLevelItem>& levelItems, bool zorblingZoneIsIntersected) {
    Time = LocalNow();
    LevelItemsInfo.emplace();
    LevelItemsInfo->reserve(levelItems.size());
    IsValid = !zorblingZoneIsIntersected && !levelItems.empty();
    for (const CapturedLevelItem& item : levelItems) {
        LevelItemsInfo->push_back(std::make_shared<LevelItemInfo>(item.Name, item.Position, item.Rotation, item.Scale,
                                                                  item.Speed, item.IsKinematic));
        if (item.IsIntersected) IsValid = false;
    }
}

std::shared_ptr<CustomLevel> CustomLevel::CopyCustomLevel() const {
    auto copy = std::make_shared<CustomLevel>(Name.value_or(""));
    copy->Name = Name;
    copy->Image = Image;
    copy->ZorblingZonePosition = ZorblingZonePosition;
    copy->LevelItemsInfo = LevelItemsInfo;
    copy->IsValid = IsValid;
    copy->CameraPosition = CameraPosition;
    copy->CameraOrtho = CameraOrtho;
    return copy;
}
