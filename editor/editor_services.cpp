/*
 * Passes the editor's features to the rest of the game as callbacks: level file operations, the
 * check of item names, the speeds of placed items and the loading of the player's levels. The item
 * templates are read during the call itself, while the level loader is only stored in the hooks.
 */
#include "editor/editor_services.h"

#include <memory>
#include <set>
#include <string>

#include "editor/items/level_item.h"
#include "editor/items/level_item_catalogue.h"
#include "editor/level_store.h"
#include "editor/storage/custom_levels_manager.h"
#include "engine/core/game_object.h"
#include "foundation/custom_level/level_item_palette.h"
#include "gameplay/level/custom_level_load.h"

namespace {

LevelStore FileStore() {
    LevelStore store;
    store.SaveLevel = [](const CustomLevel& level) { return CustomLevelsManager::SaveLevel(level); };
    store.CheckLevelExist = [](const std::string& name) { return CustomLevelsManager::CheckLevelExist(name); };
    store.DeleteLevel = [](const std::string& name) { CustomLevelsManager::DeleteLevel(name); };
    store.CorrectName = [](const std::string& name) { return CustomLevelsManager::CorrectName(name); };
    return store;
}

}  // namespace

void InstallEditorServices(App::StartupHooks& hooks) {
    LevelStore::Install(FileStore());

    // The item folder is read once; its names never change while the game runs.
    auto names = std::make_shared<std::set<std::string, std::less<>>>();
    for (const LevelItemTemplate& entry : LoadLevelItemTemplates()) names->insert(entry.name);
    // The lambda shares ownership of the set, which therefore outlives this function. std::less<>
    // lets it search by string_view without building a string.
    LevelItemPalette::Install([names](std::string_view name) { return names->find(name) != names->end(); });

    SetCustomLevelItemSpeed([](engine::GameObject& object, int speed) {
        if (LevelItem* item = object.GetComponent<LevelItem>()) item->SetCurrentSpeed(speed);
    });

    // The levels are read when the hook is called, by which time the palette above is in place.
    hooks.customLevels = [] { return CustomLevelsManager::LoadLevels(); };
}
