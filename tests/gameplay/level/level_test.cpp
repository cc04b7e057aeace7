// The level root: what it finds at creation, the launch of its spawners and the replay of
// what they spawned, and the prop placeholders' markers.

#include <gtest/gtest.h>

#include "app/app.h"
#include "game/game_types.h"
#include "engine/core/game_object.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/shape_renderer.h"
#include "engine/host/host.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "gameplay/hazards/spawner.h"
#include "gameplay/level/ground.h"
#include "gameplay/level/level.h"
#include "gameplay/level/prop.h"
#include "gameplay/level/prop_placeholder.h"
#include "tests/app/app_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using engine::GameObject;

// Starts as a new process does (own data folder, empty preferences, no application
// state), so colours read from the device settings are the defaults whatever ran before.
class LevelTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        RegisterGameTypes();
        engine::Tweens::Reset();
        // The list is static, so ids from an earlier test would otherwise still be there.
        Level::SpawnIds.clear();
    }
    void TearDown() override {
        // Tweens go before the base class tears down the objects they may still be animating.
        engine::Tweens::Reset();
        AppTest::TearDown();
    }

    /// An inactive box with a body: a spawner's template.
    static GameObject* Rock(GameObject* parent, const std::string& name) {
        auto* rock = GameObject::Create(name, parent);
        rock->AddComponent<engine::BoxCollider>();
        rock->AddComponent<engine::Rigidbody>();
        // The template itself must neither fall nor collide; only its spawned copies do.
        rock->SetActive(false);
        return rock;
    }

    // Both delays are 0, so the drops follow each other without a pause. The templates are
    // children named "rock0", "rock1" and so on, which keeps them apart from the "spawned" copies
    // that land under the same parent.
    static Spawner* AddSpawner(GameObject* parent, const std::string& name, int amount, int templates) {
        auto* go = GameObject::Create(name, parent);
        auto* spawner = go->AddComponent<Spawner>();
        spawner->_amount = amount;
        spawner->_minDelay = spawner->_maxDelay = 0.0f;
        for (int i = 0; i < templates; ++i) spawner->_templates.emplace_back(Rock(go, "rock" + std::to_string(i)));
        return spawner;
    }

    static PropPlaceholder* AddPlaceholder(GameObject* parent, const std::string& name) {
        auto* go = GameObject::Create(name, parent);
        auto* marker = GameObject::Create("marker", go);
        // A scale other than 1 lets a test tell a return to the marker's own size from a return to
        // the unit scale. The marker has to exist before PropPlaceholder is added.
        marker->GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
        return go->AddComponent<PropPlaceholder>();
    }

    static int CountChildrenNamed(const GameObject& parent, const std::string& prefix) {
        int n = 0;
        // rfind with position 0 can match only at the start of the name, so this is a prefix test.
        // Only direct children are counted.
        for (auto& child : parent.Children()) n += child->Name().rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

TEST_F(LevelTest, CreationFindsActivePlaceholdersAndSpawnersInHierarchyOrder) {
    auto* root = GameObject::Create("Saws(Clone)");
    // Kept inactive until the tree is complete, because the level collects its parts when it comes
    // to life.
    root->SetActive(false);
    auto* first = AddPlaceholder(root, "place a");
    auto* group = GameObject::Create("group", root);
    auto* second = AddPlaceholder(group, "place b");
    auto* hidden = GameObject::Create("hidden", root);
    AddPlaceholder(hidden, "place hidden");
    AddSpawner(hidden, "spawner hidden", 1, 1);
    // One placeholder and one spawner sit under this inactive object, and neither may appear in
    // the level's lists.
    hidden->SetActive(false);
    auto* spawnerA = AddSpawner(group, "spawner a", 1, 1);
    auto* spawnerB = AddSpawner(root, "spawner b", 1, 1);
    auto* level = root->AddComponent<Level>();
    root->SetActive(true);

    // The "(Clone)" ending of the object's name is dropped.
    EXPECT_EQ(level->Name, "Saws");
    ASSERT_EQ(level->PropPlaceholders.size(), 2u);
    EXPECT_EQ(level->PropPlaceholders[0].Get(), first);
    EXPECT_EQ(level->PropPlaceholders[1].Get(), second);
    // A placeholder's index is its position in the level's list, here place a and then place b
    // inside the group.
    EXPECT_EQ(first->Index(), 0);
    EXPECT_EQ(second->Index(), 1);
    EXPECT_EQ(second->GetLevel(), level);
    ASSERT_EQ(level->Spawners.size(), 2u);
    EXPECT_EQ(level->Spawners[0].Get(), spawnerA);
    EXPECT_EQ(level->Spawners[1].Get(), spawnerB);
}

// The root is active, so the level searches at AddComponent, when it has no children yet. What is
// added afterwards stays unknown to it, so both kinds of spawn leave the id list empty.
TEST_F(LevelTest, LevelMadeOnAnEmptyObjectFindsNothingAddedLater) {
    auto* root = GameObject::Create("CustomMy Level");
    auto* level = root->AddComponent<Level>();
    AddPlaceholder(root, "place");
    AddSpawner(root, "spawner", 3, 1);
    EXPECT_EQ(level->Name, "CustomMy Level");
    EXPECT_TRUE(level->PropPlaceholders.empty());
    level->Spawn();
    EXPECT_TRUE(Level::SpawnIds.empty());
    // A replay with no spawn record at all must pass quietly.
    level->SpawnForReplay(std::nullopt);
    EXPECT_TRUE(Level::SpawnIds.empty());
}

TEST_F(LevelTest, SpawnGivesEachRunItsOwnIdList) {
    auto* root = GameObject::Create("Meteor Shower");
    root->SetActive(false);
    // Four drops from three templates: the ids are picked at random, so only their range 0 to 2
    // can be checked.
    AddSpawner(root, "spawner a", 4, 3);
    AddSpawner(root, "spawner b", 2, 1);
    auto* level = root->AddComponent<Level>();
    root->SetActive(true);

    level->Spawn();
    // A copy, not a reference, so the second launch below cannot change it.
    SpawnIdList firstRun = Level::SpawnIds;
    ASSERT_EQ(firstRun.size(), 2u);
    EXPECT_EQ(firstRun[0].size(), 4u);
    for (int id : firstRun[0]) EXPECT_TRUE(id >= 0 && id < 3) << id;
    EXPECT_EQ(firstRun[1], (std::vector<std::int32_t>{0, 0}));  // one template: always 0

    // With zero delays, three frames are enough for all four drops.
    Step(3);
    EXPECT_EQ(CountChildrenNamed(level->Spawners[0]->Owner(), "spawned"), 4);
    level->Spawn();
    EXPECT_EQ(firstRun.size(), 2u);  // the earlier record keeps its own ids
    // Two lists, not four: a new launch replaces the static record and does not append to it.
    EXPECT_EQ(Level::SpawnIds.size(), 2u);
}

TEST_F(LevelTest, ReplaySpawnSkipsIdsTheLevelDoesNotHave) {
    auto* root = GameObject::Create("Meteor Shower");
    root->SetActive(false);
    Spawner* a = AddSpawner(root, "spawner a", 3, 2);
    Spawner* b = AddSpawner(root, "spawner b", 2, 1);
    auto* level = root->AddComponent<Level>();
    root->SetActive(true);

    enginetest::LogCapture log;
    // A record from another version of the level: an id past the templates, a negative
    // one, and no entry at all for the second spawner.
    level->SpawnForReplay(SpawnIdList{{1, 7, -1}});
    EXPECT_EQ(CountChildrenNamed(a->Owner(), "spawned"), 1);
    EXPECT_NE(a->Owner().GetTransform().Find("spawned0"), nullptr);
    EXPECT_EQ(CountChildrenNamed(b->Owner(), "spawned"), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "skipped"), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "spawner 1"), 1);

    auto* placed = a->Owner().GetTransform().Find("spawned0");
    ASSERT_NE(placed, nullptr);
    // A replayed object is kinematic, so gravity and contacts do not move it, and it is active
    // although its template is not.
    EXPECT_TRUE(placed->Object().GetComponent<engine::Rigidbody>()->IsKinematic());
    EXPECT_TRUE(placed->Object().ActiveSelf());
}

