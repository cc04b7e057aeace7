// The shop templates carry replay elements wherever something moves, so a replay
// shows the whole run: every object with a rigid body in a doll, vehicle, level or
// prop (the templates they copy included) records its placement, and every doll part
// records where it is and how it turns.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "engine/core/assets.h"
#include "engine/core/template.h"

namespace {

/// Paths of the objects below `object` with a body and no replay element.
void Unrecorded(const engine::ObjectTemplate& object, const std::string& path, std::vector<std::string>& out) {
    const std::string here = path + "/" + object.name;
    if (object.FindComponent("Rigidbody") && !object.FindComponent("ReplayElement")) out.push_back(here);
    if (object.nested)
        for (const auto& root : object.nested->roots) Unrecorded(root, here, out);
    for (const auto& child : object.children) Unrecorded(child, here, out);
}

TEST(ReplayElementsTest, EveryBodyOfTheShopTemplatesIsRecorded) {
    RegisterGameTypes();
    int bodies = 0;
    for (const char* folder : {"Dolls/", "Vehicles/", "Levels/", "Props/"}) {
        const auto templates = engine::Assets::LoadAllTemplates(folder);
        ASSERT_FALSE(templates.empty()) << folder;
        for (const auto& [name, parsed] : templates) {
            std::vector<std::string> missing;
            for (const auto& root : parsed->roots) Unrecorded(root, "", missing);
            for (const auto& path : missing) ADD_FAILURE() << folder << name << ": " << path << " moves unrecorded";
            std::function<void(const engine::ObjectTemplate&)> count = [&](const engine::ObjectTemplate& o) {
                if (o.FindComponent("Rigidbody")) ++bodies;
                for (const auto& child : o.children) count(child);
            };
            for (const auto& root : parsed->roots) count(root);
        }
    }
    EXPECT_GT(bodies, 300) << "the walk reached the templates' bodies";
}

TEST(ReplayElementsTest, DollPartsRecordPlaceAndTurnButNotSize) {
    RegisterGameTypes();
    const auto doll = engine::Assets::LoadTemplate("Dolls/Simple");
    ASSERT_NE(doll, nullptr);
    int parts = 0;
    std::function<void(const engine::ObjectTemplate&)> walk = [&](const engine::ObjectTemplate& o) {
        if (o.FindComponent("DollPart")) {
            ++parts;
            const auto* element = o.FindComponent("ReplayElement2D");
            ASSERT_NE(element, nullptr) << o.name;
            const auto* scale = element->FieldValue("_recordScale");
            ASSERT_NE(scale, nullptr) << o.name;
            EXPECT_FALSE(scale->get<bool>()) << o.name;
        }
        for (const auto& child : o.children) walk(child);
    };
    for (const auto& root : doll->roots) walk(root);
    EXPECT_EQ(parts, 14);
}

}  // namespace
