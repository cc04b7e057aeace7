/*
 * Builds three child objects under a root, each with its own audio source: looping music, a
 * looping engine and a source for one-shots. The engine and effects objects also carry a component
 * that finds the source on its own object, so source and component must share that object. Both
 * components rewrite the pitch every frame from the time scale; the music's pitch is left alone
 * here.
 */
#include "ui/demo/audio_demo.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::Component;
using engine::GameObject;
using engine::Routine;
using engine::Time;
using engine::WaitSeconds;


/// Sweeps the engine's pitch like a vehicle speeding up and slowing down.
class EngineSweep : public Component {
protected:
    void OnFrame() override {
        auto* source = Owner().GetComponent<AudioSource>();
        if (!source) return;
        // Maps the sine from -1..1 to 0..1, so the pitch runs from 1 to 3 times the time scale; a
        // sine of 0 gives 0.5 and pitch 2.
        float value = 0.5f + 0.5f * std::sin(float(Time::GameTime()) * 0.7f);
        source->SetPitch(Time::TimeScale() * (1.0f + 2.0f * value));
    }
};

/// Plays the one-shots in turn, a little faster than each one dies away.
class EffectsReel : public Component {
protected:
    void OnStart() override { StartRoutine(Reel()); }
    void OnFrame() override {
        if (auto* source = Owner().GetComponent<AudioSource>()) source->SetPitch(Time::TimeScale());
    }

private:
    Routine Reel() {
        // Static, so the references taken into it stay valid while the routine is suspended.
        static const std::vector<std::pair<std::string, float>> reel = {
            {"Sounds/Impact/hit_light_1", 0.8f},   {"Sounds/Impact/hit_medium_1", 0.9f},
            {"Sounds/Impact/hit_heavy_1", 1.0f},   {"Sounds/Bone/crack_light_1", 0.8f},
            {"Sounds/Bone/crack_heavy_1", 1.0f},   {"Sounds/Voice/ouch_1", 0.9f},
            {"Sounds/Arrow/arrow_shoot_1", 0.9f},  {"Sounds/Arrow/arrow_hit_1", 1.0f},
            {"Sounds/Vehicle/crash_1", 0.8f},      {"Sounds/Explosion/explosion_1", 1.0f},
            {"Sounds/Firework/launch", 0.7f},      {"Sounds/Firework/burst_1", 0.9f},
            {"Sounds/Ui/click", 1.0f},
        };
        auto* source = Owner().GetComponent<AudioSource>();
        // Endless; the remainder wraps the index, so with 13 entries i = 13 plays the first again.
        for (size_t i = 0;; ++i) {
            const auto& [path, volume] = reel[i % reel.size()];
            if (source) source->PlayOneShot(AudioClip::Load(path), volume);
            co_await WaitSeconds(0.6);
        }
    }
};

AudioSource* AddSource(GameObject* root, const std::string& name, const std::string& clip, float volume, bool loop) {
    GameObject* object = GameObject::Create(name, root);
    auto* source = object->AddComponent<AudioSource>();
    // An empty name leaves the clip unset, as for the effects source, whose sounds come through
    // PlayOneShot.
    if (!clip.empty()) source->SetClip(AudioClip::Load(clip));
    source->SetVolume(volume);
    source->SetLooping(loop);
    return source;
}

}  // namespace

void BuildAudioDemo(GameObject* root) {
    AddSource(root, "Demo Music", "Sounds/Music/menu", 0.35f, true)->Play();
    AudioSource* engine = AddSource(root, "Demo Engine", "Sounds/Vehicle/engine", 0.25f, true);
    engine->Owner().AddComponent<EngineSweep>();
    engine->Play();
    AudioSource* effects = AddSource(root, "Demo Effects", "", 1.0f, false);
    effects->Owner().AddComponent<EffectsReel>();
}