TEST_F(LevelTest, PlaceholderMarkerGrowsInAndShrinksAway) {
    auto* root = GameObject::Create("Simple Stairs");
    root->SetActive(false);
    auto* placeholder = AddPlaceholder(root, "place");
    auto* level = root->AddComponent<Level>();
    root->SetActive(true);
    // The marker is the placeholder's only child, so the first child is the right one.
    GameObject& marker = *placeholder->Owner().Children().front();

    level->SetPropPlaceholdersVisibility(false);
    // Hiding takes time: the placeholder is switched off once the marker has shrunk, which 30
    // frames cover.
    Step(30);
    EXPECT_FALSE(placeholder->Owner().ActiveSelf());

    // Hide at once followed by Show: the show wins and the marker grows from nothing.
    level->SetPropPlaceholdersVisibility(true);
    // Checked before any step: showing activates the placeholder at once and starts the marker
    // from exactly zero.
    EXPECT_TRUE(placeholder->Owner().ActiveSelf());
    EXPECT_EQ(marker.GetTransform().LocalScale(), glm::vec3(0.0f));
    level->SetPropPlaceholdersVisibility(false);
    level->SetPropPlaceholdersVisibility(true);
    // Twice the wait that was enough for hiding, so a shrink left running by the overridden hide
    // would have switched the placeholder off by now.
    Step(60);
    EXPECT_TRUE(placeholder->Owner().ActiveSelf());
    // Back to the scale set in AddPlaceholder, although the marker has been at zero in between.
    EXPECT_NEAR(marker.GetTransform().LocalScale().x, 2.0f, 1e-4f);
}

