#pragma once
// Reads RIFF WAVE sound files with every length checked against the bytes left.

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

/// Decodes a WAV file: integer PCM of 8, 16, 24 or 32 bits or 32-bit float, 1 to 8
/// channels (mixed down to mono), plain or extensible format header. Unknown chunks
/// are skipped. Throws AudioClipError naming `name` and the offset of the fault.
AudioClip DecodeWav(std::span<const uint8_t> bytes, const std::string& name);

}  // namespace engine
