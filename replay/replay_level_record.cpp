#include "replay/replay_level_record.h"

#include <algorithm>

#include "foundation/custom_level/custom_level.h"

namespace {

std::shared_ptr<ReplayLevelVector> ToStored(const std::shared_ptr<CustomVector3>& v) {
    if (!v) return nullptr;
    return std::make_shared<ReplayLevelVector>(ReplayLevelVector{v->X, v->Y, v->Z});
}

std::shared_ptr<CustomVector3> FromStored(const std::shared_ptr<ReplayLevelVector>& v) {
    if (!v) return nullptr;
    auto out = std::make_shared<CustomVector3>();
    out->X = v->X;
    out->Y = v->Y;
    out->Z = v->Z;
    return out;
}

}  // namespace

std::shared_ptr<ReplayLevelRecord> ReplayLevelRecord::From(const CustomLevel* level) {
    if (!level) return nullptr;
    auto record = std::make_shared<ReplayLevelRecord>();
    record->Name = level->Name;
    record->Image = level->Image;
    const auto kind = static_cast<engine::nrbf::DateTimeKind>(std::min<int>(static_cast<int>(level->Time.Kind()), 2));
    record->Time = {level->Time.Ticks(), kind};
    record->ZorblingZonePosition = ToStored(level->ZorblingZonePosition);
    if (level->LevelItemsInfo) {
        record->LevelItemsInfo.emplace();
        for (const auto& item : *level->LevelItemsInfo) {
            if (!item) {
                record->LevelItemsInfo->push_back(nullptr);
                continue;
            }
            auto stored = std::make_shared<ReplayLevelItem>();
            stored->Name = item->Name;
            stored->Position = ToStored(item->Position);
            stored->Rotation = ToStored(item->Rotation);
            stored->Scale = ToStored(item->Scale);
            stored->Speed = item->Speed;
            stored->IsKinematic = item->IsKinematic;
            record->LevelItemsInfo->push_back(std::move(stored));
        }
    }
    record->IsValid = level->IsValid;
    record->CameraPosition = ToStored(level->CameraPosition);
    record->CameraOrtho = level->CameraOrtho;
    return record;
}

std::shared_ptr<CustomLevel> ReplayLevelRecord::ToCustomLevel() const {
    auto level = std::make_shared<CustomLevel>();
    level->Name = Name;
    level->Image = Image;
    level->Time = ::DateTime(Time.Ticks, static_cast<DateTimeKind>(Time.Kind));
    level->ZorblingZonePosition = FromStored(ZorblingZonePosition);
    if (LevelItemsInfo) {
        level->LevelItemsInfo.emplace();
        for (const auto& stored : *LevelItemsInfo) {
            if (!stored) {
                level->LevelItemsInfo->push_back(nullptr);
                continue;
            }
            auto item = std::make_shared<LevelItemInfo>();
            item->Name = stored->Name;
            item->Position = FromStored(stored->Position);
            item->Rotation = FromStored(stored->Rotation);
            item->Scale = FromStored(stored->Scale);
            item->Speed = stored->Speed;
            item->IsKinematic = stored->IsKinematic;
            level->LevelItemsInfo->push_back(std::move(item));
        }
    }
    level->IsValid = IsValid;
    level->CameraPosition = FromStored(CameraPosition);
    level->CameraOrtho = CameraOrtho;
    return level;
}
