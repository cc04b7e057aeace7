// The run merges a level's still scenery: only what can never move is merged, and every
// built-in level looks the same merged, in far fewer draws.

#include "gameplay/run/static_scenery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "app/app.h"
#include "game/game_types.h"
#include "engine/audio/audio_source.h"
#include "engine/core/assets.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/render_system.h"
#include "engine/graphics/shape_renderer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/window.h"
#include "gameplay/effects/static_batch_collection.h"
#include "gameplay/level/ground.h"
#include "gameplay/level/level.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;

class StaticSceneryTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterGameTypes();
    }

    static GameObject* Drawn(const char* name, GameObject* parent) {
        GameObject* object = GameObject::Create(name, parent);
        object->AddComponent<engine::ShapeRenderer>();
        return object;
    }

    /// Every renderer that draws a call of its own.
    static int Draws() {
        int draws = 0;
        for (GameObject* root : engine::World::Get().Roots()) {
            for (auto* mesh : root->GetComponentsInChildren<engine::MeshRenderer>()) draws += mesh->IsActiveAndEnabled();
            for (auto* shape : root->GetComponentsInChildren<engine::ShapeRenderer>())
                draws += shape->IsActiveAndEnabled();
        }
        return draws;
    }
};

// Only an opaque drawing with nothing that moves or changes on it or above it is
// marked, and only where merging keeps its place in the drawing order.
TEST_F(StaticSceneryTest, OnlyStillSceneryIsMarked) {
    GameObject* level = GameObject::Create("level");
    GameObject* ground = Drawn("ground", level);
    ground->AddComponent<engine::BoxCollider>();
    ground->AddComponent<Ground>();
    GameObject* decoration = Drawn("decoration under the ground", ground);
    GameObject* glass = Drawn("glass", level);
    glass->GetComponent<engine::ShapeRenderer>()->FillColor.a = 0.5f;
    GameObject* body = Drawn("kinematic platform", level);
    body->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    GameObject* onBody = Drawn("rail on the platform", body);
    GameObject* holder = GameObject::Create("speaker", level);
    holder->AddComponent<engine::AudioSource>();
    GameObject* underHolder = Drawn("cone", holder);
    GameObject* hidden = Drawn("hidden", level);
    hidden->SetActive(false);
    for (GameObject* moving : {glass, body, onBody, underHolder})
        moving->GetComponent<engine::ShapeRenderer>()->SortingOrder = 5;
    // Made before a moving drawing at its own sorting order: merged, it would draw
    // after the saw instead of before it.
    GameObject* behindSaw = Drawn("behind the saw", level);
    behindSaw->GetComponent<engine::ShapeRenderer>()->SortingOrder = 7;
    GameObject* saw = Drawn("saw", level);
    saw->AddComponent<engine::Rigidbody>();
    saw->GetComponent<engine::ShapeRenderer>()->SortingOrder = 7;
    GameObject* overSaw = Drawn("over the saw", level);
    overSaw->GetComponent<engine::ShapeRenderer>()->SortingOrder = 7;

    EXPECT_EQ(MarkStaticScenery(*level), 3u);
    const std::map<GameObject*, bool> expected = {
        {ground, true},       {decoration, true}, {glass, false},     {body, false},     {onBody, false},
        {underHolder, false}, {hidden, false},    {behindSaw, false}, {overSaw, true}, {saw, false}};
    for (const auto& [object, marked] : expected)
        EXPECT_EQ(object->GetComponent<StaticObject>() != nullptr, marked) << object->Name();
    EXPECT_EQ(MarkStaticScenery(*level), 0u) << "marking twice adds nothing";

    // A level carried by a body moves as a whole: nothing in it is still.
    GameObject* carried = GameObject::Create("carried level");
    carried->AddComponent<engine::Rigidbody>();
    Drawn("ground", GameObject::Create("level", carried));
    EXPECT_EQ(MarkStaticScenery(*carried->Children()[0]), 0u);
}

