#pragma once
// Sounds as the mixer plays them: decoded once into mono float samples and shared.

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/type_info.h"

namespace engine {

/// A sound file that cannot be used; the text names the file and what is wrong.
class AudioClipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A decoded sound. Samples are mono floats in -1..1 at the file's own rate: stereo
/// files are mixed down, since every sound of the game sits in one flat side view and
/// the mixer resamples each voice anyway.
class AudioClip {
public:
    /// Longest clip accepted, in sample frames (ten minutes at 48 kHz): a file that
    /// claims more is refused before anything is allocated.
    static constexpr size_t MaxFrames = size_t{10} * 60 * 48000;
    /// Largest sound file read from the resource folder.
    static constexpr size_t MaxFileBytes = size_t{32} << 20;

    /// A clip of mono `samples` in -1..1 at `sampleRate` (sounds made in code, tests).
    AudioClip(std::vector<float> samples, int sampleRate, std::string name = {});

    /// The clip at resource path `path` ("Sounds/Impact/hit_heavy_1" is that file with
    /// ".wav", else ".ogg"; a path with one of these extensions is used as it is).
    /// Cached by path, failures included: a missing or damaged file logs one error and
    /// gives null, then null again without a new error.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    /// Decodes WAV (PCM 8/16/24/32-bit or 32-bit float) or Ogg Vorbis bytes, told apart
    /// by their first bytes. Throws AudioClipError naming `name`.
    static std::shared_ptr<AudioClip> Decode(std::span<const uint8_t> bytes, const std::string& name);
    /// Forgets every cached clip (tests that write sound files).
    static void ClearCache();

    /// The resource path the clip was loaded from, or the name it was made with.
    const std::string& Name() const { return _name; }
    /// Samples per second.
    int SampleRate() const { return _sampleRate; }
    /// Number of samples (mono frames).
    size_t FrameCount() const { return _samples.size(); }
    /// Length in seconds at pitch 1.
    double Length() const { return _sampleRate > 0 ? double(_samples.size()) / _sampleRate : 0.0; }
    /// The mono samples, -1..1.
    const std::vector<float>& Samples() const { return _samples; }

private:
    std::vector<float> _samples;
    int _sampleRate;
    std::string _name;
};

/// Scene data names a clip by resource path ("Sounds/Ui/click"); null names none.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static void Read(const Json& j, std::shared_ptr<AudioClip>& v, const RefResolver&);
    static Json Write(const std::shared_ptr<AudioClip>& v, RefWriter&);
};

}  // namespace engine
