#pragma once
// Our own mixing layer: every playing sound is a voice that is resampled at its own
// pitch with linear interpolation, placed left or right by its pan and summed into a
// stereo block, which the master limiter keeps below full scale. SDL only carries the
// finished blocks to the sound card (or nowhere), so the mix can also be rendered into
// memory by tests and benchmarks.

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/master_limiter.h"

namespace engine {

/// What the voices of one source share. Set as often as wanted (every frame is fine):
/// changes glide over AudioMixer::RampFrames output frames, so they never click.
struct MixerSourceParams {
    float gain = 1.0f;    ///< loudness factor (volume, 0 when muted)
    float pitch = 1.0f;   ///< playback speed factor; 0 holds the voices where they are
    bool paused = false;  ///< fades the voices out and holds them until unpaused
    /// Where the voices sit, -1 (left) to 1 (right); added to each voice's own pan.
    float pan = 0.0f;
};

/// The voices of every source, mixed on demand. Thread-safe: the audio thread renders
/// while the main thread starts, stops and changes voices.
class AudioMixer {
public:
    /// Voices alive at once; starting one more replaces the oldest one-shot.
    static constexpr size_t MaxVoices = 64;
    /// One-shots of one clip playing at once; one more fades out the oldest of them. A
    /// crash starts the same hit on many parts in one frame, and identical waves started
    /// together only add up to a louder copy of one.
    static constexpr size_t MaxVoicesPerClip = 4;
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

    /// Starts `clip` from its beginning on `source` at `scale` times the source's gain,
    /// at `pan` (-1 left .. 1 right, on top of the source's pan). Returns the voice id, or
    /// 0 for an unknown source or an empty clip.
    uint32_t Play(uint32_t source, std::shared_ptr<const AudioClip> clip, float scale, bool loop, float pan = 0.0f);
    /// Moves the voice to `pan` (-1 left .. 1 right, on top of its source's), gliding.
    void SetPan(uint32_t voice, float pan);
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

    /// Mixes the next `out.size() / 2` frames into `out` as interleaved left and right
    /// samples (overwriting it), through the master limiter: what the player hears. A
    /// centred voice plays at full gain on both sides; panning turns the far side down.
    void RenderStereo(std::span<float> out);
    /// Mixes the next `out.size()` frames into `out`, the two sides folded into one and
    /// not limited: the plain sum of the voices, for measuring the mix itself.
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
        float ownPan = 0.0f;
        bool loop = false;
        bool stopping = false;
        bool finished = false;
        bool held = false;  // paused or at pitch 0: once silent it keeps its place
        float gain = 0.0f, gainTarget = 0.0f, gainStep = 0.0f;
        int gainRamp = 0;
        double rate = 0.0, rateTarget = 0.0, rateStep = 0.0;
        int rateRamp = 0;
        float pan = 0.0f, panTarget = 0.0f, panStep = 0.0f;
        int panRamp = 0;
    };

    void Aim(Voice& voice, const Source* source, bool immediate) const;
    void Mix(Voice& voice, float* stereo, size_t frames) const;
    void MixAll(std::span<float> stereo);
    Voice* FindVoice(uint32_t voice);
    const Voice* FindVoice(uint32_t voice) const;

    mutable std::mutex _mutex;
    int _outputRate;
    std::unordered_map<uint32_t, Source> _sources;
    std::vector<Voice> _voices;
    std::vector<float> _scratch;  // the stereo sum that Render folds
    MasterLimiter _limiter;
    uint32_t _nextSource = 1;
    uint32_t _nextVoice = 1;
    uint64_t _nextOrder = 1;
};

}  // namespace engine
