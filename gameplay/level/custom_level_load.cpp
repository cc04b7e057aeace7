/*
 * Builds a Level from a custom level's data: a root object, a copy of each usable item below it,
 * then the list of spawners and a final shift of the whole. An item that fails a check is logged
 * and skipped, so the others are still built. The order matters: items are placed while the root
 * is unshifted, spawners are gathered once the items hang below the root, and the shift then
 * carries everything along. The item speed function is shared by all loads and has to be set
 * before the load that needs it.
 */
#include "gameplay/level/custom_level_load.h"

#include <cmath>
#include <string>

#include "foundation/custom_level/custom_level.h"
#include "engine/base/log.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "foundation/custom_level/level_item_palette.h"
#include "gameplay/hazards/spawner.h"
#include "gameplay/level/components_below.h"
#include "gameplay/level/level.h"

namespace {

// A missing vector passes, because Vec puts a fallback in its place.
bool Finite(const std::shared_ptr<CustomVector3>& v) {
    return !v || (std::isfinite(v->X) && std::isfinite(v->Y) && std::isfinite(v->Z));
}

glm::vec3 Vec(const std::shared_ptr<CustomVector3>& v, glm::vec3 fallback) {
    return v ? glm::vec3(v->X, v->Y, v->Z) : fallback;
}

CustomLevelItemSpeed& ItemSpeed() {
    static CustomLevelItemSpeed apply;
    return apply;
}

// `index` counts from 0 and the message from 1, matching the number put in front of the built
// object's name.
void Warn(const std::string& level, size_t index, const std::string& name, const std::string& why) {
    engine::Log::Warning("custom level '" + level + "': item " + std::to_string(index + 1) + " '" + name + "' " + why +
                         "; it is left out");
}

}  // namespace

void SetCustomLevelItemSpeed(CustomLevelItemSpeed apply) { ItemSpeed() = std::move(apply); }

Level* LoadCustomLevel(const CustomLevel& customLevel, engine::GameObject* floor) {
    const std::string levelName = customLevel.Name.value_or("");
    auto* root = engine::GameObject::Create("Custom" + levelName);
    auto* level = root->AddComponent<Level>();
    if (customLevel.LevelItemsInfo) {
        const auto& items = *customLevel.LevelItemsInfo;
        for (size_t i = 0; i < items.size(); ++i) {
            // The limit applies to places in the list, so skipped entries use it up too.
            if (i >= static_cast<size_t>(CustomLevelMaxItems)) {
                engine::Log::Warning("custom level '" + levelName + "': " + std::to_string(items.size()) +
                                     " items; only the first " + std::to_string(CustomLevelMaxItems) + " are built");
                break;
            }
            const LevelItemInfo* item = items[i].get();
            if (!item) continue;
            const std::string itemName = item->Name.value_or("");
            // Checked before the name becomes part of an asset path, so a name outside the palette
            // is never looked up.
            if (!LevelItemPalette::Has(itemName)) {
                Warn(levelName, i, itemName, "is not an item of the palette");
                continue;
            }
            if (!Finite(item->Position) || !Finite(item->Rotation) || !Finite(item->Scale)) {
                Warn(levelName, i, itemName, "has a placement that is not a number");
                continue;
            }
            std::shared_ptr<const engine::Template> tmpl;
            // A template that fails to load with a standard exception costs only its own item.
            try {
                tmpl = engine::Assets::LoadTemplate("LevelEditorItems/" + itemName);
            } catch (const std::exception& error) {
                Warn(levelName, i, itemName, std::string("cannot be read (") + error.what() + ")");
                continue;
            }
            // Exactly one root is required, since only the first instantiated object is used
            // below.
            if (!tmpl || tmpl->roots.size() != 1) {
                Warn(levelName, i, itemName, "is not an item of this game");
                continue;
            }
            engine::GameObject* copy = tmpl->Instantiate(nullptr, [&](engine::GameObject& made) {
                made.GetTransform().SetPosition(Vec(item->Position, glm::vec3(0.0f)));
                made.GetTransform().SetEulerAngles(Vec(item->Rotation, glm::vec3(0.0f)));
                made.GetTransform().SetLocalScale(Vec(item->Scale, glm::vec3(1.0f)));
            }).front();
            // Runs while the copy is still whole, before its "Content" child is taken out.
            if (ItemSpeed()) ItemSpeed()(*copy, item->Speed);
            engine::Transform* contentTransform = copy->GetTransform().Find("Content");
            engine::GameObject& content = contentTransform ? contentTransform->Object() : *copy;
            // The third entry (i = 2) with a child "Content" becomes "3 Content"; skipped entries
            // leave gaps in the numbers.
            content.SetName(std::to_string(i + 1) + " " + content.Name());
            for (auto* body : content.GetComponentsInChildren<engine::Rigidbody>(true)) {
                body->SetKinematic(item->IsKinematic);
                body->SetInterpolate(true);
            }
            for (auto* collider : content.GetComponentsInChildren<engine::Collider>(true)) collider->SetEnabled(true);
            content.GetTransform().SetParent(&root->GetTransform(), true);
            // The content has moved to the root by now, so only the emptied wrapper goes. Without
            // a "Content" child the copy is itself the content and must stay.
            if (&content != copy) engine::World::Destroy(copy);
        }
    }
    // The level was made empty; the spawners its items brought launch with the run.
    for (Spawner* spawner : ComponentsBelow<Spawner>(*root)) level->Spawners.emplace_back(spawner);
    glm::vec3 zone = Vec(customLevel.ZorblingZonePosition, glm::vec3(0.0f, CustomLevelZoneHeight, 0.0f));
    // A NaN here would spread through the shift to the root and everything below it, so the
    // default zone is used, which gives no shift.
    if (!Finite(customLevel.ZorblingZonePosition)) zone = glm::vec3(0.0f, CustomLevelZoneHeight, 0.0f);
    // Brings the zone to x = 0 at the standard height: a zone at x = 5 and 2 above that height
    // shifts the level by (-5, -2). Depth is left alone.
    root->GetTransform().Translate({-zone.x, CustomLevelZoneHeight - zone.y, 0.0f});
    if (floor) floor->GetTransform().Translate(root->GetTransform().Position());
    return level;
}
