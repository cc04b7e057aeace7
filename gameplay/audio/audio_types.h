#pragma once
// Registration of the game's sound component types for scene files.

/// Registers MusicManager, TimeScaleDependedAudio, RandomAudio, HitAudio and
/// EngineAudio with their scene fields (once; later calls do nothing).
void RegisterGameAudioTypes();
