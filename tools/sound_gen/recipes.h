#pragma once
// The game's sounds: each recipe builds one clip from the synth's building blocks.

#include <string>
#include <vector>

#include "tools/sound_gen/synth.h"

namespace soundgen {

/// One generated file: its path below assets/Sounds without extension, its samples,
/// and whether it is written as Ogg Vorbis (the music) or as WAV.
struct GeneratedClip {
    std::string path;
    Buffer samples;
    bool ogg = false;
};

/// Hits, bone cracks, voices, saws, arrows, explosions, vehicle sounds, fireworks, prop
/// knocks, the whirr of spinning hazards, clicks.
std::vector<GeneratedClip> MakeEffects();
/// The menu loop and the game loops.
std::vector<GeneratedClip> MakeMusic();

}  // namespace soundgen
