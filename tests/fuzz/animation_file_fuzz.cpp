// Animation files as the engine loads them from the resources: the input is both a
// clip file "<path>.anim.json" and a controller file "<path>.controller.json" (whose
// states may name the clip file by its path). A damaged file ends in
// AnimationDataError; a clip that is taken has a finite length and can be sampled
// over its whole length and past it, its rotations made continuous.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "engine/base/log.h"
#include "engine/core/assets.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

const std::filesystem::path& Root() {
    static const std::filesystem::path root = FuzzFolder("animation-file");
    return root;
}

void Play(const engine::AnimationClip& clip) {
    if (!std::isfinite(clip.Length()) || clip.Length() < 0.0f) __builtin_trap();
    std::vector<float> values(clip.Curves().size());
    for (int step = -1; step <= 9; ++step) clip.Sample(clip.Length() * static_cast<float>(step) / 8.0f, values);
    engine::AnimationClip copy = clip;
    copy.EnsureQuaternionContinuity();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Assets::SetRoot(Root().string());
    engine::Log::SetConsoleSink(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteFuzzFile(Root(), "Animations/Fuzz.anim.json", FuzzText(data, size));
    WriteFuzzFile(Root(), "Animations/Fuzz.controller.json", FuzzText(data, size));
    engine::Assets::ClearCache();
    try {
        if (const auto clip = engine::AnimationClip::Load("Animations/Fuzz")) Play(*clip);
    } catch (const engine::AnimationDataError&) {
    }
    try {
        if (const auto controller = engine::AnimatorController::Load("Animations/Fuzz")) {
            for (const auto& state : controller->States)
                if (state.Clip) Play(*state.Clip);
        }
    } catch (const engine::AnimationDataError&) {
    }
    return 0;
}
