// Scene and template files on arbitrary bytes, with every game type registered:
// parse, make the objects, run one frame, destroy them. A damaged file must end
// in SceneDataError (or another typed error of a field), never a crash, a hang
// or a runaway allocation. Nested templates come from the game's own assets.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "engine/base/log.h"
#include "engine/core/assets.h"
#include "engine/core/loop.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/core/world.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    engine::Assets::SetRoot(FLING_SOURCE_DIR "/assets");
    engine::Log::SetConsoleSink(false);
    RegisterGameTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<engine::Template> tmpl;
    try {
        tmpl = engine::Template::ParseText(text, "fuzz.template.json",
                                           [](const std::string& path) { return engine::Assets::LoadTemplate(path); });
    } catch (const engine::SceneDataError&) {
        return 0;
    }
    try {
        std::vector<engine::GameObject*> made = tmpl->Instantiate();
        engine::Loop::RunFrame(1.0 / 60.0);
        for (engine::GameObject* object : made) engine::World::DestroyImmediate(object);
    } catch (const std::exception&) {
        // a field value that cannot be read: what was built is already gone
    }
    engine::World::Get().Reset();
    engine::RoutineScheduler::Get().Reset();
    return 0;
}
