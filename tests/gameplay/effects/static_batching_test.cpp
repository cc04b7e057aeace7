// Static batching: static scenery merged by material draws the same picture in fewer calls.

#include "gameplay/effects/static_batch_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics_types.h"
#include "engine/graphics/render_system.h"
#include "engine/graphics/shape_renderer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/render/window.h"
#include "gameplay/effects/effects_types.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;

// Builds static pieces, lets a StaticBatchManager merge them, and checks the result in three ways:
// the shape of the merged mesh, the moment of the merge, and the rendered pixels before and after.
// Pieces are grouped by the material they share, so tests hand the same pointer from this helper
// to the pieces meant to merge. The pieces come first, then Batcher, then a Step, after which the
// merged objects are looked up by name beneath the manager's object. Pointers to renderers that
// were merged away must not be used after that Step.
std::shared_ptr<Material> MakeMaterial(const char* name, engine::Color color) {
    auto material = std::make_shared<Material>();
    material->Name = name;
    material->MainColor = color;
    return material;
}

class StaticBatchingTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterGraphicsTypes();
        engine::RegisterPhysicsTypes();
        RegisterEffectsTypes();
    }

    /// A square (or a triangle) of side 1 around the object, marked static unless told not.
    static MeshRenderer* Piece(const char* name, const std::shared_ptr<Material>& material, glm::vec3 position,
                               bool isStatic = true, GameObject* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent);
        // This sets the world position, also under a parent; a caller that wants a placement
        // relative to the parent overrides it afterwards, as the stairs do.
        object->GetTransform().SetPosition(position);
        if (isStatic) object->AddComponent<StaticObject>();
        auto* mesh = object->AddComponent<MeshRenderer>();
        mesh->Vertices = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        // Two triangles share the diagonal from corner 0 to corner 2, so each piece adds 4
        // vertices and 6 indices to a merged mesh.
        mesh->Triangles = {0, 1, 2, 0, 2, 3};
        mesh->SharedMaterial = material;
        return mesh;
    }

    static StaticBatchManager* Batcher(StaticBatchCallType when = StaticBatchCallType::OnCreation) {
        GameObject* object = GameObject::Create("batching");
        // Kept inactive until _batchCall is set, so that the manager does not wake with the
        // default timing.
        object->SetActive(false);
        object->AddComponent<StaticBatchManager>()->_batchCall = when;
        object->SetActive(true);
        return object->GetComponent<StaticBatchManager>();
    }
};

TEST_F(StaticBatchingTest, MeshesSharingAMaterialMergeIntoOneObject) {
    auto rock = MakeMaterial("Rock", engine::Color(0.5f, 0.4f, 0.3f, 1));
    auto grass = MakeMaterial("Grass", engine::Color(0.2f, 0.8f, 0.2f, 1));
    Piece("a", rock, {0, 0, 0});
    Piece("b", rock, {2, 0, 0});
    MeshRenderer* c = Piece("c", rock, {4, 1, 0});
    c->Owner().AddComponent<engine::BoxCollider>();
    MeshRenderer* lone = Piece("lone grass", grass, {0, 3, 0});
    MeshRenderer* moving = Piece("moving rock", rock, {0, -3, 0}, false);
    // A static object with nothing to draw must pass through the merge without harm.
    GameObject* bare = GameObject::Create("static without renderer");
    bare->AddComponent<StaticObject>();

    Batcher();
    Step();

    // The merged object is a child of the manager's object and takes its name from the material,
    // here "Rock" followed by " objects".
    GameObject* merged = GameObject::Find("batching/Rock objects");
    ASSERT_NE(merged, nullptr);
    auto* mesh = merged->GetComponent<MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->MeshName, "Rock mesh");
    EXPECT_EQ(mesh->SharedMaterial, rock);
    // Three rock pieces give 3 * 4 = 12 vertices and 3 * 6 = 18 indices; the moving rock is not
    // among them.
    EXPECT_EQ(mesh->Vertices.size(), 12u);
    EXPECT_EQ(mesh->Triangles.size(), 18u);
    // The merged object stays at the origin, so its world-space vertices are not shifted a second
    // time. The third piece starts at index 2 * 4 = 8, and its first corner is (4 - 0.5, 1 - 0.5)
    // = (3.5, 0.5).
    EXPECT_EQ(merged->GetTransform().Position(), glm::vec3(0.0f));
    // The vertices are in world space: the third piece's first corner.
    EXPECT_EQ(mesh->Vertices[8], glm::vec2(3.5f, 0.5f));

    EXPECT_EQ(GameObject::Find("batching/Grass objects"), nullptr) << "a group of one is dropped again";
    EXPECT_TRUE(lone->Owner().GetComponent<MeshRenderer>());
    EXPECT_TRUE(moving->Owner().GetComponent<MeshRenderer>()) << "moving objects keep their own renderer";
    // The object is found again by name because c pointed at the renderer that the merge has
    // removed.
    GameObject* third = GameObject::Find("c");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_NE(third->GetComponent<engine::BoxCollider>(), nullptr) << "members keep everything but their drawing";
}

