/*
 * Holds one shared set of level file operations, which Install and Reset replace and Current hands
 * out for reading.
 */
#include "editor/level_store.h"

#include "editor/storage/custom_levels_manager.h"
#include "engine/base/log.h"
#include "foundation/custom_level/custom_level.h"

namespace {

LevelStore Defaults() {
    LevelStore store;
    store.SaveLevel = [](const CustomLevel& level) {
        engine::Log::Warning("level '" + level.Name.value_or("") + "' is not saved: the level files are not available");
        return false;
    };
    store.CheckLevelExist = [](const std::string&) { return false; };
    store.DeleteLevel = [](const std::string&) {};
    store.CorrectName = [](const std::string& name) { return CustomLevelsManager::CorrectName(name); };
    return store;
}

LevelStore& Store() {
    // Built on first use, so callers do not depend on the order in which static objects are set
    // up.
    static LevelStore store = Defaults();
    return store;
}

}  // namespace

const LevelStore& LevelStore::Current() { return Store(); }

void LevelStore::Install(LevelStore store) {
    // Gaps are filled from fresh defaults, not from what was installed before: installing just
    // SaveLevel puts the other three back to their defaults. No member is left empty, so callers
    // need no test.
    LevelStore defaults = Defaults();
    Store().SaveLevel = store.SaveLevel ? std::move(store.SaveLevel) : std::move(defaults.SaveLevel);
    Store().CheckLevelExist = store.CheckLevelExist ? std::move(store.CheckLevelExist) : std::move(defaults.CheckLevelExist);
    Store().DeleteLevel = store.DeleteLevel ? std::move(store.DeleteLevel) : std::move(defaults.DeleteLevel);
    Store().CorrectName = store.CorrectName ? std::move(store.CorrectName) : std::move(defaults.CorrectName);
}

void LevelStore::Reset() { Store() = Defaults(); }
