#pragma once
// A sound player on a scene object: one clip at a time plus any number of overlapping
// one-shots, all sharing the source's volume, pitch, mute and pause.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"
#include "engine/tween/tween_targets.h"

namespace engine {

/// Plays through AudioSystem's mixer. Changes take effect at once and glide over a few
/// milliseconds, so volume and pitch may be set every frame (slow motion sets the pitch
/// from the time scale). Disabling or destroying the source stops everything it plays.
class AudioSource : public Component, public VolumeControl {
public:
    ~AudioSource() override;

    /// The clip Play starts. Changing it stops the clip playing now (one-shots go on).
    const std::shared_ptr<AudioClip>& GetClip() const { return _clip; }
    void SetClip(std::shared_ptr<AudioClip> clip);

    /// Loudness 0..1 (values outside are clamped).
    float GetVolume() const override { return _volume; }
    void SetVolume(float volume) override;
    /// Playback speed factor, which also raises or lowers the sound: 0.5 plays at half
    /// speed an octave down, 0 holds the sound silent where it is. Clamped to
    /// 0..AudioMixer::MaxPitch.
    float GetPitch() const { return _pitch; }
    void SetPitch(float pitch);
    /// Whether the clip starts over at its end.
    bool IsLooping() const { return _loop; }
    void SetLooping(bool loop);
    /// Where the source sits, -1 (left) to 1 (right); values outside are clamped. Its
    /// voices glide to a new pan, so it may be set every frame.
    float GetPan() const { return _pan; }
    void SetPan(float pan);
    /// A second loudness factor 0..1, for rules that turn a sound down by where it is
    /// (an idle loop far from the camera), apart from the volume that scenes and tweens
    /// set. Glides like the volume.
    float GetFade() const { return _fade; }
    void SetFade(float fade);
    /// Silences the source while it keeps playing (and keeps time).
    bool IsMuted() const { return _mute; }
    void SetMuted(bool mute);
    /// Whether the clip starts each time the source is enabled (looping engine sounds).
    bool PlayOnEnable() const { return _playOnEnable; }
    void SetPlayOnEnable(bool play) { _playOnEnable = play; }

    /// Starts the clip from its beginning (again, if it plays); also ends a pause.
    /// Nothing without a clip; a warning on a disabled or inactive source.
    void Play();
    /// Plays `clip` once over whatever plays already, at `volumeScale` times the
    /// source's volume (above 1 is louder) and `pan` to the side of the source's own pan.
    /// One-shots follow the source's pitch, volume, pan, mute and pause, and stop with Stop.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f, float pan = 0.0f);
    /// Holds the clip and the one-shots where they are, silent, until UnPause or Play.
    void Pause();
    void UnPause();
    /// Ends the clip and every one-shot.
    void Stop();

    /// The clip is playing: started, not ended, stopped or paused (muted still counts;
    /// one-shots do not).
    bool IsPlaying() const;
    /// Paused by Pause and not yet resumed.
    bool IsPaused() const { return _paused; }
    /// Seconds into the clip (0 when it is not playing).
    double GetTime() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RegisterAudioTypes();

    MixerSourceParams Params() const;
    void Push();
    uint32_t EnsureSource();
    void ReleaseSource();
    bool CanPlay(const char* what) const;

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    float _pan = 0.0f;
    float _fade = 1.0f;
    bool _loop = false;
    bool _mute = false;
    bool _playOnEnable = false;

    bool _paused = false;
    uint32_t _source = 0;  // mixer source while enabled
    uint32_t _voice = 0;   // the clip's voice
};

}  // namespace engine
