// The fill of many-cornered polygon shapes, as custom levels and hand-drawn scenery
// carry them: the triangulation alone, and a shape drawn frame after frame through a
// camera (1280 x 720, headless).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/render_system.h"
#include "engine/graphics/shape_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"

namespace {

using namespace engine;

// A cog: `corners` corners on two radii in turn, so half of them are reflex.
std::vector<glm::vec2> Cog(int corners) {
    std::vector<glm::vec2> points;
    for (int i = 0; i < corners; ++i) {
        const float a = 6.2831853f * float(i) / float(corners);
        const float r = i % 2 == 0 ? 5.0f : 4.6f;
        points.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return points;
}

// A round outline of `corners` corners: convex, none reflex.
std::vector<glm::vec2> Disc(int corners) {
    std::vector<glm::vec2> points;
    for (int i = 0; i < corners; ++i) {
        const float a = 6.2831853f * float(i) / float(corners);
        points.push_back({5.0f * std::cos(a), 5.0f * std::sin(a)});
    }
    return points;
}

// range(0): corners; range(1): 0 a cog, 1 a disc.
void BM_FillPolygon(benchmark::State& state) {
    const int corners = int(state.range(0));
    const std::vector<glm::vec2> outline = state.range(1) == 0 ? Cog(corners) : Disc(corners);
    for (auto _ : state) {
        PolygonFill fill = FillPolygon(outline);
        benchmark::DoNotOptimize(fill.indices.data());
    }
    state.SetComplexityN(corners);
}
BENCHMARK(BM_FillPolygon)->ArgsProduct({{100, 1000}, {0, 1}})->Unit(benchmark::kMillisecond);

// One frame of a camera drawing a 1000-corner cog shape into a 1280 x 720 target.
void BM_DrawManyCorneredShape(benchmark::State& state) {
    World::Get().Reset();
    Window window(WindowDef{.headless = true});
    auto* cameraObject = GameObject::Create("camera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->Size = 6;
    camera->TargetTexture = std::make_shared<Texture>(Texture::CreateTarget(window.GetRenderer(), 1280, 720));
    auto* shape = GameObject::Create("cog")->AddComponent<ShapeRenderer>();
    shape->Kind = ShapeKind::Polygon;
    shape->Points = Cog(int(state.range(0)));
    shape->FillColor = Color::Red();
    shape->ShadeColor = Color::Blue();
    for (auto _ : state) RenderSystem::DrawCamera(window.GetRenderer(), *camera);
    World::Get().Reset();
}
BENCHMARK(BM_DrawManyCorneredShape)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
