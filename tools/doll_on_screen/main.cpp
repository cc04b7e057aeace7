// doll_on_screen [game options] [--seed N]: plays one scripted run of the run scene
// headless and unpaced at the window size given (default 1280x720) and prints how tall
// the follow camera draws the doll through it:
//   setup=H min=M p10=P median=D at=T
// H is the doll's drawn height (its standing height in pixels at the camera's present
// zoom) while it stands at the start, M the smallest height from the launch until the
// doll first comes to rest, P the tenth percentile and D the median over those frames,
// T the game seconds after the launch of the smallest. The standing height is measured
// once, at the start, from the doll's parts; the zoom is read every frame, so the figures
// say what the camera does to the doll, not how the doll happens to lie.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/graphics/camera.h"
#include "engine/host/host.h"
#include "foundation/random/ks_random.h"
#include "game/game_program.h"
#include "gameplay/doll/doll.h"
#include "gameplay/doll/doll_part.h"
#include "gameplay/run/game.h"

namespace {

// The doll's standing height in world units: the spread of its parts' centres plus half
// a head above and half a foot below.
float StandingHeight(const Doll& doll) {
    float low = 1e9f, high = -1e9f;
    for (const auto& [name, part] : doll.Parts()) {
        if (!part) continue;
        const float y = part->GetTransform().Position().y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    return high > low ? (high - low) * 1.15f : 0.0f;
}

// Plays the run the game has set up, measuring the doll's drawn height every frame.
int MeasureRun(engine::Host& host, int seed) {
    KSRandom::Value();
    engine::Random::InitState(seed);

    const double frame = 1.0 / 60.0;
    float standing = 0, setup = 0;
    double launchedAt = -1, minAt = 0;
    std::vector<float> heights;
    for (int i = 0; i < 60 * 60; ++i) {
        host.StepFrame(frame);
        Game* game = Game::Instanse();
        engine::Camera* camera = engine::Camera::Main();
        if (!game || !camera) break;
        Doll* doll = game->GetDoll();
        if (!doll) continue;
        const float perPixel = camera->UnitsPerPixel();
        if (launchedAt < 0) {
            // The launch may come in the first frame the doll stands: it is still in its
            // pose then.
            if (standing == 0 || !doll->IsSimulating()) {
                standing = StandingHeight(*doll);
                setup = perPixel > 0 ? standing / perPixel : 0;
            }
            if (!doll->IsSimulating()) continue;
            launchedAt = engine::Time::GameTime();
        }
        const float height = perPixel > 0 ? standing / perPixel : 0;
        if (heights.empty() || height < *std::min_element(heights.begin(), heights.end()))
            minAt = engine::Time::GameTime() - launchedAt;
        heights.push_back(height);
        if (game->IsCompleted() || engine::Time::GameTime() - launchedAt > 30) break;
    }
    if (heights.empty()) {
        std::fprintf(stderr, "doll_on_screen: the doll was never launched\n");
        return 1;
    }
    std::vector<float> sorted = heights;
    std::sort(sorted.begin(), sorted.end());
    std::printf("setup=%.0f min=%.0f p10=%.0f median=%.0f at=%.2f\n", setup, sorted.front(),
                sorted[sorted.size() / 10], sorted[sorted.size() / 2], minAt);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int seed = 1;
    GameProgramDef program;
    program.name = "doll_on_screen";
    program.title = "doll_on_screen";
    program.scene = "Game";
    program.options = {{"--seed", "N", "seed of the run's random generator",
                        [&seed](const std::string& value) { seed = std::atoi(value.c_str()); }}};
    program.prepare = [](engine::HostOptions& options, const RunOptions& run) -> std::optional<int> {
        if (options.dataDir.empty() || !run.launch) {
            std::fprintf(stderr, "doll_on_screen needs --data-dir (a folder of its own) and --launch\n");
            return 2;
        }
        options.headless = true;
        return std::nullopt;
    };
    program.run = [&seed](engine::Host& host, const engine::HostOptions&) { return MeasureRun(host, seed); };
    return RunGameProgram(argc, argv, program);
}