// Every built-in level: the same picture merged, its still scenery in a few draws, and
// nothing merged moves while the level's hazards run for two seconds.
TEST_F(StaticSceneryTest, EveryLevelDrawsTheSamePictureInFewerCalls) {
    engine::Window window(engine::WindowDef{.width = 960, .height = 540, .vsync = false, .headless = true});
    engine::Renderer& renderer = window.GetRenderer();
    const auto levels = engine::Assets::LoadAllTemplates("Levels/");
    ASSERT_FALSE(levels.empty());
    for (const auto& [name, tmpl] : levels) {
        SCOPED_TRACE(name);
        ResetEngine();
        GameObject* level = engine::Instantiate(*tmpl);
        ASSERT_NE(level, nullptr);
        Step();
        App::SetLevelColors(nullptr, level);
        // As the run shows it: the prop places hidden.
        if (auto* placed = level->GetComponent<::Level>()) placed->SetPropPlaceholdersVisibility(false);
        // Views across the whole level at the zoom of a 1080-pixel screen showing 20 m,
        // where even the thinnest outlines are wider than a pixel (merged outlines keep
        // their width in metres; drawn ones never go below a pixel).
        glm::vec2 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
        for (auto* shape : level->GetComponentsInChildren<engine::ShapeRenderer>()) {
            const glm::vec3 at = shape->GetTransform().Position();
            low = glm::min(low, glm::vec2(at));
            high = glm::max(high, glm::vec2(at));
        }
        GameObject* cameraObject = GameObject::Create("camera");
        auto* camera = cameraObject->AddComponent<engine::Camera>();
        camera->Size = 5;
        const glm::vec2 view(camera->Size * 2 * 960 / 540, camera->Size * 2);
        auto picture = [&] {
            std::vector<engine::Image> tiles;
            for (float y = low.y; y < high.y + view.y; y += view.y)
                for (float x = low.x; x < high.x + view.x; x += view.x) {
                    cameraObject->GetTransform().SetPosition({x, y, -10});
                    engine::RenderSystem::DrawCamera(renderer, *camera);
                    tiles.push_back(renderer.ReadPixels());
                }
            return tiles;
        };

        const std::vector<engine::Image> before = picture();
        const int drawsBefore = Draws();
        const int still = int(BatchStaticScenery(*level, nullptr));
        const int drawsAfter = Draws();
        const int merged = int(GameObject::Find("Static batching")->GetComponentsInChildren<engine::MeshRenderer>().size());
        const std::vector<engine::Image> after = picture();
        // The ground, the walls and the still decoration, the painted backdrop and the lips
        // along the grounds' tops: a handful of merged draws.
        EXPECT_GT(still, 4);
        EXPECT_LE(merged, 7);
        EXPECT_LE(drawsAfter, drawsBefore - still / 2);
        ASSERT_EQ(before.size(), after.size());
        int differing = 0;
        for (size_t i = 0; i < before.size(); ++i)
            for (int y = 0; y < before[i].Height(); ++y)
                for (int x = 0; x < before[i].Width(); ++x)
                    if (!(before[i].GetPixel(x, y) == after[i].GetPixel(x, y))) ++differing;
        EXPECT_EQ(differing, 0);
        std::printf("%-22s %3d draws, %3d after merging %3d still pieces into %d\n", name.c_str(), drawsBefore,
                    drawsAfter, still, merged);

        struct Place {
            GameObject* object;
            glm::vec3 at;
            glm::quat turn;
        };
        std::vector<Place> places;
        for (auto* mark : level->GetComponentsInChildren<StaticObject>())
            places.push_back({&mark->Owner(), mark->GetTransform().Position(), mark->GetTransform().Rotation()});
        Step(120);
        for (const auto& place : places) {
            EXPECT_EQ(place.object->GetTransform().Position(), place.at) << place.object->Name() << " moved";
            EXPECT_EQ(place.object->GetTransform().Rotation(), place.turn) << place.object->Name() << " turned";
        }
    }
}

}  // namespace