TEST_F(StaticBatchingTest, TheMergeRunsOnceAtTheChosenTime) {
    auto rock = MakeMaterial("Rock", engine::Color::White());
    Piece("a", rock, {0, 0, 0});
    Piece("b", rock, {1, 0, 0});
    StaticBatchManager* later = Batcher(StaticBatchCallType::BeforeFirstFrame);
    // With BeforeFirstFrame, activation alone must not merge anything; the Step below does.
    EXPECT_FALSE(later->IsBatched());
    // Scenery made after the manager but before its first frame is merged too.
    Piece("c", rock, {2, 0, 0});
    Step();
    ASSERT_TRUE(later->IsBatched());
    auto* mesh = GameObject::Find("batching/Rock objects")->GetComponent<MeshRenderer>();
    EXPECT_EQ(mesh->Vertices.size(), 12u);

    // Objects that appear later stay as they are.
    Piece("d", rock, {3, 0, 0});
    // Two new pieces with one material would form a valid group, so a second merge would show up
    // in the checks below.
    Piece("e", rock, {4, 0, 0});
    // An explicit call after the merge must change nothing.
    later->Batch();
    Step();
    EXPECT_TRUE(GameObject::Find("d")->GetComponent<MeshRenderer>());
    EXPECT_EQ(mesh->Vertices.size(), 12u);
}

