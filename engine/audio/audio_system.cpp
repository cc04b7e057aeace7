#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/loop.h"
#include "engine/core/time.h"

namespace engine {
namespace {

struct AudioState {
    AudioMixer mixer{AudioSystem::PreferredRate};
    AudioOutput output = AudioOutput::Device;
    bool deviceTried = false;
    bool ownsSubsystem = false;
    SDL_AudioDeviceID device = 0;
    int deviceChannels = 0;
    std::vector<float> deviceScratch;  // stereo frames, used only on the device thread
    std::vector<float> clockScratch;   // stereo frames, used only by the silent clock
    double clockFrames = 0.0;          // frames owed to the silent clock
};

// Never destroyed: the device thread may still run while static objects are torn down
// at exit, until the exit handler below closes it.
AudioState& S() {
    static AudioState* state = new AudioState();
    return *state;
}

void FillDevice(void*, Uint8* stream, int length) {
    AudioState& s = S();
    auto* out = reinterpret_cast<float*>(stream);
    size_t channels = size_t(s.deviceChannels);
    size_t frames = size_t(length) / (sizeof(float) * channels);
    while (frames > 0) {
        size_t chunk = std::min(frames, s.deviceScratch.size() / 2);
        std::span<float> stereo(s.deviceScratch.data(), chunk * 2);
        s.mixer.RenderStereo(stereo);
        // The limiter keeps the mix inside -1..1; a mono device gets both sides folded,
        // channels past the first two (a surround layout) stay silent.
        for (size_t f = 0; f < chunk; ++f) {
            const float left = stereo[2 * f], right = stereo[2 * f + 1];
            if (channels == 1) {
                *out++ = (left + right) * 0.5f;
                continue;
            }
            *out++ = left;
            *out++ = right;
            for (size_t c = 2; c < channels; ++c) *out++ = 0.0f;
        }
        frames -= chunk;
    }
}

// Also undoes a half-finished open. Both parts reset their marker, so calling it again, as the
// exit handler may, does nothing.
void CloseDevice() {
    AudioState& s = S();
    if (s.device != 0) {
        SDL_CloseAudioDevice(s.device);
        s.device = 0;
    }
    if (s.ownsSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.ownsSubsystem = false;
    }
}

// On a machine without a sound card the ALSA library, which SDL tries for output,
// prints its own error lines on stderr (nine of them) before SDL falls back; the one
// line that matters is logged below. Its printer is replaced by a silent one through
// the library SDL itself loads, when it is there at all.
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);  // kept open: SDL shares it
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&SilentAlsaError);
}

void OpenDevice() {
    AudioState& s = S();
    s.deviceTried = true;
    QuietAlsa();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Info(std::string("No audio device (") + SDL_GetError() + "); sounds run silently");
            return;
        }
        s.ownsSubsystem = true;
    }
    SDL_AudioSpec want{};
    want.freq = AudioSystem::PreferredRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = FillDevice;
    SDL_AudioSpec have{};
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &want, &have,
        SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device == 0) {
        Log::Info(std::string("No audio device (") + SDL_GetError() + "); sounds run silently");
        CloseDevice();
        return;
    }
    s.device = device;
    s.deviceChannels = std::max<int>(1, have.channels);
    s.deviceScratch.assign(2 * std::max<size_t>(have.samples, 256), 0.0f);
    s.mixer.SetOutputRate(have.freq);
    static bool exitHandler = false;
    if (!exitHandler) {
        exitHandler = true;
        std::atexit(CloseDevice);
    }
    SDL_PauseAudioDevice(device, 0);
}

/// Without a device, mixes (and drops) as many frames as real time has passed, so
/// playing state stays true to what would be heard.
void RunSilentClock() {
    AudioState& s = S();
    if (s.output != AudioOutput::Device || s.device != 0) return;
    s.clockFrames += double(Time::UnscaledDeltaTime()) * s.mixer.OutputRate();
    if (s.clockScratch.empty()) s.clockScratch.assign(2048, 0.0f);
    while (s.clockFrames >= 1.0) {
        size_t chunk = std::min(s.clockScratch.size() / 2, size_t(s.clockFrames));
        s.mixer.RenderStereo(std::span<float>(s.clockScratch.data(), chunk * 2));
        s.clockFrames -= double(chunk);
    }
}

void Start() { Loop::AddSystemHook("audio clock", LoopPhase::FrameStart, HookOrder::AudioClock, RunSilentClock); }

}  // namespace

AudioMixer& AudioSystem::Mixer() {
    AudioState& s = S();
    Start();
    if (s.output == AudioOutput::Device && !s.deviceTried) OpenDevice();
    return s.mixer;
}

void AudioSystem::SetOutput(AudioOutput output, int manualRate) {
    AudioState& s = S();
    Start();
    if (output == AudioOutput::Manual) {
        CloseDevice();
        s.mixer.SetOutputRate(manualRate);
    } else if (s.output == AudioOutput::Manual) {
        s.deviceTried = false;  // try the device again on next use
        s.mixer.SetOutputRate(PreferredRate);
    }
    s.output = output;
    // Drops the fraction still owed, so it does not leak into the new output mode.
    s.clockFrames = 0.0;
}

AudioOutput AudioSystem::Output() { return S().output; }

bool AudioSystem::HasDevice() { return S().device != 0; }

void AudioSystem::Render(std::span<float> out) { Mixer().Render(out); }

void AudioSystem::RenderStereo(std::span<float> out) { Mixer().RenderStereo(out); }

}  // namespace engine
