/*
 * Mixes mono clips into interleaved stereo. A source holds settings shared by its voices, and a
 * voice is one playing sound with its own position, gain, rate and pan. Play adds voices, while
 * the setters and stops mostly change targets and flags. Each render then aims every voice at its
 * source, resamples it into the output and drops the finished ones, so changes are heard as ramps.
 * FindVoice, Aim, Mix and MixAll take no lock and rely on their caller holding _mutex.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Sane(float value, float low, float high) {
    if (!(value >= low)) return low;  // NaN lands here too
    return std::min(value, high);
}

// NaN becomes the centre; Sane would send it to the low bound, which here is hard left.
float SanePan(float pan) { return pan == pan ? std::clamp(pan, -1.0f, 1.0f) : 0.0f; }

MixerSourceParams Sanitised(MixerSourceParams p) {
    p.gain = Sane(p.gain, 0.0f, 1000.0f);
    p.pitch = Sane(p.pitch, 0.0f, AudioMixer::MaxPitch);
    p.pan = SanePan(p.pan);
    return p;
}

// A balance law: the centre keeps the full gain on both sides (a centred mix is the
// mono mix), a pan turns the far side down until it is silent at the edge.
float LeftGain(float pan) { return pan <= 0.0f ? 1.0f : 1.0f - pan; }
// A pan of 0.25 gives left 0.75 and right 1; a pan of -1 gives left 1 and right 0.
float RightGain(float pan) { return pan >= 0.0f ? 1.0f : 1.0f + pan; }

}  // namespace

// The limiter is built from the clamped _outputRate, so that member must be declared before
// _limiter.
AudioMixer::AudioMixer(int outputRate) : _outputRate(std::max(1000, outputRate)), _limiter(_outputRate) {
    _voices.reserve(MaxVoices);
}

int AudioMixer::OutputRate() const {
    std::lock_guard lock(_mutex);
    return _outputRate;
}

void AudioMixer::SetOutputRate(int rate) {
    std::lock_guard lock(_mutex);
    // Playing voices keep their place, since positions count clip frames; the next Aim works out
    // their new step and glides to it.
    _outputRate = std::max(1000, rate);
    _limiter.SetRate(_outputRate);
}

uint32_t AudioMixer::CreateSource(const MixerSourceParams& params) {
    std::lock_guard lock(_mutex);
    uint32_t id = _nextSource++;
    if (_nextSource == 0) _nextSource = 1;
    _sources[id] = Source{Sanitised(params)};
    return id;
}

void AudioMixer::SetSource(uint32_t source, const MixerSourceParams& params) {
    std::lock_guard lock(_mutex);
    if (auto it = _sources.find(source); it != _sources.end()) it->second.params = Sanitised(params);
}

void AudioMixer::DestroySource(uint32_t source) {
    std::lock_guard lock(_mutex);
    // The voices outlive their source: they are only flagged here and fade out in later renders,
    // where Aim accepts a null source.
    for (Voice& v : _voices)
        if (v.source == source) v.stopping = true;
    _sources.erase(source);
}

uint32_t AudioMixer::Play(uint32_t source, std::shared_ptr<const AudioClip> clip, float scale, bool loop, float pan) {
    std::lock_guard lock(_mutex);
    auto it = _sources.find(source);
    // Mix relies on this check: with no frames, n - 1 would wrap round and x[0] would not exist.
    // Time divides by the clip's rate.
    if (it == _sources.end() || !clip || clip->FrameCount() == 0 || clip->SampleRate() <= 0) return 0;
    if (!loop) {
        // The cap on one-shots of one clip: the oldest of them fades out for the new one.
        Voice* oldest = nullptr;
        size_t count = 0;
        for (Voice& v : _voices) {
            if (v.loop || v.stopping || v.finished || v.clip != clip) continue;
            ++count;
            if (!oldest || v.order < oldest->order) oldest = &v;
        }
        // The faded voice keeps its place in _voices until its ramp ends. oldest is set only if
        // count is at least 1, so MaxVoicesPerClip must be above 0.
        if (count >= MaxVoicesPerClip) oldest->stopping = true;
    }
    if (_voices.size() >= MaxVoices) {
        // Make room: a voice on its way out first, then the oldest one-shot, then the oldest.
        auto rank = [](const Voice& v) { return v.stopping || v.finished ? 0 : !v.loop ? 1 : 2; };
        auto victim = std::min_element(_voices.begin(), _voices.end(), [&](const Voice& a, const Voice& b) {
            return rank(a) != rank(b) ? rank(a) < rank(b) : a.order < b.order;
        });
        // Erasing cuts the sound off without a ramp. Given a fading voice of order 9, a one-shot
        // of order 3 and a loop of order 1, they would go in just that sequence.
        _voices.erase(victim);
    }
    Voice v;
    v.id = _nextVoice++;
    // Zero is skipped on wrap because Play returns it for failure and FindVoice treats it as no
    // voice.
    if (_nextVoice == 0) _nextVoice = 1;
    v.source = source;
    v.order = _nextOrder++;
    v.clip = std::move(clip);
    v.scale = Sane(scale, 0.0f, 1000.0f);
    v.ownPan = SanePan(pan);
    v.loop = loop;
    // Starting at the targets keeps the attack of the sound, which a ramp up from silence would
    // soften.
    Aim(v, &it->second, true);
    _voices.push_back(std::move(v));
    return _voices.back().id;
}

void AudioMixer::SetLoop(uint32_t voice, bool loop) {
    std::lock_guard lock(_mutex);
    // Mix reads the flag at the clip's end, so clearing it lets the current pass play out.
    if (Voice* v = FindVoice(voice)) v->loop = loop;
}

void AudioMixer::SetPan(uint32_t voice, float pan) {
    std::lock_guard lock(_mutex);
    if (Voice* v = FindVoice(voice)) v->ownPan = SanePan(pan);
}

void AudioMixer::Stop(uint32_t voice) {
    std::lock_guard lock(_mutex);
    // Nothing clears this flag again. IsPlaying turns false at once, though the voice still sounds
    // until its fade ends.
    if (Voice* v = FindVoice(voice)) v->stopping = true;
}

void AudioMixer::StopAll(uint32_t source) {
    std::lock_guard lock(_mutex);
    for (Voice& v : _voices)
        if (v.source == source) v.stopping = true;
}

bool AudioMixer::IsPlaying(uint32_t voice) const {
    std::lock_guard lock(_mutex);
    const Voice* v = FindVoice(voice);
    return v && !v->stopping && !v->finished;
}

double AudioMixer::Time(uint32_t voice) const {
    std::lock_guard lock(_mutex);
    const Voice* v = FindVoice(voice);
    // Seconds into the clip, whatever the pitch: position 24000 in a 48000 Hz clip reads 0.5. A
    // loop starts again from 0 on each pass.
    return v ? v->position / v->clip->SampleRate() : 0.0;
}

size_t AudioMixer::VoiceCount() const {
    std::lock_guard lock(_mutex);
    return _voices.size();
}

AudioMixer::Voice* AudioMixer::FindVoice(uint32_t voice) {
    if (voice == 0) return nullptr;
    for (Voice& v : _voices)
        if (v.id == voice) return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::FindVoice(uint32_t voice) const {
    return const_cast<AudioMixer*>(this)->FindVoice(voice);
}

// Sets where gain, rate and pan should go and starts ramps towards them. A stopping voice gets
// gain 0 but keeps its last rate and pan targets, so it fades without a change of pitch or side.
void AudioMixer::Aim(Voice& v, const Source* source, bool immediate) const {
    float gainTarget = 0.0f;
    double rateTarget = v.rateTarget;
    float panTarget = v.panTarget;
    v.held = false;
    if (!v.stopping && source) {
        const MixerSourceParams& p = source->params;
        // Below AudiblePitch the gain falls in proportion, reaching 0 at pitch 0, so a sound
        // slowed to a halt fades out instead of sticking on one sample value.
        float audible = std::min(1.0f, p.pitch / AudiblePitch);
        gainTarget = p.paused ? 0.0f : p.gain * v.scale * audible;
        // Clip frames per output frame: a 44100 Hz clip at pitch 2 on a 48000 Hz output steps by
        // 1.8375.
        rateTarget = double(p.pitch) * v.clip->SampleRate() / _outputRate;
        v.held = p.paused || p.pitch == 0.0f;
        panTarget = std::clamp(p.pan + v.ownPan, -1.0f, 1.0f);
    }
    if (immediate) {
        v.gain = v.gainTarget = gainTarget;
        v.rate = v.rateTarget = rateTarget;
        v.pan = v.panTarget = panTarget;
        v.gainRamp = v.rateRamp = v.panRamp = 0;
        return;
    }
    // Each test compares with the old target, not the current value; otherwise every render would
    // restart a ramp still under way. A new target ramps from the value reached so far.
    if (panTarget != v.panTarget) {
        v.panTarget = panTarget;
        v.panStep = (panTarget - v.pan) / RampFrames;
        v.panRamp = RampFrames;
    }
    if (gainTarget != v.gainTarget) {
        v.gainTarget = gainTarget;
        v.gainStep = (gainTarget - v.gain) / RampFrames;
        v.gainRamp = RampFrames;
    }
    if (rateTarget != v.rateTarget) {
        v.rateTarget = rateTarget;
        v.rateStep = (rateTarget - v.rate) / RampFrames;
        v.rateRamp = RampFrames;
    }
}

void AudioMixer::Mix(Voice& v, float* out, size_t frames) const {
    const float* x = v.clip->Samples().data();
    const size_t n = v.clip->FrameCount();
    const double length = double(n);
    double pos = v.position;
    float gain = v.gain;
    double rate = v.rate;
    float pan = v.pan;

    // The ramp count matters too: a voice about to rise from gain 0 must take the audible path.
    if (gain == 0.0f && v.gainRamp == 0) {
        // Silent: a stopped voice is done, a held one (paused, pitch 0) waits, a muted one
        // moves on unheard so that it stays in time.
        if (v.stopping) {
            v.finished = true;
            return;
        }
        if (v.held) return;
        if (v.panRamp > 0) {
            v.pan = v.panTarget;
            v.panRamp = 0;
        }
        size_t i = 0;
        for (; i < frames && v.rateRamp > 0; ++i) {
            pos += rate;
            rate += v.rateStep;
            if (--v.rateRamp == 0) rate = v.rateTarget;
        }
        // The glide is stepped frame by frame, then the rest is one product: with 480 frames and
        // 100 left in the ramp, this adds 380 steps.
        pos += rate * double(frames - i);
        if (pos >= length) {
            if (v.loop)
                pos = std::fmod(pos, length);
            else
                v.finished = true;
        }
        v.position = pos;
        v.rate = rate;
        return;
    }

    const double lastSafe = double(n - 1);  // below this, sample k + 1 is inside the clip
    size_t i = 0;
    while (i < frames) {
        if (v.gainRamp == 0 && v.rateRamp == 0 && v.panRamp == 0 && rate > 0.0 && pos + rate < lastSafe) {
            // A steady stretch (no glide, no clip end ahead): the tight loop that does
            // nearly all of the work. One step short of the room left guards rounding.
            double room = (lastSafe - pos) / rate;
            size_t left = frames - i;
            // With pos 90, lastSafe 99 and rate 1.5, room is 6 and count is 5, ending at 97.5. A
            // count of 0 falls through to the single-frame path, so the outer loop still advances.
            size_t count = room > double(left) ? left : room >= 2.0 ? size_t(room) - 1 : 0;
            // Position and step in 32.32 fixed point: exact steps, cheap index and fraction.
            constexpr double One = 4294967296.0;
            uint64_t fixedPos = uint64_t(pos * One), fixedStep = uint64_t(rate * One);
            float* o = out + 2 * i;
            const float toLeft = LeftGain(pan), toRight = RightGain(pan);
            for (size_t j = 0; j < count; ++j) {
                // The high half is the sample index and the low half the fraction: 2.25 gives k =
                // 2 and f = 0.25.
                size_t k = size_t(fixedPos >> 32);
                float f = float(uint32_t(fixedPos)) * (1.0f / 4294967296.0f);
                float s = (x[k] + (x[k + 1] - x[k]) * f) * gain;
                o[2 * j] += s * toLeft;
                o[2 * j + 1] += s * toRight;
                fixedPos += fixedStep;
            }
            pos = double(fixedPos) / One;
            i += count;
            if (count > 0) continue;
        }
        // Handles glides and the clip's end one frame at a time. pos is below length here, because
        // every advance that reaches it wraps or finishes the voice, so x[k] exists.
        size_t k = size_t(pos);
        float f = float(pos - double(k));
        float a = x[k];
        // Past the last sample a loop continues at the first; a one-shot runs out to silence.
        float b = k + 1 < n ? x[k + 1] : (v.loop ? x[0] : 0.0f);
        float s = (a + (b - a) * f) * gain;
        out[2 * i] += s * LeftGain(pan);
        out[2 * i + 1] += s * RightGain(pan);
        ++i;
        if (v.panRamp > 0) {
            pan += v.panStep;
            if (--v.panRamp == 0) pan = v.panTarget;
        }
        if (v.gainRamp > 0) {
            gain += v.gainStep;
            if (--v.gainRamp == 0) {
                // Setting the exact target removes the rounding of the summed steps, which the
                // tests for a gain of 0 depend on.
                gain = v.gainTarget;
                if (gain == 0.0f && (v.stopping || v.held)) {
                    if (v.stopping) v.finished = true;
                    // Leaves before the position moves, so a paused voice resumes from the frame
                    // where it fell silent.
                    break;
                }
            }
        }
        if (v.rateRamp > 0) {
            rate += v.rateStep;
            if (--v.rateRamp == 0) rate = v.rateTarget;
        }
        pos += rate;
        if (pos >= length) {
            if (v.loop) {
                pos = std::fmod(pos, length);
            } else {
                v.finished = true;
                break;
            }
        }
    }
    v.position = pos;
    v.gain = gain;
    v.rate = rate;
    v.pan = pan;
}

void AudioMixer::RenderStereo(std::span<float> out) {
    std::lock_guard lock(_mutex);
    MixAll(out);
    _limiter.Process(out, 2);
}

void AudioMixer::Render(std::span<float> out) {
    std::lock_guard lock(_mutex);
    _scratch.resize(out.size() * 2);
    MixAll(_scratch);
    // A centred voice keeps its level and one panned fully to a side comes out at half. The
    // limiter is not run on this path.
    for (size_t i = 0; i < out.size(); ++i) out[i] = (_scratch[2 * i] + _scratch[2 * i + 1]) * 0.5f;
}

void AudioMixer::MixAll(std::span<float> out) {
    // Mix adds to what is there, so the buffer must start at zero.
    std::fill(out.begin(), out.end(), 0.0f);
    for (Voice& v : _voices) {
        const Source* source = nullptr;
        if (!v.stopping) {
            auto it = _sources.find(v.source);
            if (it == _sources.end())
                v.stopping = true;
            else
                source = &it->second;
        }
        // Aim must come before Mix, which reads the targets, ramps and held flag it sets; settings
        // therefore take effect at block boundaries.
        Aim(v, source, false);
        Mix(v, out.data(), out.size() / 2);
    }
    // Removal waits until the loop is over, as erasing inside it would invalidate the iteration.
    // From here on the ids of these voices find nothing.
    std::erase_if(_voices, [](const Voice& v) { return v.finished; });
}

}  // namespace engine
