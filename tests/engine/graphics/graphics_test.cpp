#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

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

    /// A camera at the origin drawing into a black 160 x 100 target: 10 px per unit,
    /// the origin at pixel (80, 50).
    Camera* TargetCamera(Window& window) {
        Camera* camera = MakeCamera(5, {0, 0, -10});
        camera->BackgroundColor = Color::Black();
        camera->TargetTexture = std::make_shared<Texture>(Texture::CreateTarget(window.GetRenderer(), 160, 100));
        return camera;
    }

    /// The scene drawn through `camera` into its target, read back.
    static Image DrawIntoTarget(Renderer& renderer, const Camera& camera) {
        RenderSystem::DrawCamera(renderer, camera);
        renderer.SetTarget(camera.TargetTexture.get());
        Image pixels = renderer.ReadPixels();
        renderer.SetTarget(nullptr);
        return pixels;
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
    Window window(WindowDef{.headless = true});
    Camera* camera = TargetCamera(window);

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

    const Image pixels = DrawIntoTarget(window.GetRenderer(), *camera);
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

// Outlines as levels write them: crossing sides (a spring's zigzag), doubled corners,
// corners along a side and shapes far below a unit must all fill their whole area.
TEST(TriangulateTest, FillCoversTheAreaOfAnyOutline) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> outline;
        float area;
    };
    const float tiny = 1e-4f;
    const Case cases[] = {
        // Two lobes meeting where the sides cross, at (-1/44, 1/55).
        {"zigzag coil", {{-0.25f, 0.2f}, {0.25f, 0.1f}, {-0.25f, -0.05f}, {0.25f, -0.2f}}, 3.0f / 44},
        {"figure of eight", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 2},
        {"doubled corner", {{0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}}, 4},
        {"corner along a side", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 2}, {0, 2}}, 4},
        {"tiny square", {{0, 0}, {tiny, 0}, {tiny, tiny}, {0, tiny}}, tiny * tiny},
        {"tiny notch", {{0, 0}, {4 * tiny, 0}, {4 * tiny, 3 * tiny}, {2 * tiny, tiny}, {0, 3 * tiny}}, 8 * tiny * tiny},
        {"flat", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PolygonFill fill = FillPolygon(c.outline);
        ASSERT_GE(fill.points.size(), c.outline.size());
        EXPECT_TRUE(std::equal(c.outline.begin(), c.outline.end(), fill.points.begin()));
        ASSERT_EQ(fill.indices.size() % 3, 0u);
        float area = 0;
        for (size_t i = 0; i < fill.indices.size(); i += 3) {
            for (size_t k = 0; k < 3; ++k) ASSERT_LT(size_t(fill.indices[i + k]), fill.points.size());
            const glm::vec2 a = fill.points[size_t(fill.indices[i])], b = fill.points[size_t(fill.indices[i + 1])],
                            d = fill.points[size_t(fill.indices[i + 2])];
            area += std::abs((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) / 2;
        }
        EXPECT_NEAR(area, c.area, c.area * 1e-3f + 1e-12f);
    }
}

