// Sound files (WAV and Ogg Vorbis, told apart by their first bytes) as the engine
// decodes them, then played through the mixer as the speakers would get them. A
// damaged file ends in AudioClipError; a clip that is taken holds samples in -1..1
// at a usable rate, and its mix is made of finite samples.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<engine::AudioClip> clip;
    try {
        clip = engine::AudioClip::Decode(std::span(data, size), "fuzz");
    } catch (const engine::AudioClipError&) {
        return 0;
    }
    if (!clip || clip->SampleRate() <= 0 || clip->FrameCount() > engine::AudioClip::MaxFrames) __builtin_trap();
    for (float sample : clip->Samples())
        if (!(sample >= -1.0f && sample <= 1.0f)) __builtin_trap();

    engine::AudioMixer mixer(44100);
    const std::uint32_t source = mixer.CreateSource({});
    mixer.Play(source, clip, 1.0f, true, 0.5f);
    mixer.SetSource(source, {.gain = 1.0f, .pitch = 3.0f});
    std::vector<float> out(2 * 1024);
    for (int block = 0; block < 4; ++block) {
        mixer.RenderStereo(out);
        for (float sample : out)
            if (!std::isfinite(sample)) __builtin_trap();
    }
    return 0;
}
