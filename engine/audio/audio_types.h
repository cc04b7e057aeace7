#pragma once
// Registration of the audio component types with the reflection registry.

namespace engine {

/// Registers AudioSource with its scene fields (Clip, Volume, Pitch, Loop, Mute,
/// PlayOnEnable) and its methods by name (Play, Pause, UnPause, Stop). Safe to call again.
void RegisterAudioTypes();

}  // namespace engine
