/*
 * Draws small meshes with a real headless renderer into an off-screen texture and judges the
 * result by single pixels read back from it. The fixture owns the window and a camera whose target
 * is that texture; a test places squares in the shared world, calls Render, and may change a mesh
 * and call it again. The combiner test compares the pictures before and after merging, so a
 * mistake in the merged geometry or colours shows up as differing pixels. The last test stands
 * apart: it needs no window and reads materials straight from JSON.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh_combiner.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/render_system.h"
#include "engine/graphics/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// 160x100 target, camera size 5 at the origin: 10 px per unit, world (0, 0) at pixel (80, 50).
class MeshTest : public enginetest::EngineTest {
protected:
    // The window has to exist before the target texture, because the texture is created from the
    // window's renderer. The camera stands at z = -10 so that meshes at z = 0 lie in front of it.
    void SetUp() override {
        EngineTest::SetUp();
        WindowDef def;
        def.headless = true;
        _window = std::make_unique<Window>(def);
        auto* go = GameObject::Create("camera");
        go->GetTransform().SetPosition({0, 0, -10});
        _camera = go->AddComponent<Camera>();
        _camera->BackgroundColor = Color::Black();
        _camera->TargetTexture = std::make_shared<Texture>(Texture::CreateTarget(_window->GetRenderer(), 160, 100));
    }
    // The world goes first, and the render system's window resources next, while the renderer they
    // were made with still exists; only then may the window go. _camera points into the world and
    // must not be used after the reset.
    void TearDown() override {
        World::Get().Reset();
        RenderSystem::ReleaseWindowResources();
        _window.reset();
        EngineTest::TearDown();
    }

    // ReadPixels reads from the current target, so the camera's texture is selected again after
    // drawing and deselected once the pixels are copied out.
    Image Render() {
        Renderer& r = _window->GetRenderer();
        RenderSystem::DrawCamera(r, *_camera);
        r.SetTarget(_camera->TargetTexture.get());
        Image pixels = r.ReadPixels();
        r.SetTarget(nullptr);
        return pixels;
    }

    /// A square of side `side` centred on the object.
    static MeshRenderer* Square(const char* name, GameObject* parent, glm::vec3 at, float side,
                                std::shared_ptr<Material> material) {
        auto* go = GameObject::Create(name, parent);
        go->GetTransform().SetPosition(at);
        auto* m = go->AddComponent<MeshRenderer>();
        float h = side / 2;
        // Corners run from the lower left: right, up, left. Both triangles share the diagonal 0-2,
        // so the first covers the lower right half and the second the upper left, which the
        // broken-mesh test relies on.
        m->Vertices = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        m->Triangles = {0, 1, 2, 0, 2, 3};
        m->SharedMaterial = std::move(material);
        return m;
    }

    // Each call makes a separate material, so two meshes share one only when a test passes the
    // same pointer to both.
    static std::shared_ptr<Material> MakeMaterial(const char* name, Color color) {
        auto material = std::make_shared<Material>();
        material->Name = name;
        material->MainColor = color;
        return material;
    }

    std::unique_ptr<Window> _window;
    Camera* _camera = nullptr;
};

TEST_F(MeshTest, DrawsVertexColoursTimesMaterialAndTint) {
    MeshRenderer* m = Square("quad", nullptr, {0, 0, 0}, 6, MakeMaterial("flat", Color{1, 1, 0.5f, 1}));
    m->Colors = {Color::White(), Color::White(), Color::Red(), Color::Red()};  // bottom white, top red
    m->GetTransform().SetLocalScale({2, 1, 1});                               // 12 wide, 6 high

    // Colour channels may be off by 8 because pixel centres lie slightly inside the edges and the
    // colour is interpolated there; alpha must match exactly.
    auto near = [](Color32 p, Color32 q) {
        return std::abs(p.r - q.r) <= 8 && std::abs(p.g - q.g) <= 8 && std::abs(p.b - q.b) <= 8 && p.a == q.a;
    };
    // The quad covers pixels 20 to 140 across and 20 to 80 down. Halfway up, the vertex colour is
    // (1, 0.5, 0.5); times the material's (1, 1, 0.5) that gives (1, 0.5, 0.25), or 255, 128, 64.
    Image pixels = Render();
    EXPECT_TRUE(near(pixels.GetPixel(80, 79), {255, 255, 128, 255}));  // bottom edge: white x material
    EXPECT_TRUE(near(pixels.GetPixel(80, 50), {255, 128, 64, 255}));   // halfway to red
    EXPECT_TRUE(near(pixels.GetPixel(80, 21), {255, 0, 0, 255}));      // top edge: red x material
    EXPECT_EQ(pixels.GetPixel(25, 50).a, 255);                           // 5.5 units left: inside the scaled quad
    EXPECT_EQ(pixels.GetPixel(15, 50), (Color32{0, 0, 0, 255}));         // 6.5 units left: outside

    // The tint multiplies on top of the other two: white x (1, 1, 0.5) x (0, 1, 1) = (0, 1, 0.5),
    // or 0, 255, 128.
    m->Tint = Color{0, 1, 1, 1};
    EXPECT_TRUE(near(Render().GetPixel(80, 79), {0, 255, 128, 255}));
}

TEST_F(MeshTest, TexturedMaterialSamplesByUv) {
    Image image(2, 1);
    image.SetPixel(0, 0, {255, 0, 0, 255});
    image.SetPixel(1, 0, {0, 0, 255, 255});
    auto material = MakeMaterial("textured", Color::White());
    material->Texture = std::make_shared<Sprite>(image);
    MeshRenderer* m = Square("quad", nullptr, {0, 0, 0}, 6, material);
    // V grows downwards: the bottom corners get 1 and the top ones 0. The quad spans pixels 50 to
    // 110, so pixel 60 has u of about 0.18 and pixel 100 about 0.84, both well away from the
    // border between the texels at 0.5.
    m->Uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

    Image pixels = Render();
    EXPECT_EQ(pixels.GetPixel(60, 50), (Color32{255, 0, 0, 255}));  // left half: left texel
    EXPECT_EQ(pixels.GetPixel(100, 50), (Color32{0, 0, 255, 255}));  // right half: right texel
}

TEST_F(MeshTest, BrokenMeshesDrawOnlyTheirValidTriangles) {
    MeshRenderer* m = Square("quad", nullptr, {0, 0, 0}, 6, MakeMaterial("flat", Color::Green()));
    m->Triangles = {0, 1, 2, 0, 2, 99, -1, 0, 1, 3};  // one good triangle, two bad, a stray index
    m->Colors = {Color::White()};                     // wrong count: ignored

    Image pixels = Render();
    // Pixel (100, 70) is about world (2, -2) and (60, 30) about (-2, 2), one on each side of the
    // shared diagonal. Pure green also shows that the single vertex colour was not applied.
    EXPECT_EQ(pixels.GetPixel(100, 70), (Color32{0, 255, 0, 255}));  // lower-right triangle
    EXPECT_EQ(pixels.GetPixel(60, 30), (Color32{0, 0, 0, 255}));     // upper-left one was dropped

    // A mesh without a material draws nothing, so the background shows through.
    m->SharedMaterial = nullptr;
    EXPECT_EQ(Render().GetPixel(100, 70), (Color32{0, 0, 0, 255}));
}

TEST_F(MeshTest, CombineMergesMeshesByMaterialWithTheSamePicture) {
    auto rock = MakeMaterial("Rock", Color{0.5f, 0.5f, 0.5f, 1});
    auto grass = MakeMaterial("Grass", Color::Green());
    auto* level = GameObject::Create("level");
    level->GetTransform().SetPosition({1, 0, 0});
    MeshRenderer* a = Square("a", level, {-4, 1, 0}, 2, rock);
    MeshRenderer* b = Square("b", level, {3, -1, 0}, 2, rock);
    // Rotation, uneven scale, tint and half-transparent vertices differ from those of a, yet the
    // merged mesh has one transform and one tint. They must therefore end up in its vertices and
    // vertex colours for the picture to stay the same.
    b->GetTransform().SetLocalEulerAngles({0, 0, 30});
    b->GetTransform().SetLocalScale({2, 1, 1});
    b->Tint = Color{1, 0, 0, 1};
    b->Colors = {Color::White(), Color::White(), Color{1, 1, 1, 0.5f}, Color{1, 1, 1, 0.5f}};
    MeshRenderer* c = Square("c", level, {0, 3, 0}, 2, grass);
    MeshRenderer* hidden = Square("inactive", level, {0, -3, 0}, 2, rock);
    hidden->Owner().SetActive(false);
    // Taken before Combine, which disables the source renderers.
    Image before = Render();

    std::vector<MeshRenderer*> merged = MeshCombiner::Combine(*level);

    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0]->Owner().Name(), "Rock objects");
    EXPECT_EQ(merged[0]->MeshName, "Rock mesh");
    EXPECT_EQ(merged[0]->SharedMaterial, rock);
    // Two quads of 4 vertices and 6 indices each. The inactive rock square is left out, otherwise
    // there would be 12 and 18.
    EXPECT_EQ(merged[0]->Vertices.size(), 8u);
    EXPECT_EQ(merged[0]->Triangles.size(), 12u);
    EXPECT_EQ(merged[0]->GetTransform().Parent(), &level->GetTransform());
    EXPECT_EQ(merged[0]->GetTransform().Position(), glm::vec3(0, 0, 0));
    EXPECT_FALSE(a->Enabled());
    EXPECT_FALSE(b->Enabled());
    EXPECT_TRUE(c->Enabled());  // alone in its material
    EXPECT_TRUE(hidden->Enabled());
    int drawing = 0;
    for (MeshRenderer* r : level->GetComponentsInChildren<MeshRenderer>())
        if (r->IsActiveAndEnabled()) ++drawing;
    // The merged mesh and the grass square. The inactive one is still enabled but does not count
    // as active.
    EXPECT_EQ(drawing, 2);

    Image after = Render();
    int differing = 0;
    for (int y = 0; y < before.Height(); ++y)
        for (int x = 0; x < before.Width(); ++x) {
            Color32 p = before.GetPixel(x, y), q = after.GetPixel(x, y);
            // One step per channel is allowed for rounding.
            if (std::abs(p.r - q.r) > 1 || std::abs(p.g - q.g) > 1 || std::abs(p.b - q.b) > 1) ++differing;
        }
    EXPECT_EQ(differing, 0);
    // Two black pictures would also be equal, so a pixel known to lie on a rock has to be lit.
    EXPECT_NE(after.GetPixel(40, 40), (Color32{0, 0, 0, 255}));  // the rock at (-3, 1) is drawn
}

TEST(MaterialCodecTest, EqualEntriesShareOneMaterialAndBadEntriesThrow) {
    // The entries read here contain no object references, so a resolver that finds nothing is
    // enough.
    struct NoRefs : RefResolver {
        Object* Resolve(const Json&) const override { return nullptr; }
    } refs;
    using Codec = FieldCodec<std::shared_ptr<Material>>;
    std::shared_ptr<Material> a, b, c;
    Codec::Read(Json{{"name", "Rock"}, {"color", {0.5, 0.5, 0.5, 1}}}, a, refs);
    Codec::Read(Json{{"name", "Rock"}, {"color", {0.5, 0.5, 0.5, 1}}}, b, refs);
    Codec::Read(Json{{"name", "Sand"}, {"color", {1, 1, 0, 1}}}, c, refs);
    ASSERT_TRUE(a);
    // Compares pointers, not contents: equal entries must yield the very same object while a still
    // holds it.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(a->Name, "Rock");
    EXPECT_FLOAT_EQ(a->MainColor.g, 0.5f);

    for (const Json& bad : {Json(3), Json::array({1, 2}), Json{{"name", 7}}, Json{{"color", "red"}}}) {
        std::shared_ptr<Material> out;
        EXPECT_THROW(Codec::Read(bad, out, refs), std::exception) << bad.dump();
    }
}

}  // namespace
