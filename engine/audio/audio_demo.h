#pragma once
// A small showcase of the audio layer for the demo scene.

namespace engine {

class GameObject;

/// Adds, under `root`, the menu music at a low volume, a looping engine whose pitch
/// sweeps up and down, and a source that plays the game's one-shots (hits, bone cracks,
/// arrows, an explosion, fireworks, clicks) in turn, overlapping. Every pitch follows
/// the time scale, as the game's sounds do.
void BuildAudioDemo(GameObject* root);

}  // namespace engine
