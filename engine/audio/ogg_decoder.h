#pragma once
// Reads Ogg Vorbis sound files (the music) from memory through libvorbisfile.

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

/// Decodes a whole Ogg Vorbis stream, mixed down to mono. The length the stream
/// claims is checked against AudioClip::MaxFrames before anything is allocated, and
/// decoding stops there too. Throws AudioClipError naming `name`.
AudioClip DecodeOgg(std::span<const uint8_t> bytes, const std::string& name);

}  // namespace engine
