// Building a custom level from its record: the items placed under an empty level, and a
// hostile record's items left out instead of reaching outside the item folder or
// poisoning the physics with non-numbers.

#include "gameplay/level/custom_level_load.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "game/game_types.h"
#include "foundation/custom_level/custom_level.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "foundation/custom_level/level_item_palette.h"
#include "gameplay/level/level.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace {

// Runs LoadCustomLevel on records built in memory, with the item templates read from a temporary
// folder that the fixture makes the asset root. A test fills a CustomLevel with entries from Item,
// loads it, and then looks at the level's children, its position, the speed hook's calls or the
// logged warnings. The asset root, the speed hook and the palette outlive a single test, so
// TearDown puts the root back and empties the other two. The shared template has a disabled
// collider and a "handle" beside its Content, so a test can see that the collider gets switched on
// and that only Content is kept.
constexpr const char* BoxItem = R"({"object": {"name": "Box", "children": [
  {"name": "handle"},
  {"name": "Content", "position": [0, 0.5, 0], "components": [
    {"type": "BoxCollider", "enabled": false},
    {"type": "Rigidbody"}]}]}})";

class CustomLevelLoadTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterGameTypes();
        engine::PhysicsWorld::Get().Reset();
        // Saved before SetRoot replaces it, because TearDown has no other source for the earlier
        // root.
        _oldRoot = engine::Assets::Root();
        _assets.Write("LevelEditorItems/Box.template.json", BoxItem);
        engine::Assets::SetRoot(_assets.Path().string());
        engine::Assets::ClearCache();
    }
    void TearDown() override {
        // The speed hook of one test captures that test's local vector by reference, so it must
        // not stay installed once the test has returned.
        SetCustomLevelItemSpeed({});
        LevelItemPalette::Install({});
        engine::Assets::SetRoot(_oldRoot);
        engine::Assets::ClearCache();
        EngineTest::TearDown();
    }

    // Rotation is zero and scale is one, so an item's expected place follows from `at` alone. The
    // position is stored unchecked, which lets a test pass NaN.
    static std::shared_ptr<LevelItemInfo> Item(std::string name, glm::vec3 at, bool kinematic = false) {
        auto item = std::make_shared<LevelItemInfo>();
        item->Name = std::move(name);
        item->Position = std::make_shared<CustomVector3>(at.x, at.y, at.z);
        item->Rotation = std::make_shared<CustomVector3>(0.0f, 0.0f, 0.0f);
        item->Scale = std::make_shared<CustomVector3>(1.0f, 1.0f, 1.0f);
        item->IsKinematic = kinematic;
        return item;
    }

    // Destroyed with the fixture, after TearDown has already pointed the asset root elsewhere.
    enginetest::TempFolder _assets;
    std::string _oldRoot;
};

TEST_F(CustomLevelLoadTest, ItemsGoUnderAnEmptyLevelAndTheZoneMovesToTheStart) {
    CustomLevel record("My Level");
    record.ZorblingZonePosition = std::make_shared<CustomVector3>(2.0f, 3.0f, 0.1f);
    record.LevelItemsInfo->push_back(Item("Box", {4, 0, 0}, true));
    record.LevelItemsInfo->push_back(Item("Box", {8, 0, 0}, false));
    auto* floor = engine::GameObject::Create("floor");

    Level* level = LoadCustomLevel(record, floor);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Name, "CustomMy Level");
    EXPECT_TRUE(level->PropPlaceholders.empty());
    EXPECT_TRUE(level->Spawners.empty());
    // The shift brings the zone's x from 2 to 0 and its y from 3 to CustomLevelZoneHeight. The
    // zone's z of 0.1 is ignored, so the level keeps its depth.
    const glm::vec3 shift(-2.0f, CustomLevelZoneHeight - 3.0f, 0.0f);
    EXPECT_EQ(level->GetTransform().Position(), shift);
    EXPECT_EQ(floor->GetTransform().Position(), shift);

    // Each kept Content hangs directly under the level, renamed with its item's place in the
    // record, counted from 1.
    engine::Transform* first = level->GetTransform().Find("1 Content");
    engine::Transform* second = level->GetTransform().Find("2 Content");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The 0.5 is Content's own offset inside the template, added to the item's position: (4, 0, 0)
    // becomes (4, 0.5, 0) before the shift.
    EXPECT_EQ(first->Position(), glm::vec3(4.0f, 0.5f, 0.0f) + shift);
    EXPECT_TRUE(first->Object().GetComponent<engine::Rigidbody>()->IsKinematic());
    EXPECT_FALSE(second->Object().GetComponent<engine::Rigidbody>()->IsKinematic());
    // The template has this collider disabled, so loading must have enabled it.
    EXPECT_TRUE(first->Object().GetComponent<engine::BoxCollider>()->Enabled());
    // Looking only after a step also allows for leftovers that are removed at the end of a frame.
    Step(1);
    EXPECT_EQ(engine::GameObject::Find("Box"), nullptr) << "the rest of each copy is gone";
}