// Many-cornered outlines take the fast paths (a grid for crossings and for the corners
// an ear may hold); they must still fill exactly their area.
TEST(TriangulateTest, ManyCorneredOutlinesFillTheirWholeArea) {
    auto ring = [](int corners, auto radius) {
        std::vector<glm::vec2> points;
        for (int i = 0; i < corners; ++i) {
            const float a = 6.2831853f * float(i) / float(corners);
            points.push_back({radius(i) * std::cos(a), radius(i) * std::sin(a)});
        }
        return points;
    };
    std::vector<glm::vec2> comb{{0, 0}};
    for (int tooth = 0; tooth < 300; ++tooth) {
        const float x = float(tooth);
        comb.insert(comb.end(), {{x, 1}, {x + 0.25f, 3}, {x + 0.5f, 1}});
    }
    comb.push_back({300, 0});
    struct Case {
        const char* name;
        std::vector<glm::vec2> outline;
    };
    const Case cases[] = {
        {"cog of 1000 corners", ring(1000, [](int i) { return i % 2 == 0 ? 5.0f : 4.6f; })},
        {"disc of 1000 corners", ring(1000, [](int) { return 5.0f; })},
        {"ragged ring", ring(700, [](int i) { return 3.0f + float((i * 7919) % 13) / 13.0f; })},
        {"comb of 300 teeth", comb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float expected = 0;
        for (size_t i = 0; i < c.outline.size(); ++i) {
            const glm::vec2 a = c.outline[i], b = c.outline[(i + 1) % c.outline.size()];
            expected += (a.x * b.y - b.x * a.y) / 2;
        }
        const PolygonFill fill = FillPolygon(c.outline);
        EXPECT_EQ(fill.points.size(), c.outline.size()) << "a simple outline gains no crossings";
        float area = 0;
        for (size_t i = 0; i + 2 < fill.indices.size(); i += 3) {
            const glm::vec2 a = fill.points[size_t(fill.indices[i])], b = fill.points[size_t(fill.indices[i + 1])],
                            d = fill.points[size_t(fill.indices[i + 2])];
            const float twice = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
            EXPECT_GE(twice, 0) << "every triangle keeps the outline's turn";
            area += twice / 2;
        }
        // Corners that turn by almost nothing are dropped as flat: a sliver, no more.
        EXPECT_NEAR(area, std::abs(expected), std::abs(expected) * 1e-3f);
    }
}

// A shape keeps its fill between frames; moving its corners must fill the new outline.
TEST_F(GraphicsTest, AShapeWhoseCornersMoveDrawsItsNewOutline) {
    Window window(WindowDef{.headless = true});
    Camera* camera = TargetCamera(window);
    auto* shape = GameObject::Create("notch")->AddComponent<ShapeRenderer>();
    shape->Kind = ShapeKind::Polygon;
    shape->Points = {{-4, -3}, {4, -3}, {4, 3}, {0, -1}, {-4, 3}};
    shape->FillColor = shape->ShadeColor = Color::Red();
    shape->OutlineWidth = 0;
    auto at = [](const Image& pixels, float x, float y) { return pixels.GetPixel(int(80 + 10 * x), int(50 - 10 * y)); };

    const Image before = DrawIntoTarget(window.GetRenderer(), *camera);
    EXPECT_EQ(at(before, 0, 1.5f), (Color32{0, 0, 0, 255})) << "inside the notch";
    EXPECT_EQ(at(before, 0, -2), (Color32{255, 0, 0, 255}));

    shape->Points[3] = {0, 2.5f};  // the notch grows shallow
    const Image after = DrawIntoTarget(window.GetRenderer(), *camera);
    EXPECT_EQ(at(after, 0, 1.5f), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(at(after, 0, 2.8f), (Color32{0, 0, 0, 255}));
}

// Outlines from a damaged or hostile level file: not numbers, a star of 401 points
// whose sides cross tens of thousands of times. The fill ends with valid triangles.
TEST(TriangulateTest, DamagedOutlinesStillGiveValidTriangles) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<glm::vec2> star;
    for (int i = 0; i < 401; ++i) {
        const float a = 6.2831853f * float(i * 200 % 401) / 401;
        star.push_back({std::cos(a), std::sin(a)});
    }
    const std::vector<glm::vec2> outlines[] = {
        {{0, 0}, {nan, 1}, {1, 1}, {1, 0}},
        {{nan, nan}, {nan, nan}, {nan, nan}},
        {{0, 0}, {std::numeric_limits<float>::infinity(), 0}, {1, 1}},
        star,
    };
    for (const auto& outline : outlines) {
        const PolygonFill fill = FillPolygon(outline);
        ASSERT_EQ(fill.indices.size() % 3, 0u);
        for (int i : fill.indices) ASSERT_TRUE(i >= 0 && size_t(i) < fill.points.size());
    }
}

// A polygon shape whose sides cross is drawn filled and outlined, not dropped with an
// error; the notch between its lobes stays background.
TEST_F(GraphicsTest, ACoilShapeDrawsItsLobes) {
    Window window(WindowDef{.headless = true});
    Camera* camera = TargetCamera(window);
    auto* go = GameObject::Create("coil");
    go->GetTransform().SetLocalScale({10, 10, 1});
    auto* shape = go->AddComponent<ShapeRenderer>();
    shape->Kind = ShapeKind::Polygon;
    shape->Points = {{-0.25f, 0.2f}, {0.25f, 0.1f}, {-0.25f, -0.05f}, {0.25f, -0.2f}};
    shape->FillColor = shape->ShadeColor = Color::Red();
    shape->OutlineColor = Color::Blue();
    shape->OutlineWidth = 0.03f;

    const Image pixels = DrawIntoTarget(window.GetRenderer(), *camera);
    // y up: the lobes lie at the top and the bottom.
    auto at = [&](float x, float y) { return pixels.GetPixel(int(80 + 10 * x), int(50 - 10 * y)); };
    EXPECT_EQ(at(-1.2f, 1.4f), (Color32{255, 0, 0, 255}));   // upper lobe
    EXPECT_EQ(at(1.2f, -1.4f), (Color32{255, 0, 0, 255}));   // lower lobe
    EXPECT_EQ(at(-2.0f, 0.6f), (Color32{0, 0, 0, 255}));     // the notches either side of the crossing
    EXPECT_EQ(at(2.0f, 0.2f), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(at(0.0f, 1.5f), (Color32{0, 0, 255, 255}));    // outline along the top side
}

// Covers the whole output through every drawing path: rectangle fill, polygon batch,
// triangles, lines, upright and turned textures.
class Flood : public Drawable {
public:
    Color32 color;
    void Draw(const DrawContext& context) override {
        Renderer& renderer = context.renderer;
        const glm::vec2 size(renderer.OutputSize());
        renderer.FillRect({0, 0, size.x, size.y}, color);
        const Vertex quad[] = {{{0, 0}, color}, {{size.x, 0}, color}, {{size.x, size.y}, color}, {{0, size.y}, color}};
        const int sizes[] = {4};
        renderer.DrawPolygons(quad, sizes);
        renderer.FillConvexPolygon(quad);
        const glm::vec2 line[] = {{0, size.y / 2}, {size.x, size.y / 2}};
        renderer.DrawLines(line, false, color, size.y);
        const Texture texture = Texture::FromImage(renderer, Image(2, 2, color));
        renderer.DrawTexture(texture, RectF{0, 0, size.x, size.y});
        renderer.DrawTexture(texture, RotatedRect(size / 2.0f, size * 2.0f, 20));
    }
};

// Two cameras share the screen: one on the left half, one inset on the right. Each
// draws a flood of its own colour, which must stay inside its rect, with SDL's
// renderer and with the own rasterizer, on the window and into a target texture.
TEST_F(GraphicsTest, CamerasDrawOnlyInsideTheirViewports) {
    constexpr Color32 Black{0, 0, 0, 255}, Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, Grey{60, 60, 60, 255};
    for (const bool own : {true, false})
        for (const bool toTarget : {false, true}) {
            SCOPED_TRACE(std::string(own ? "own rasterizer" : "SDL renderer") + (toTarget ? ", target" : ", window"));
            ResetEngine();
            WindowDef def;
            def.width = 320;
            def.height = 200;
            def.headless = true;
            def.ownSoftwareRasterizer = own;
            Window window(def);
            Renderer& renderer = window.GetRenderer();
            std::shared_ptr<Texture> target;
            if (toTarget) target = std::make_shared<Texture>(Texture::CreateTarget(renderer, 320, 200));
            auto view = [&](RectF viewport, int layer, Color32 color, float depth) {
                Camera* camera = MakeCamera(5, {0, 0, -10});
                camera->Viewport = viewport;
                camera->CullingMask = 1u << layer;
                camera->Depth = depth;
                camera->BackgroundColor = Color::FromBytes(Grey.r, Grey.g, Grey.b);
                camera->TargetTexture = target;
                auto* go = GameObject::Create("flood");
                go->SetLayer(layer);
                go->AddComponent<Flood>()->color = color;
            };
            view({0, 0, 0.5f, 1}, 1, Red, 0);
            view({0.625f, 0.2f, 0.25f, 0.5f}, 2, Green, 1);  // x 200..280, y 40..140

            renderer.SetTarget(target.get());
            renderer.Clear(Black);
            renderer.SetTarget(nullptr);
            RenderSystem::DrawAll(renderer);
            renderer.SetTarget(target.get());
            const Image pixels = renderer.ReadPixels();
            renderer.SetTarget(nullptr);
            const struct {
                int x, y;
                Color32 expected;
            } probes[] = {
                {0, 0, Red}, {159, 199, Red}, {80, 100, Red},            // the left view, to its edges
                {160, 100, Black}, {319, 0, Black}, {240, 180, Black},  // neither view
                {199, 90, Black}, {280, 90, Black}, {240, 39, Black}, {240, 140, Black},  // just outside the inset
                {200, 40, Green}, {279, 139, Green}, {240, 90, Green},  // the inset, to its edges
            };
            for (const auto& p : probes)
                EXPECT_EQ(pixels.GetPixel(p.x, p.y), p.expected) << "at (" << p.x << ", " << p.y << ")";
        }
}

}  // namespace
