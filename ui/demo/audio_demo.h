#pragma once
// A small showcase of the audio layer with the game's own sounds, for the demo scene.

#include "engine/core/component.h"
#include "engine/core/game_object.h"

/// Adds, under `root`, the menu music at a low volume, a looping engine whose pitch
/// sweeps up and down, and a source that plays the game's one-shots (hits, bone cracks,
/// arrows, an explosion, fireworks, clicks) in turn, overlapping. Every pitch follows
/// the time scale, as the game's sounds do.
void BuildAudioDemo(engine::GameObject* root);

/// Puts the audio showcase under its object when the scene starts (demo scenes).
class AudioDemo : public engine::Component {
protected:
    void OnStart() override { BuildAudioDemo(&Owner()); }
};
