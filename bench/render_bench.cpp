// A frame of 500 textured quads and 50 text labels at 1280 x 720 with the
// software renderer (headless), the load of a busy level with its HUD, drawn
// straight through the Renderer (ui_bench.cpp draws a whole scene through the loop);
// and the run scene's vignette side strips, a 64 x 4 gradient stretched over the full
// height of a 2340 x 1080 frame on each side.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/render/software_raster.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"

namespace {

using namespace engine;

// A 64 x 64 disc with a soft edge: alpha everywhere, as sprites have.
Image SpriteImage() {
    Image image(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float d = std::hypot(x - 31.5f, y - 31.5f);
            float alpha = std::clamp(32.0f - d, 0.0f, 1.0f);
            image.SetPixel(x, y, Color32{uint8_t(120 + x * 2), uint8_t(80 + y * 2), 200, uint8_t(alpha * 255)});
        }
    return image;
}

struct Placement {
    float x, y, size, degrees;
};

std::vector<Placement> Placements(int count) {
    std::vector<Placement> placements;
    uint32_t state = 24;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    for (int i = 0; i < count; ++i) placements.push_back({next() * 1280, next() * 720, 24 + next() * 64, next() * 360});
    return placements;
}

// range(0): 0 draws the quads axis-aligned, 1 turns each one. range(1): 1 draws with
// the engine's own rasterizer, 0 with SDL's software renderer.
void BM_RenderFrame(benchmark::State& state) {
    const bool turned = state.range(0) != 0;
    WindowDef def{.headless = true};
    def.ownSoftwareRasterizer = state.range(1) != 0;
    Window window(def);
    Renderer& renderer = window.GetRenderer();
    renderer.SetClearColor(Color32{40, 60, 90, 255});
    Texture sprite = Texture::FromImage(renderer, SpriteImage());
    auto face = FontFace::Load(std::string(FLING_SOURCE_DIR) + "/assets/fonts/DejaVuSans.ttf");
    Font& font = face->AtSize(20);
    TextCache cache(renderer);
    const std::vector<Placement> quads = Placements(500);
    std::vector<std::string> labels;
    for (int i = 0; i < 50; ++i) labels.push_back("Label " + std::to_string(i) + ": Счёт " + std::to_string(i * 137));

    for (auto _ : state) {
        renderer.Clear();
        for (const Placement& p : quads) {
            if (turned)
                renderer.DrawTexture(sprite, RotatedRect({p.x, p.y}, {p.size, p.size}, p.degrees));
            else
                renderer.DrawTexture(sprite, RectF{p.x, p.y, p.size, p.size});
        }
        for (int i = 0; i < 50; ++i) {
            auto text = cache.Get(font, labels[size_t(i)], Color32::White());
            renderer.DrawTexture(*text, RectF{float(20 + (i % 5) * 250), float(20 + (i / 5) * 68), float(text->Width()),
                                              float(text->Height())});
        }
        renderer.Present();
    }
    state.counters["text_renders"] = double(cache.Renders());
}
BENCHMARK(BM_RenderFrame)
    ->ArgNames({"turned", "own"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

void BM_VignetteSideStrips(benchmark::State& state) {
    PixelBuffer strip;
    strip.Resize(64, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 64; ++x) {
            const float t = 1.0f - float(x) / 63.0f;
            strip.pixels[size_t(y * 64 + x)] = PackArgb({16, 14, 24, uint8_t(87.0f * t * t + 0.5f)});
        }
    strip.FindVisibleTexels();
    PixelBuffer frame;
    frame.Resize(2340, 1080);
    std::fill(frame.pixels.begin(), frame.pixels.end(), 0xFF8899AAu);
    const float width = 260.0f;
    for (auto _ : state) {
        SoftwareRaster raster(frame.View(), PixelClip{0, 0, 2340, 1080});
        raster.CopyRect(strip, {0, 0, 64, 4}, {0, 0, width, 1080}, false, false, Color32{255, 255, 255, 255},
                        BlendMode::Alpha);
        raster.CopyRect(strip, {0, 0, 64, 4}, {2340 - width, 0, width, 1080}, true, false,
                        Color32{255, 255, 255, 255}, BlendMode::Alpha);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
}
BENCHMARK(BM_VignetteSideStrips)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
