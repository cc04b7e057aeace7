#pragma once
// One-shot sounds picked at random from a list: cries, body hits, bone breaks, crashes.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "gameplay/audio/time_scale_depended_audio.h"

/// Plays one of `Clips`, chosen with the shared seeded generator, as an overlapping
/// one-shot. During a recorded run every play is a replay event "Play" with the volume
/// scale, so the replay viewer plays it again (picking its clip afresh).
class RandomAudio : public TimeScaleDependedAudio {
public:
    /// The clips to pick from (scene data "Clips"); at least one.
    std::vector<std::shared_ptr<engine::AudioClip>> Clips;

    /// Plays a random clip once at `volumeScale` times the source's volume (above 1 is
    /// louder) and records the play when a run is being recorded.
    void Play(float volumeScale);
    /// Plays a random clip as Play does but records nothing: for an owner that records
    /// the play as an event of its own (an arrow's "PlayShootSound"), which the replay
    /// viewer turns into this same call.
    void PlayUnrecorded(float volumeScale);

    /// The object's path as replay events name it; taken before the first frame.
    const std::string& Path() const { return _path; }

protected:
    void OnStart() override;

private:
    std::string _path;
};
