#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/render_system.h"
#include "engine/graphics/shape_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

class GraphicsTest : public enginetest::EngineTest {
protected:
    Camera* MakeCamera(float size, glm::vec3 position) {
        auto* go = GameObject::Create("camera");
        go->GetTransform().SetPosition(position);
        auto* camera = go->AddComponent<Camera>();
        camera->Size = size;
        return camera;
    }
};

TEST_F(GraphicsTest, CameraMapsWorldToPixelsAndBack) {
    Camera* camera = MakeCamera(5, {2, 1, -10});  // 1280x720 without a window: 72 px per unit
    EXPECT_EQ(camera->WorldToScreen({2, 1, 0}), glm::vec2(640, 360));
    EXPECT_EQ(camera->WorldToScreen({2, 6, 0}), glm::vec2(640, 0));
    glm::vec3 back = camera->ScreenToWorld({100, 700});
    glm::vec2 again = camera->WorldToScreen(back);
    EXPECT_NEAR(again.x, 100, 1e-3);
    EXPECT_NEAR(again.y, 700, 1e-3);

    camera->Viewport = {0.5f, 0, 0.5f, 1};  // right half: aspect 640/720
    EXPECT_NEAR(camera->Aspect(), 640.0f / 720.0f, 1e-6);
    EXPECT_EQ(camera->WorldToScreen({2, 1, 0}), glm::vec2(960, 360));
}

TEST_F(GraphicsTest, ShapesDrawIntoATargetTextureInSortingOrder) {
    WindowDef def;
    def.headless = true;
    Window window(def);
    Camera* camera = MakeCamera(5, {0, 0, -10});
    camera->BackgroundColor = Color::Black();
    camera->TargetTexture = std::make_shared<Texture>(Texture::CreateTarget(window.GetRenderer(), 160, 100));

    auto square = [](const char* name, glm::vec3 at, Color color, int order) {
        auto* go = GameObject::Create(name);
        go->GetTransform().SetPosition(at);
        auto* s = go->AddComponent<ShapeRenderer>();
        s->Size = {4, 4};
        s->FillColor = s->ShadeColor = color;
        s->OutlineWidth = 0;
        s->SortingOrder = order;
    };
    square("red on top", {0, 0, 0}, Color::Red(), 2);
    square("blue below", {1, 0, 0}, Color::Blue(), 1);

    window.GetRenderer().SetTarget(camera->TargetTexture.get());
    RenderSystem::DrawCamera(window.GetRenderer(), *camera);
    window.GetRenderer().SetTarget(camera->TargetTexture.get());
    Image pixels = window.GetRenderer().ReadPixels();
    window.GetRenderer().SetTarget(nullptr);
    // 10 px per unit; the centre is (80, 50).
    auto at = [&](int x, int y) { return pixels.GetPixel(x, y); };
    EXPECT_EQ(at(80, 50), (Color32{255, 0, 0, 255}));   // red drawn over blue
    EXPECT_EQ(at(105, 50), (Color32{0, 0, 255, 255}));  // blue only
    EXPECT_EQ(at(5, 5), (Color32{0, 0, 0, 255}));       // background
}

TEST(TriangulateTest, ConcavePolygonsBecomeTrianglesCoveringTheirArea) {
    struct Case {
        std::vector<glm::vec2> points;
        size_t triangles;
        float area;
    };
    const Case cases[] = {
        {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 2, 4},
        {{{0, 0}, {0, 2}, {2, 2}, {2, 0}}, 2, 4},                       // clockwise
        {{{0, 0}, {4, 0}, {4, 3}, {2, 1}, {0, 3}}, 3, 8},               // a notch: concave
        {{{-12, -6}, {12, -6}, {12, -1}, {4, -1}, {1.5f, 0}, {-1, -1}, {-12, -1}}, 5, 24 * 5 + 2.5f * 1 * 0.5f * 2},
        {{{0, 0}, {1, 1}, {2, 2}}, 0, 0},                               // degenerate
    };
    for (const Case& c : cases) {
        std::vector<int> idx = TriangulatePolygon(c.points);
        EXPECT_EQ(idx.size(), c.triangles * 3);
        float area = 0;
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            glm::vec2 a = c.points[idx[i]], b = c.points[idx[i + 1]], d = c.points[idx[i + 2]];
            area += std::abs((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) / 2;
        }
        EXPECT_NEAR(area, c.area, 1e-3);
    }
}

}  // namespace
