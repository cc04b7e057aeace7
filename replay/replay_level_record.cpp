#include "replay/replay_level_record.h"

std::shared_ptr<ReplayLevelRecord> ReplayLevelRecord::From(const CustomLevel* level) {
    if (!level) return nullptr;
    auto record = std::make_shared<ReplayLevelRecord>();
    static_cast<CustomLevel&>(*record) = *level;
    return record;
}

std::shared_ptr<CustomLevel> ReplayLevelRecord::ToCustomLevel() const {
    return std::make_shared<CustomLevel>(static_cast<const CustomLevel&>(*this));
}
