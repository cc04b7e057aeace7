/*
 * Clones one arrow template several times. The live object is captured once, each copy is
 * instantiated from that capture with its name and world placement set in the callback, and a
 * handle to its Arrow is collected. A count of zero or less gives an empty list.
 */
#include "gameplay/hazards/arrow_copies.h"

#include <string>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "gameplay/hazards/arrow.h"

std::vector<engine::Handle<Arrow>> MakeArrows(const engine::GameObject& arrowTemplate, engine::GameObject* parent,
                                              int count) {
    std::vector<engine::Handle<Arrow>> arrows;
    if (count <= 0) return arrows;
    auto copyTemplate = engine::Template::FromLive({&arrowTemplate});
    glm::vec3 position = arrowTemplate.GetTransform().Position();
    glm::quat rotation = arrowTemplate.GetTransform().Rotation();
    for (int i = 0; i < count; ++i) {
        engine::GameObject* copy = copyTemplate
                                       ->Instantiate(parent,
                                                     [&](engine::GameObject& made) {
                                                         made.SetName("arrow" + std::to_string(i + 1));
                                                         made.GetTransform().SetPosition(position);
                                                         made.GetTransform().SetRotation(rotation);
                                                     },
                                                     false)
                                       .front();
        // The scene keeps the template inactive, so a copy is switched on explicitly.
        copy->SetActive(true);
        Arrow* arrow = copy->GetComponent<Arrow>();
        // All copies come from the same template, so when one lacks an Arrow the loop stops
        // instead of trying the rest, and the list ends up shorter than count.
        if (!arrow) {
            engine::Log::Warning("arrow template '" + arrowTemplate.Name() + "' has no Arrow");
            engine::World::Destroy(copy);
            return arrows;
        }
        arrows.emplace_back(arrow);
    }
    return arrows;
}
