// A whole frame of a busy level with its interface, as the game draws it headless:
// 500 sprites in the world, 200 interface elements (boxes, plain panels, icons) and
// 50 text labels on a 1920 x 1080 canvas scaled to the 1280 x 720 window, through
// the frame loop (layout, pointer, widgets, drawing) and presented. The goal is a
// frame under 8 ms with the software renderer.
//
// Arguments: turned (0: sprites upright, 1: every sprite turned), own (1: the
// engine's rasterizer, 0: SDL's software renderer, for comparison).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/loop.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/render_system.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/render/text_cache.h"
#include "engine/render/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rounded_box.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace engine;

// A 64 x 64 disc with a soft edge: alpha everywhere, as sprites have.
Image DiscImage() {
    Image image(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float d = std::hypot(x - 31.5f, y - 31.5f);
            float alpha = std::clamp(32.0f - d, 0.0f, 1.0f);
            image.SetPixel(x, y, Color32{uint8_t(120 + x * 2), uint8_t(80 + y * 2), 200, uint8_t(alpha * 255)});
        }
    return image;
}

struct Random {
    uint32_t state = 24;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    }
};

GameObject* UiElement(GameObject* parent, glm::vec2 position, glm::vec2 size) {
    auto* object = GameObject::Create("element", parent);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return object;
}

void BuildScene(bool turned) {
    auto* cameraObject = GameObject::Create("camera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    cameraObject->AddComponent<Camera>()->Size = 3.6f;  // 100 pixels per unit at 720 high

    auto disc = std::make_shared<Sprite>(DiscImage(), 100.0f);
    Random random;
    for (int i = 0; i < 500; ++i) {
        auto* object = GameObject::Create("sprite");
        object->GetTransform().SetPosition({random.Next() * 12.8f - 6.4f, random.Next() * 7.2f - 3.6f, 0});
        const float scale = (24 + random.Next() * 64) / 64.0f;
        object->GetTransform().SetLocalScale({scale, scale, 1});
        const float degrees = random.Next() * 360;
        if (turned) object->GetTransform().SetLocalEulerAngles({0, 0, degrees});
        object->AddComponent<SpriteRenderer>()->SpriteImage = disc;
    }

    auto* canvasObject = GameObject::Create("canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>();
    canvasObject->AddComponent<RectTransform>();
    auto icon = std::make_shared<Sprite>(DiscImage(), 100.0f);
    for (int i = 0; i < 200; ++i) {
        const glm::vec2 at{40 + float(i % 20) * 92, 60 + float(i / 20) * 100};
        auto* image = UiElement(canvasObject, at, {84, 84})->AddComponent<UiImage>();
        if (i % 5 == 0) {
            image->Tint = Color::FromBytes(255, 159, 67);
            image->CornerRadius = 20;
            image->Shade = 0.2f;
            image->OutlineWidth = 3;
        } else if (i % 5 == 1) {
            image->SpriteImage = icon;
        } else {
            image->Tint = Color::FromBytes(246, 242, 233, 200);
        }
    }
    for (int i = 0; i < 50; ++i) {
        const glm::vec2 at{140 + float(i % 5) * 380, 80 + float(i / 5) * 100};
        auto* label = UiElement(canvasObject, at, {360, 50})->AddComponent<TextLabel>();
        label->Text = "Label " + std::to_string(i) + ": Счёт " + std::to_string(i * 137);
        label->FontSize = 30;
        label->Tint = Color::FromBytes(42, 42, 51);
    }
}

void BM_GameFrame(benchmark::State& state) {
    const bool turned = state.range(0) != 0;
    WindowDef def{.headless = true};
    def.ownSoftwareRasterizer = state.range(1) != 0;
    {
        Window window(def);
        RenderSystem::Install();
        UiSystem::Install();
        BuildScene(turned);
        Renderer& renderer = window.GetRenderer();
        Loop::RunFrame(1.0 / 60.0);  // first frame: textures and text are made
        renderer.Present();
        const uint64_t textRenders = RenderSystem::Text()->Renders();
        for (auto _ : state) {
            renderer.Clear();
            Loop::RunFrame(1.0 / 60.0);
            renderer.Present();
        }
        state.counters["text_renders_per_frame"] =
            double(RenderSystem::Text()->Renders() - textRenders) / double(state.iterations());
        World::Get().Reset();
        RenderSystem::ReleaseWindowResources();
    }
}
BENCHMARK(BM_GameFrame)
    ->ArgNames({"turned", "own"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

// A rounded panel seen for the first time at a size (the end screen's panels):
// drawn into an image and made a texture of the software renderer. range(2) 0 times
// the drawing alone. Goal: well under the 8 ms of a frame at full screen.
void BM_RoundedPanelFirstDraw(benchmark::State& state) {
    engine::Window window(WindowDef{.width = 1280, .height = 720, .vsync = false, .headless = true});
    RoundedBoxStyle style;
    style.width = int(state.range(0));
    style.height = int(state.range(1));
    style.radius = 26;
    style.top = {250, 250, 245, 255};
    style.bottom = {215, 215, 205, 255};
    style.outline = {40, 40, 48, 255};
    style.outlineWidth = 4;
    for (auto _ : state) {
        if (state.range(2)) {
            RoundedBox::Clear();
            benchmark::DoNotOptimize(RoundedBox::Get(window.GetRenderer(), style).get());
        } else {
            benchmark::DoNotOptimize(RoundedBox::Draw(style).Pixels().data());
        }
    }
    RoundedBox::Clear();
}
BENCHMARK(BM_RoundedPanelFirstDraw)
    ->ArgNames({"w", "h", "texture"})
    ->Args({600, 400, 0})
    ->Args({2340, 1080, 0})
    ->Args({600, 400, 1})
    ->Args({2340, 1080, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
