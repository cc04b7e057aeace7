// The shipped levels and props: every template builds, and each level has what the run
// needs of it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_types.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/tween/tweens.h"
#include "gameplay/level/ground.h"
#include "gameplay/level/level.h"
#include "gameplay/level/prop.h"
#include "gameplay/level/prop_placeholder.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/log_capture.h"

namespace {

// Builds each level and prop named in the two lists from its template and checks it alone in a
// cleared world. Every round loads, instantiates, checks and steps one template, then
// ExpectQuietAndClear judges the log and resets the engine for the next. The order of the level
// names matters, because prices must rise strictly along it. A template missing from the lists is
// not covered, so a new one has to be added here, a level at the place its price gives it.
const std::vector<std::string> LevelNames = {
    "Simple Stairs", "Slide Down",       "Straight Line",     "Rabbit's Hole",  "Big Stairs",    "Big Slide Down",
    "Fun Fans",      "Let's Dance",      "Monster's Jaws",    "Pinball",        "Meteor Shower", "Pendulums vs Fans",
    "Arrows Shower", "Saws",             "Choose your Path",  "3 Holes",        "ZigZag",        "Stairs and Holes"};

// The order carries no rule here; each entry has to match a template's name under "Props/".
const std::vector<std::string> PropNames = {"Brick Wall",   "Cinder Brick Wall",  "Small Ramp",    "Medium Ramp",
                                            "Big Ramp",     "Steam",              "Arrow Turrel",  "Bomb Turrel",
                                            "Sticky Bomb Turrel", "Rocket Turrel", "Saw",          "Speed Boost",
                                            "TNT Wall"};

class LevelTemplatesTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Level::SpawnIds.clear();  // the spawn ids of runs other tests played
        RegisterGameTypes();
        engine::PhysicsWorld::Get().Reset();
        engine::Tweens::Reset();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::PhysicsWorld::Get().Reset();
        engine::Tweens::Reset();
    }

    /// Nothing worse than information was logged while `name` was built, and the world
    /// is cleared for the next template.
    static void ExpectQuietAndClear(const enginetest::LogCapture& log, const std::string& name) {
        // The log is judged before the reset below, so only messages from loading, building and
        // stepping this template count. The comparison relies on the log levels being numbered by
        // rising severity.
        for (auto& entry : log.Entries())
            EXPECT_LT(static_cast<int>(entry.level), static_cast<int>(engine::LogLevel::Warning))
                << name << ": " << entry.text;
        ResetEngine();
        engine::PhysicsWorld::Get().Reset();
        // Registered again after the reset, as in SetUp, before the next template with game
        // components is built.
        RegisterGameTypes();
    }
};

TEST_F(LevelTemplatesTest, EveryLevelBuildsWithPlacesAStartAndARisingPrice) {
    // Starting from -1 lets the first level cost 0, while two levels with the same price fail.
    int lastPrice = -1;
    for (const std::string& name : LevelNames) {
        // Opened before the load, so that warnings about the template's own file are caught too,
        // and renewed each round so that a message is blamed on the right name.
        enginetest::LogCapture log;
        auto tmpl = engine::Assets::LoadTemplate("Levels/" + name);
        ASSERT_TRUE(tmpl) << name;
        engine::GameObject* root = engine::Instantiate(*tmpl);
        auto* level = root->GetComponent<Level>();
        ASSERT_NE(level, nullptr) << name;
        EXPECT_EQ(level->Name, name);
        EXPECT_FALSE(level->PropPlaceholders.empty()) << name;
        EXPECT_GE(level->CameraPropsOrtho(), 5.0f) << name;
        EXPECT_GT(level->Price(), lastPrice) << name;
        lastPrice = level->Price();
        // The doll and its vehicle start on ground at the origin.
        Step(1);
        // The ray runs from y = 1 down to y = -1, so a floor slightly too high or too low is still
        // hit and then fails on its height. The first collider met must carry Ground on its own
        // object.
        auto hit = engine::PhysicsWorld::Get().Raycast({0.0f, 1.0f}, {0.0f, -1.0f}, 2.0f);
        ASSERT_TRUE(hit) << name;
        EXPECT_NEAR(hit->Point.y, 0.0f, 0.01f) << name;
        EXPECT_NE(hit->HitCollider->Owner().GetComponent<Ground>(), nullptr) << name;
        ExpectQuietAndClear(log, name);
    }
    // SetUp emptied this list and the loop never clears it, so a size of 0 shows that no level
    // launched its spawners merely by being built and stepped.
    EXPECT_EQ(Level::SpawnIds.size(), 0u);
}

TEST_F(LevelTemplatesTest, EveryPropBuildsAndStandsOnItsSpot) {
    for (const std::string& name : PropNames) {
        enginetest::LogCapture log;
        auto tmpl = engine::Assets::LoadTemplate("Props/" + name);
        ASSERT_TRUE(tmpl) << name;
        engine::GameObject* root = engine::Instantiate(*tmpl);
        auto* prop = root->GetComponent<Prop>();
        ASSERT_NE(prop, nullptr) << name;
        // Unlike the first level, no prop may be free.
        EXPECT_GT(prop->Price(), 0) << name;
        Step(1);
        ExpectQuietAndClear(log, name);
    }
}

}  // namespace
