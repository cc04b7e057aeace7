#include "gameplay/audio/random_audio.h"

#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "gameplay/run/run_context.h"

void RandomAudio::OnStart() {
    TimeScaleDependedAudio::OnStart();
    _path = RunContext::PathOf(Owner());
}

void RandomAudio::PlayUnrecorded(float volumeScale) {
    engine::AudioSource* source = Source();
    if (source && !Clips.empty()) {
        const auto& clip = Clips[size_t(engine::Random::Range(0, int(Clips.size())))];
        if (clip) source->PlayOneShot(clip, volumeScale);
    }
}

void RandomAudio::Play(float volumeScale) {
    PlayUnrecorded(volumeScale);
    // Outside a recorded run (the replay viewer, the menu) nothing is recorded.
    if (!RunContext::IsRecording()) return;
    if (_path.empty()) _path = RunContext::PathOf(Owner());  // played before its first frame
    RunContext::AddEvent(_path, "Play", volumeScale);
}
