#include "replay/replay_level_record.h"

#include "engine/base/log.h"
#include "foundation/custom_level/custom_level_check.h"

std::shared_ptr<ReplayLevelRecord> ReplayLevelRecord::From(const CustomLevel* level) {
    if (!level) return nullptr;
    auto record = std::make_shared<ReplayLevelRecord>();
    static_cast<CustomLevel&>(*record) = *level;
    return record;
}

std::shared_ptr<CustomLevel> ReplayLevelRecord::ToCustomLevel() const {
    auto level = std::make_shared<CustomLevel>(static_cast<const CustomLevel&>(*this));
    // A replay file may come from anywhere: its level passes the checks of any level
    // from outside, and one over the limits plays with no items rather than half built.
    if (auto refused = CheckOutsideLevel(*level, "of a replay")) {
        engine::Log::Warning("the custom level of a replay is refused: " + *refused + "; it plays without items");
        level->LevelItemsInfo.emplace();
        if (level->Name && level->Name->size() > CustomLevelLimits::MaxNameBytes) {
            std::string& name = *level->Name;
            name.resize(CustomLevelLimits::MaxNameBytes);
            // Never half a character: drop a cut sequence's continuation and lead bytes.
            while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80) name.pop_back();
            if (!name.empty() && static_cast<unsigned char>(name.back()) >= 0xC0) name.pop_back();
        }
    }
    return level;
}
