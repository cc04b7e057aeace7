#include "gameplay/audio/random_audio.h"

#include "engine/base/random.h"
#include "engine/core/game_object.h"

namespace {

// Replay events name objects by their path from the root of the hierarchy.
std::string ReplayPathOf(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::GameObject* o = object.Parent(); o; o = o->Parent()) path = o->Name() + "/" + path;
    return path;
}

void RecordReplayEvent(const std::string&, const char*, float) {}

}  // namespace

void RandomAudio::OnStart() {
    TimeScaleDependedAudio::OnStart();
    _path = ReplayPathOf(Owner());
}

void RandomAudio::Play(float volumeScale) {
    engine::AudioSource* source = Source();
    if (source && !Clips.empty()) {
        const auto& clip = Clips[size_t(engine::Random::Range(0, int(Clips.size())))];
        if (clip) source->PlayOneShot(clip, volumeScale);
    }
    RecordReplayEvent(_path, "Play", volumeScale);
}
