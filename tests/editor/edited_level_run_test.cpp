// A level built in the editor, built again the way the run builds it: the items' content
// stands in the level with its colliders on, loose items fall, spawners launch.

#include <gtest/gtest.h>

#include "app/app.h"
#include "engine/physics/rigidbody.h"
#include "foundation/custom_level/custom_level.h"
#include "gameplay/level/custom_level_load.h"
#include "gameplay/level/level.h"
#include "tests/editor/editor_fixture.h"

namespace editortest {

// Builds a level from four items in the editor, captures it in the level record, clears the world
// and the physics, and builds the run's level from the record. The order matters: the record has
// to be filled and copied while the editor's items still exist. The checks then look at bodies,
// colliders, the spawner and scale, and last let the physics run until the ball has settled.
TEST_F(EditorTest, AnEditedLevelBuildsForTheRun) {
    LevelEditor& editor = Open();
    editor.AddLevelItem("Block")->SetItem({2, 0, 0}, {0, 0, 0}, {4, 1.5f, 1}, 0);
    editor.AddLevelItem("Ball")->SetItem({2, 3, 0}, {0, 0, 0}, {1.5f, 1.5f, 1}, 0);
    editor.AddLevelItem("Spawner")->SetItem({10, 8, 0}, {0, 0, 0}, {3.2f, 1.9f, 1}, 0);
    editor.AddLevelItem("Pendulum")->SetItem({-8, 8, 0}, {0, 0, 0}, {1.9f, 4.6f, 1}, 0);
    Frames(4);
    FillLevelItems(*App::CustomLevel, editor.LevelItems(), editor.ZorblingZone()->IsIntersected());
    ASSERT_TRUE(App::CustomLevel->IsValid);
    const CustomLevel record = *App::CustomLevel;

    // The editor and its items belong to the world that is cleared here, so nothing below may use
    // them.
    engine::World::Get().Reset();
    engine::PhysicsWorld::Get().Reset();
    Level* level = LoadCustomLevel(record, nullptr);
    ASSERT_NE(level, nullptr);
    Frames(2);
    EXPECT_EQ(level->Spawners.size(), 1u) << "the spawner item launches with the run";
    // The content objects are numbered from one in the order the items were added: block 1, ball
    // 2, spawner 3, pendulum 4.
    engine::Transform* block = level->GetTransform().Find("1 Content");
    engine::Transform* ball = level->GetTransform().Find("2 Content");
    engine::Transform* pendulum = level->GetTransform().Find("4 Content");
    ASSERT_TRUE(block && ball && pendulum);
    auto* ballBody = ball->Object().GetComponentInChildren<engine::Rigidbody>();
    ASSERT_NE(ballBody, nullptr);
    EXPECT_FALSE(ballBody->IsKinematic()) << "a ball falls in a run";
    auto* swing = pendulum->Object().GetComponentInChildren<engine::Rigidbody>();
    ASSERT_NE(swing, nullptr);
    EXPECT_TRUE(swing->IsKinematic());
    for (auto* collider : block->Object().GetComponentsInChildren<engine::Collider>())
        EXPECT_TRUE(collider->Enabled() && !collider->IsTrigger());
    // The pendulum was placed with a scale of 1.9 by 4.6, yet its content must come out at a world
    // scale of 1.
    EXPECT_NEAR(glm::length(pendulum->LossyScale() - glm::vec3(1.0f)), 0.0f, 1e-4f)
        << "a fixed-size item's content keeps its drawn size";

    // The ball drops onto the block and rests there.
    Frames(120);
    const float rest = ballBody->GetTransform().Position().y - block->Position().y;
    // A ball 1.5 across and a block 1.5 high touch when their centres are 0.75 + 0.75 = 1.5 apart;
    // the ball started 3 above.
    EXPECT_NEAR(rest, 0.75f + 0.75f, 0.1f);
}

}  // namespace editortest
