/*
 * Collects the placeholders and spawners below a level once, at creation, and drives them through
 * those lists afterwards. A place in a list serves as identity: a placeholder is told its index,
 * and entry i of SpawnIds belongs to spawner i, which is what lets SpawnForReplay match a record
 * made by Spawn.
 */
#include "gameplay/level/level.h"

#include <string>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "gameplay/hazards/spawner.h"
#include "gameplay/level/components_below.h"
#include "gameplay/level/prop_placeholder.h"

namespace {

std::string WithoutClone(std::string name) {
    static const std::string clone = "(Clone)";
    // The search resumes where the text was cut, so repeated suffixes go too: "A(Clone)(Clone)"
    // becomes "A".
    for (size_t at = name.find(clone); at != std::string::npos; at = name.find(clone, at)) name.erase(at, clone.size());
    return name;
}

}  // namespace

void Level::OnCreate() {
    Name = WithoutClone(Owner().Name());
    PropPlaceholders.clear();
    for (auto* placeholder : ComponentsBelow<PropPlaceholder>(Owner())) PropPlaceholders.emplace_back(placeholder);
    Spawners.clear();
    for (auto* spawner : ComponentsBelow<Spawner>(Owner())) Spawners.emplace_back(spawner);
    // Runs after both lists are full, so a placeholder that looks at the level from Init finds
    // them complete.
    for (size_t i = 0; i < PropPlaceholders.size(); ++i) PropPlaceholders[i]->Init(this, static_cast<int>(i));
}

void Level::SetPropPlaceholdersVisibility(bool isVisible) {
    for (auto& placeholder : PropPlaceholders) {
        if (!placeholder) continue;
        if (isVisible)
            placeholder->Show();
        else
            placeholder->Hide();
    }
}

void Level::PerformPropPlaceholderClick(PropPlaceholder* propPlaceholder) {
    if (PropPlaceholderClick.Count() > 0) PropPlaceholderClick.Invoke(propPlaceholder);
}

void Level::Spawn() {
    SpawnIds = SpawnIdList();
    // A spawner that is gone still adds an empty list; without it, the ids of later spawners would
    // move up one place.
    for (auto& spawner : Spawners) SpawnIds.push_back(spawner ? spawner->Spawn() : std::vector<std::int32_t>());
}

void Level::SpawnForReplay(const std::optional<SpawnIdList>& spawnIds) {
    if (!spawnIds) return;
    SpawnIds = *spawnIds;
    for (size_t i = 0; i < Spawners.size(); ++i) {
        if (!Spawners[i]) continue;
        // With three spawners and two recorded lists, spawner 2 is the one warned about. Surplus
        // lists are ignored.
        if (i >= spawnIds->size()) {
            engine::Log::Warning("Level '" + Name + "': the replay has no spawned objects for spawner " +
                                 std::to_string(i) + "; it stays empty");
            continue;
        }
        Spawners[i]->SpawnForReplay((*spawnIds)[i]);
    }
}