TEST_F(LevelTest, PlaceholderClickReachesListenersOnly) {
    auto* root = GameObject::Create("Simple Stairs");
    auto* level = root->AddComponent<Level>();
    // Added after the level, so it is not in the level's list; the click is passed on to listeners
    // all the same.
    auto* placeholder = AddPlaceholder(root, "place");
    level->PerformPropPlaceholderClick(placeholder);  // nobody listens: nothing happens
    PropPlaceholder* clicked = nullptr;
    auto token = level->PropPlaceholderClick.Add([&](PropPlaceholder* p) { clicked = p; });
    level->PerformPropPlaceholderClick(placeholder);
    EXPECT_EQ(clicked, placeholder);
}

TEST_F(LevelTest, PlaceholderIsTappedByAPressReleasedOverIt) {
    auto* cameraObject = GameObject::Create("camera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    cameraObject->AddComponent<engine::Camera>()->Size = 5.0f;
    auto* root = GameObject::Create("Simple Stairs");
    auto* placeholder = AddPlaceholder(root, "place");
    // The box reaches 0.8 from the centre, so the point (0.2, 0.3) lies on it and (3, 3) well
    // outside.
    placeholder->Owner().AddComponent<engine::BoxCollider>()->SetSize({1.6f, 1.6f});
    // Added last, because on an active root the level looks for placeholders right here.
    auto* level = root->AddComponent<Level>();
    ASSERT_EQ(placeholder->GetLevel(), level);
    int taps = 0;
    auto token = level->PropPlaceholderClick.Add([&](PropPlaceholder*) { ++taps; });
    Step(1);
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const glm::vec2 on = camera->WorldToScreen({0.2f, 0.3f, 0});
    const glm::vec2 off = camera->WorldToScreen({3.0f, 3.0f, 0});
    engine::Input& input = engine::Host::CurrentInput();
    struct Case {
        glm::vec2 down, up;
        int taps;
    };
    // A tap needs both ends on the placeholder: leaving it before the release, or arriving only
    // for the release, counts as none.
    for (Case c : {Case{on, on, 1}, Case{on, off, 0}, Case{off, on, 0}}) {
        taps = 0;
        input.InjectPointerDown(c.down);
        // Each Update turns the injected events into the input state that the following Step lets
        // the objects read.
        input.Update(nullptr);
        Step(1);
        input.InjectPointerMove(c.up);
        input.InjectPointerUp(c.up);
        input.Update(nullptr);
        Step(1);
        // A further round without events lets the release pass, so the next case starts from an
        // idle pointer.
        input.Update(nullptr);
        Step(1);
        EXPECT_EQ(taps, c.taps) << c.down.x << " -> " << c.up.x;
    }
}

TEST_F(LevelTest, PropWithGroundTakesTheBrighterGroundColourOnEveryShape) {
    App::Init();
    const engine::Color ground = App::GroundColors()[static_cast<size_t>(App::GetDeviceData()->GroundColor.Value())];

    auto* ramp = GameObject::Create("Small Ramp");
    ramp->SetActive(false);
    auto* surface = GameObject::Create("surface", ramp);
    surface->AddComponent<Ground>();
    auto* plain = surface->AddComponent<engine::ShapeRenderer>();
    auto* sign = GameObject::Create("sign", ramp)->AddComponent<engine::ShapeRenderer>();
    // Added while the ramp is inactive and its children are in place, so that Prop meets the
    // finished tree.
    ramp->AddComponent<Prop>();
    ramp->SetActive(true);
    // The sign has no Ground of its own and is only a sibling of the surface, yet it is tinted
    // too: one Ground inside the prop colours all its shapes. The factor applies to alpha as well
    // and nothing is clamped, so an alpha of 1 would become 1.25.
    for (auto* shape : {plain, sign}) {
        EXPECT_NEAR(shape->Tint.r, ground.r * 1.25f, 1e-5f);
        EXPECT_NEAR(shape->Tint.g, ground.g * 1.25f, 1e-5f);
        EXPECT_NEAR(shape->Tint.a, ground.a * 1.25f, 1e-5f);
    }

    auto* wall = GameObject::Create("Saw");
    auto* shape = wall->AddComponent<engine::ShapeRenderer>();
    wall->AddComponent<Prop>();
    // With no Ground in it, the prop keeps the untouched white tint.
    EXPECT_EQ(shape->Tint, engine::Color::White());
}

}  // namespace
