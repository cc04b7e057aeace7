#pragma once
// The process's one mixer and where its output goes: an SDL audio device, a silent
// real-time clock when no device opens (headless machines, CI), or nowhere until asked
// (tests and benchmarks render blocks into memory).

#include <span>

#include "engine/audio/audio_mixer.h"

namespace engine {

/// Where the mix goes.
enum class AudioOutput {
    /// The default sound device. When none opens, voices still advance in real time
    /// (without being heard), so clips end and loops wrap as they would with sound.
    Device,
    /// Nothing advances except through AudioSystem::Render.
    Manual,
};

/// Static facade over the mixer. Main thread only, apart from the device's own thread.
class AudioSystem {
public:
    /// Output rate asked of the device (it may give another one).
    static constexpr int PreferredRate = 44100;

    /// The mixer every audio source plays through. The first call installs the loop hook
    /// and, with Device output, opens the device.
    static AudioMixer& Mixer();

    /// Chooses the output. Switching to Manual closes the device and renders at `manualRate`.
    static void SetOutput(AudioOutput output, int manualRate = PreferredRate);
    /// The output chosen last (Device until SetOutput).
    static AudioOutput Output();
    /// True while an SDL audio device plays the mix.
    static bool HasDevice();

    /// Mixes the next `out.size()` frames into `out`: the plain mono sum of the voices,
    /// before the limiter (AudioMixer::Render). Meant for Manual output.
    static void Render(std::span<float> out);
    /// Mixes the next `out.size() / 2` frames into `out` as the device hears them:
    /// interleaved left and right, limited. Meant for Manual output.
    static void RenderStereo(std::span<float> out);
};

}  // namespace engine
