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
#include "app/game_types.h"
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
            for (auto* mesh : root->GetComponentsInChildren<engine::MeshRenderer>()) draws += mesh->Enabled();
            for (auto* shape : root->GetComponentsInChildren<engine::ShapeRenderer>()) draws += shape->Enabled();
        }
        return draws;
    }
};

// Only a drawing with nothing that moves or changes on it or above it is marked.
TEST_F(StaticSceneryTest, OnlyStillSceneryIsMarked) {
    GameObject* level = GameObject::Create("level");
    GameObject* ground = Drawn("ground", level);
    ground->AddComponent<engine::BoxCollider>();
    ground->AddComponent<Ground>();
    GameObject* decoration = Drawn("decoration under the ground", ground);
    GameObject* body = Drawn("kinematic platform", level);
    body->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    GameObject* onBody = Drawn("rail on the platform", body);
    GameObject* holder = GameObject::Create("speaker", level);
    holder->AddComponent<engine::AudioSource>();
    GameObject* underHolder = Drawn("cone", holder);
    GameObject* hidden = Drawn("hidden", level);
    hidden->SetActive(false);

    EXPECT_EQ(MarkStaticScenery(*level), 2u);
    const std::map<GameObject*, bool> expected = {{ground, true},  {decoration, true},   {body, false},
                                                  {onBody, false}, {underHolder, false}, {hidden, false}};
    for (const auto& [object, marked] : expected)
        EXPECT_EQ(object->GetComponent<StaticObject>() != nullptr, marked) << object->Name();
    EXPECT_EQ(MarkStaticScenery(*level), 0u) << "marking twice adds nothing";

    // A level carried by a body moves as a whole: nothing in it is still.
    GameObject* carried = GameObject::Create("carried level");
    carried->AddComponent<engine::Rigidbody>();
    Drawn("ground", GameObject::Create("level", carried));
    EXPECT_EQ(MarkStaticScenery(*carried->Children()[0]), 0u);
}

// Every built-in level: the same picture merged, far fewer draws, and nothing merged
// moves while the level's hazards run for two seconds.
TEST_F(StaticSceneryTest, EveryLevelDrawsTheSamePictureInFewerCalls) {
    engine::Window window(engine::WindowDef{.width = 480, .height = 270, .vsync = false, .headless = true});
    engine::Renderer& renderer = window.GetRenderer();
    const auto levels = engine::Assets::LoadAllTemplates("Levels/");
    ASSERT_FALSE(levels.empty());
    for (const auto& [name, tmpl] : levels) {
        SCOPED_TRACE(name);
        ResetEngine();
        GameObject* level = engine::Instantiate(*tmpl);
        ASSERT_NE(level, nullptr);
        App::SetLevelColors(nullptr, level);
        // As the run shows it: the prop places hidden.
        if (auto* placed = level->GetComponent<::Level>()) placed->SetPropPlaceholdersVisibility(false);
        // The camera takes in the whole level.
        glm::vec2 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
        for (auto* shape : level->GetComponentsInChildren<engine::ShapeRenderer>()) {
            const glm::vec3 at = shape->GetTransform().Position();
            low = glm::min(low, glm::vec2(at));
            high = glm::max(high, glm::vec2(at));
        }
        GameObject* cameraObject = GameObject::Create("camera");
        cameraObject->GetTransform().SetPosition({(low + high) * 0.5f, -10});
        auto* camera = cameraObject->AddComponent<engine::Camera>();
        camera->Size = std::max((high.y - low.y) * 0.5f, (high.x - low.x) * 0.5f * 270 / 480) + 3;
        auto picture = [&] {
            engine::RenderSystem::DrawCamera(renderer, *camera);
            return renderer.ReadPixels();
        };

        const engine::Image before = picture();
        const int drawsBefore = Draws();
        ASSERT_GT(BatchStaticScenery(*level, nullptr), 0u);
        const int drawsAfter = Draws();
        const engine::Image after = picture();
        EXPECT_LT(drawsAfter * 3, drawsBefore) << drawsBefore << " draws became " << drawsAfter;
        ASSERT_EQ(before.Width(), after.Width());
        ASSERT_EQ(before.Height(), after.Height());
        int differing = 0;
        for (int y = 0; y < before.Height(); ++y)
            for (int x = 0; x < before.Width(); ++x)
                if (!(before.GetPixel(x, y) == after.GetPixel(x, y))) ++differing;
        EXPECT_EQ(differing, 0);
        if (differing) { before.SavePng("/tmp/p/" + name + "-a.png"); after.SavePng("/tmp/p/" + name + "-b.png"); }
        std::printf("%-22s %4d draws -> %3d\n", name.c_str(), drawsBefore, drawsAfter);

        std::vector<std::pair<GameObject*, glm::vec3>> still;
        for (auto* mark : level->GetComponentsInChildren<StaticObject>())
            still.emplace_back(&mark->Owner(), mark->GetTransform().Position());
        Step(120);
        for (const auto& [object, at] : still)
            EXPECT_EQ(object->GetTransform().Position(), at) << object->Name() << " moved";
    }
}

}  // namespace
