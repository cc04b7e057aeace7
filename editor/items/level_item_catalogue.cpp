/*
 * Reads the templates of the item folder, keeps those whose single root carries a LevelItem, and
 * returns them sorted with repeated names removed.
 */
#include "editor/items/level_item_catalogue.h"

#include <algorithm>
#include <set>

#include "engine/base/log.h"
#include "engine/core/assets.h"
#include "engine/core/template.h"

std::vector<LevelItemTemplate> LoadLevelItemTemplates() {
    std::vector<LevelItemTemplate> entries;
    for (auto& [file, tmpl] : engine::Assets::LoadAllTemplates(LevelItemsFolder)) {
        // A template that is missing or has several roots is passed over without a warning.
        if (!tmpl || tmpl->roots.size() != 1) continue;
        const engine::ComponentTemplate* item = tmpl->roots.front().FindComponent("LevelItem");
        if (!item) {
            engine::Log::Warning("level editor: '" + std::string(LevelItemsFolder) + "/" + file + "' has no LevelItem");
            continue;
        }
        int order = 0;
        // A missing or non-integer value leaves the order at 0.
        if (const engine::Json* value = item->FieldValue("_order"); value && value->is_number_integer())
            order = value->get<int>();
        entries.push_back({tmpl->roots.front().name, order, tmpl});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LevelItemTemplate& a, const LevelItemTemplate& b) { return a.order < b.order; });
    std::set<std::string> seen;
    // Runs after the sort, so of two entries with one name the lower order stays.
    std::erase_if(entries, [&](const LevelItemTemplate& entry) { return !seen.insert(entry.name).second; });
    return entries;
}
