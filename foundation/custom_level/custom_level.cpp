/*
 * Fills a level record from the editor's captured items, copies it and prints its vectors. A
 * capture replaces the item list, time and validity but leaves the name, image, zone and camera
 * alone.
 */
#include "foundation/custom_level/custom_level.h"

#include <charconv>

#include "foundation/flingout/flingout_data.h"

namespace {

std::string Number(float value) {
    char text[32];
    // to_chars writes no terminating zero, so the returned end pointer bounds the string.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace

std::string CustomVector3::ToString() const { return "(" + Number(X) + ", " + Number(Y) + ", " + Number(Z) + ")"; }

void CustomLevel::Update(std::optional<std::string> name, std::optional<std::vector<std::uint8_t>> image) {
    Name = std::move(name);
    Image = std::move(image);
}

void CustomLevel::FillLevelItems(const std::vector<CapturedLevelItem>& levelItems, bool zorblingZoneIsIntersected) {
    const engine::nrbf::DateTime now = FlingoutData::Now();  // the run records' clock: local time
    Time = DateTime(now.Ticks, DateTimeKind::Local);
    LevelItemsInfo.emplace();
    LevelItemsInfo->reserve(levelItems.size());
    IsValid = !zorblingZoneIsIntersected && !levelItems.empty();
    for (const CapturedLevelItem& item : levelItems) {
        LevelItemsInfo->push_back(std::make_shared<LevelItemInfo>(item.Name, item.Position, item.Rotation, item.Scale,
                                                                  item.Speed, item.IsKinematic));
        // One overlap makes the whole level invalid, yet the loop goes on so that later items are
        // still stored.
        if (item.IsIntersected) IsValid = false;
    }
}

std::shared_ptr<CustomLevel> CustomLevel::CopyCustomLevel() const {
    auto copy = std::make_shared<CustomLevel>(Name.value_or(""));
    copy->Name = Name;
    copy->Image = Image;
    copy->ZorblingZonePosition = ZorblingZonePosition;
    // The copy gets its own list, but its pointers lead to the same item records, so a change made
    // to an item shows in both levels.
    copy->LevelItemsInfo = LevelItemsInfo;
    copy->IsValid = IsValid;
    copy->CameraPosition = CameraPosition;
    copy->CameraOrtho = CameraOrtho;
    return copy;
}