// The merged level must look exactly like the level drawn piece by piece: placement,
// turns, scales, parents, tints, vertex colours and drawing order all survive.
TEST_F(StaticBatchingTest, ABatchedLevelDrawsTheSamePicture) {
    engine::Window window(engine::WindowDef{.width = 320, .height = 200, .vsync = false, .headless = true});
    engine::Renderer& renderer = window.GetRenderer();
    GameObject* cameraObject = GameObject::Create("camera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->Size = 5;

    auto rock = MakeMaterial("Rock", engine::Color(0.55f, 0.45f, 0.35f, 1));
    auto ice = MakeMaterial("Ice", engine::Color(0.7f, 0.9f, 1.0f, 0.6f));  // see-through: overlaps show
    GameObject* stairs = GameObject::Create("stairs");
    stairs->GetTransform().SetPosition({-3, -2, 0});
    stairs->GetTransform().SetEulerAngles({0, 0, 10});
    stairs->GetTransform().SetLocalScale({1.5f, 1.2f, 1});
    for (int i = 0; i < 6; ++i) {
        MeshRenderer* step = Piece("step", rock, {0, 0, 0}, true, stairs);
        step->GetTransform().SetLocalPosition({0.8f * float(i), 0.5f * float(i), 0});
        // A turned child under a parent scaled 1.5 by 1.2 comes out sheared, which no single
        // position, angle and scale can express. The merge has to carry the corners through the
        // whole chain of transforms.
        step->GetTransform().SetLocalEulerAngles({0, 0, 7.0f * float(i)});
        // Green falls from 1 to 0.5 over the six steps, so one tint for the whole merged mesh
        // could not reproduce them.
        step->Tint = engine::Color(1, 1 - 0.1f * float(i), 1, 1);
    }
    for (int i = 0; i < 5; ++i) {
        MeshRenderer* pane = Piece("pane", ice, {-4.0f + 1.7f * float(i), 1.0f + 0.3f * float(i), 0});
        pane->GetTransform().SetLocalScale({1.4f, 0.8f + 0.2f * float(i), 1});
        // One colour for each of the four corners made by Piece, in the same order.
        pane->Colors = {engine::Color(1, 1, 1, 1), engine::Color(1, 0.5f, 0.5f, 1), engine::Color(0.5f, 1, 0.5f, 0.5f),
                        engine::Color(1, 1, 1, 0.8f)};
        pane->SortingOrder = 2;
    }
    // A moving piece between the two kinds of scenery keeps its place in the order.
    MeshRenderer* cart = Piece("cart", MakeMaterial("Cart", engine::Color(0.9f, 0.2f, 0.2f, 1)), {0.5f, 0.8f, 0}, false);
    // The stairs keep the default order, followed by the cart at 1, the panes at 2, the front rock
    // at 3 and the shapes at 4.
    cart->SortingOrder = 1;
    // One material at two sorting orders: the two groups must stay apart.
    Piece("front rock", rock, {1.5f, 1.1f, 0})->SortingOrder = 3;
    // Outlined, shaded shapes of every kind, turned, scaled and tinted, as levels draw
    // their ground; one see-through.
    const struct {
        engine::ShapeKind kind;
        glm::vec3 at;
        float angle;
        glm::vec2 scale;
        engine::Color tint;
        // Rows that give no list of their own take these five points.
        std::vector<glm::vec2> points = {{-1, -1}, {1, -1}, {1.2f, 0.4f}, {0, 0}, {-0.8f, 1}};  // not convex
    } shapes[] = {
        {engine::ShapeKind::Rectangle, {-3.5f, -3.5f, 0}, 0, {4, 1}, engine::Color::White()},
        {engine::ShapeKind::Rectangle, {2.5f, -2.5f, 0}, -20, {3, 0.8f}, engine::Color(0.9f, 0.8f, 0.7f, 1)},
        {engine::ShapeKind::Circle, {4.5f, 1.5f, 0}, 0, {1.5f, 1.5f}, engine::Color(1, 1, 1, 0.7f)},
        {engine::ShapeKind::Polygon, {-1.0f, -1.0f, 0}, 35, {1.2f, 1.2f}, engine::Color::White()},
        // A spring coil: one zigzag outline whose sides cross.
        {engine::ShapeKind::Polygon, {-1.5f, 2.5f, 0}, 0, {2, 2}, engine::Color::White(),
         {{-0.25f, 0.2f}, {0.25f, 0.1f}, {-0.25f, -0.05f}, {0.25f, -0.2f}}},
    };
    for (const auto& c : shapes) {
        GameObject* object = GameObject::Create("ground shape");
        object->GetTransform().SetPosition(c.at);
        object->GetTransform().SetEulerAngles({0, 0, c.angle});
        object->GetTransform().SetLocalScale({c.scale, 1});
        object->AddComponent<StaticObject>();
        auto* shape = object->AddComponent<engine::ShapeRenderer>();
        shape->Kind = c.kind;
        shape->Points = c.points;
        shape->FillColor = engine::Color::FromBytes(120, 160, 90);
        shape->ShadeColor = engine::Color::FromBytes(70, 100, 50);
        shape->OutlineWidth = 0.06f;
        shape->Tint = c.tint;
        shape->SortingOrder = 4;
    }

    // Draws through the same renderer and camera on both calls, so a difference can come only from
    // the scenery.
    auto picture = [&] {
        engine::RenderSystem::DrawCamera(renderer, *camera);
        return renderer.ReadPixels();
    };
    // Must be taken before Batcher runs, while the pieces still have their own renderers.
    const engine::Image before = picture();
    Batcher();
    Step();
    const engine::Image after = picture();

    int drawers = 0;
    // Walking down from every root also reaches the merged objects, which hang below the manager's
    // object.
    for (GameObject* root : engine::World::Get().Roots())
        drawers += int(root->GetComponentsInChildren<MeshRenderer>().size());
    // Thirteen mesh renderers and five shapes shrink to five drawers. The front rock is alone at
    // its order and keeps its own renderer, while the shapes become one mesh.
    EXPECT_EQ(drawers, 5) << "rock at two orders, ice, the cart and the shapes";
    int shapesLeft = 0;
    for (GameObject* root : engine::World::Get().Roots())
        shapesLeft += int(root->GetComponentsInChildren<engine::ShapeRenderer>().size());
    EXPECT_EQ(shapesLeft, 0);

    // Equal sizes are asserted first because the loop reads both images with the bounds of the
    // first.
    ASSERT_EQ(before.Width(), after.Width());
    ASSERT_EQ(before.Height(), after.Height());
    int differing = 0;
    for (int y = 0; y < before.Height(); ++y)
        for (int x = 0; x < before.Width(); ++x)
            if (!(before.GetPixel(x, y) == after.GetPixel(x, y))) ++differing;
    // There is no tolerance: a single pixel that differs in any way fails the test.
    EXPECT_EQ(differing, 0);
}

}  // namespace
