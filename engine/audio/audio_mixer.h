#pragma once
// Our own mixing layer: every playing sound is a voice that is resampled at its own
// pitch with linear interpolation and summed into one mono block. SDL only carries the
// finished blocks to the sound card (or nowhere), so the mix can also be rendered into
// memory by tests and benchmarks.

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

/// What the voices of one source share. Set as often as wanted (every frame is fine):
/// changes glide over AudioMixer::RampFrames output frames, so they never click.
struct MixerSourceParams {
    float gain = 1.0f;    ///< loudness factor (volume, 0 when muted)
    float pitch = 1.0f;   ///< playback speed factor; 0 holds the voices where they are
    bool paused = false;  ///< fades the voices out and holds them until unpaused
};

/// The voices of every source, mixed on demand. Thread-safe: the audio thread renders
/// while the main thread starts, stops and changes voices.
class AudioMixer {
public:
    /// Voices alive at once; starting one more replaces the oldest one-shot.
    static constexpr size_t MaxVoices = 64;
    /// Output frames over which gain and speed changes glide (3 ms at 44.1 kHz).
    static constexpr int RampFrames = 128;
    /// Highest pitch accepted: five times the engine pitch at ten times the game speed.
    static constexpr float MaxPitch = 64.0f;
    /// Below this pitch voices fade out in proportion, so a pitch sliding to 0 (the game
    /// paused) ends in silence instead of a held offset.
    static constexpr float AudiblePitch = 0.05f;

    /// A mixer rendering `outputRate` frames per second, with no sources yet.
    explicit AudioMixer(int outputRate = 44100);

    /// Frames per second of the rendered mix.
    int OutputRate() const;
    void SetOutputRate(int rate);

    /// A new source with no voices; ids are never 0.
    uint32_t CreateSource(const MixerSourceParams& params = {});
    /// New settings for all of the source's voices (unknown ids are ignored).
    void SetSource(uint32_t source, const MixerSourceParams& params);
    /// Fades out and drops the source's voices, then forgets the source.
    void DestroySource(uint32_t source);

    /// Starts `clip` from its beginning on `source` at `scale` times the source's gain.
    /// Returns the voice id, or 0 for an unknown source or an empty clip.
    uint32_t Play(uint32_t source, std::shared_ptr<const AudioClip> clip, float scale, bool loop);
    /// Whether the voice starts over at its end.
    void SetLoop(uint32_t voice, bool loop);
    /// Fades the voice out; it stops counting as playing at once.
    void Stop(uint32_t voice);
    /// Stops every voice of the source.
    void StopAll(uint32_t source);
    /// The voice is neither finished nor stopped (a paused or muted voice still plays).
    bool IsPlaying(uint32_t voice) const;
    /// Seconds into the voice's clip (0 for a voice that is gone).
    double Time(uint32_t voice) const;
    /// Voices alive, fading ones included.
    size_t VoiceCount() const;

    /// Mixes the next `out.size()` frames into `out` (overwriting it). The sum is not
    /// limited; the device output clips it to -1..1.
    void Render(std::span<float> out);

private:
    struct Source {
        MixerSourceParams params;
    };
    struct Voice {
        uint32_t id = 0;
        uint32_t source = 0;
        uint64_t order = 0;
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;  // in clip frames
        float scale = 1.0f;
        bool loop = false;
        bool stopping = false;
        bool finished = false;
        bool held = false;  // paused or at pitch 0: once silent it keeps its place
        float gain = 0.0f, gainTarget = 0.0f, gainStep = 0.0f;
        int gainRamp = 0;
        double rate = 0.0, rateTarget = 0.0, rateStep = 0.0;
        int rateRamp = 0;
    };

    void Aim(Voice& voice, const Source* source, bool immediate) const;
    void Mix(Voice& voice, float* out, size_t frames) const;
    Voice* FindVoice(uint32_t voice);
    const Voice* FindVoice(uint32_t voice) const;

    mutable std::mutex _mutex;
    int _outputRate;
    std::unordered_map<uint32_t, Source> _sources;
    std::vector<Voice> _voices;
    uint32_t _nextSource = 1;
    uint32_t _nextVoice = 1;
    uint64_t _nextOrder = 1;
};

}  // namespace engine
