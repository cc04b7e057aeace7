// The level editor headless with the software renderer at 1280 x 720: a frame of the
// editor with 200 placed items (every item kind, all in view, one selected under the
// gizmo, the pointer moving over the level), and the 240 x 180 thumbnail of that level
// as the save makes it (render, read back, PNG).
//
// Goals: an editor frame under 4 ms; a thumbnail under 10 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/app.h"
#include "game/game_types.h"
#include "editor/scene/level_editor.h"
#include "engine/base/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/host/host.h"

namespace {

constexpr int Items = 200;

/// The editor scene with 200 items laid on a 20 x 10 grid, 4 m apart, all in view.
LevelEditor* BuildLevel(engine::Host& host) {
    App::CustomLevel.reset();
    engine::SceneManager::LoadSceneNow("LevelEditor");
    for (int i = 0; i < 3; ++i) host.StepFrame(1.0 / 60.0);
    LevelEditor* editor = nullptr;
    for (engine::Component* c : engine::World::Get().Registry())
        if ((editor = dynamic_cast<LevelEditor*>(c))) break;
    if (!editor) return nullptr;
    const auto& names = editor->CatalogueNames();
    for (int i = 0; i < Items; ++i) {
        LevelItem* item = editor->AddLevelItem(names[static_cast<size_t>(i) % names.size()]);
        item->SetItem({-38.0f + 4.0f * (i % 20), -18.0f + 4.0f * (i / 20), 0.0f}, {0, 0, 0},
                      item->GetTransform().LocalScale(), item->CurrentSpeed());
    }
    for (engine::Component* c : engine::World::Get().Registry())
        if (auto* view = dynamic_cast<CameraScrollAndZoom*>(c)) {
            view->GetTransform().SetPosition({0, 0, -10});
            view->SetZoomNow(24);
        }
    for (int i = 0; i < 5; ++i) host.StepFrame(1.0 / 60.0);
    return editor;
}

class EditorBench {
public:
    EditorBench() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        engine::Log::SetConsoleSink(false);
        _data = std::filesystem::temp_directory_path() / "fling-editor-bench";
        std::filesystem::create_directories(_data);
        engine::HostOptions options;
        options.headless = true;
        options.width = 1280;
        options.height = 720;
        options.dataDir = _data.string();
        options.assetsDir = std::string(FLING_SOURCE_DIR) + "/assets";
        _host = std::make_unique<engine::Host>(options);
        RegisterGameTypes();
        App::Init();
        _editor = BuildLevel(*_host);
    }
    ~EditorBench() {
        _host.reset();
        std::filesystem::remove_all(_data);
        engine::Log::SetConsoleSink(true);
    }
    engine::Host& Host() { return *_host; }
    LevelEditor* Editor() { return _editor; }

private:
    std::filesystem::path _data;
    std::unique_ptr<engine::Host> _host;
    LevelEditor* _editor = nullptr;
};

void BM_EditorFrame200Items(benchmark::State& state) {
    EditorBench bench;
    LevelEditor* editor = bench.Editor();
    if (!editor || editor->LevelItems().size() != Items) {
        state.SkipWithError("the editor scene did not build");
        return;
    }
    // A selected item: the gizmo follows it every frame.
    editor->AddLevelItem("Block");
    int frame = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(frame++ % 240) / 240.0f;
        bench.Host().GetInput().InjectPointerMove({400.0f + 400.0f * t, 300.0f + 100.0f * t});
        bench.Host().StepFrame(1.0 / 60.0);
    }
    state.counters["items"] = static_cast<double>(editor->LevelItems().size());
}
BENCHMARK(BM_EditorFrame200Items)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_Thumbnail200Items(benchmark::State& state) {
    EditorBench bench;
    LevelEditor* editor = bench.Editor();
    if (!editor) {
        state.SkipWithError("the editor scene did not build");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) bytes = editor->GetScreenshot().size();
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Thumbnail200Items)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