// Five of the six entries are unusable, yet only four "left out" warnings are expected, so one
// entry is dropped without that wording. The survivor is named "6 Content": a dropped entry still
// uses up its number.
TEST_F(CustomLevelLoadTest, HostileItemsAreLeftOutWithAWarning) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CustomLevel record("Hostile");
    record.LevelItemsInfo->push_back(Item("../Levels/Saws", {0, 0, 0}));
    record.LevelItemsInfo->push_back(Item("", {0, 0, 0}));
    record.LevelItemsInfo->push_back(Item("Nothing", {0, 0, 0}));
    record.LevelItemsInfo->push_back(Item("Box", {nan, 0, 0}));
    record.LevelItemsInfo->push_back(nullptr);
    record.LevelItemsInfo->push_back(Item("Box", {1, 1, 0}));
    record.ZorblingZonePosition = std::make_shared<CustomVector3>(std::numeric_limits<float>::infinity(), 0.0f, 0.0f);

    enginetest::LogCapture log;
    Level* level = LoadCustomLevel(record, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "left out"), 4);
    ASSERT_EQ(level->Owner().Children().size(), 1u);
    EXPECT_EQ(level->Owner().Children().front()->Name(), "6 Content");
    // A zone that is no place at all counts as standing at the start: nothing moves.
    EXPECT_EQ(level->GetTransform().Position(), glm::vec3(0.0f));
}

TEST_F(CustomLevelLoadTest, EachItemsSpeedReachesItsOwnCopyBeforeItsContentMoves) {
    struct Seen {
        std::string object;
        int speed;
        bool contentStillInside;
    };
    std::vector<Seen> seen;
    // The hook notes whether Content is still a child of the item at the moment of the call.
    // Loading later moves Content under the level, so a true value proves that the hook ran first.
    SetCustomLevelItemSpeed([&](engine::GameObject& item, int speed) {
        seen.push_back({item.Name(), speed, item.GetTransform().Find("Content") != nullptr});
    });
    CustomLevel record("Speeds");
    // A negative speed must arrive unchanged, and a speed of 0 must still cause a call.
    for (int speed : {7, -3, 0}) {
        record.LevelItemsInfo->push_back(Item("Box", {float(speed), 0, 0}));
        record.LevelItemsInfo->back()->Speed = speed;
    }
    LoadCustomLevel(record, nullptr);
    ASSERT_EQ(seen.size(), 3u);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].speed, record.LevelItemsInfo->at(i)->Speed);
        EXPECT_NE(seen[i].object.find("Box"), std::string::npos);
        EXPECT_TRUE(seen[i].contentStillInside);
    }
}

// Rocket gets a template that loads as well as Box's does, so only the palette's answer can keep
// it out.
TEST_F(CustomLevelLoadTest, ItemsTheirPaletteLacksAreLeftOut) {
    _assets.Write("LevelEditorItems/Rocket.template.json", BoxItem);
    LevelItemPalette::Install([](std::string_view name) { return name == "Box"; });
    CustomLevel record("Palette");
    record.LevelItemsInfo->push_back(Item("Rocket", {0, 0, 0}));
    record.LevelItemsInfo->push_back(Item("Box", {1, 0, 0}));
    enginetest::LogCapture log;
    Level* level = LoadCustomLevel(record, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "'Rocket' is not an item of the palette"), 1);
    ASSERT_EQ(level->Owner().Children().size(), 1u);
    EXPECT_EQ(level->Owner().Children().front()->Name(), "2 Content");
}

}  // namespace
