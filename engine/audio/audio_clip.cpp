/*
 * Turns sound files into shared clips and lets scene fields refer to them by path. Load consults
 * the cache, finds the file, hands its bytes to Decode and stores the outcome under the requested
 * path. Decode picks a decoder by the leading bytes, not by the extension. The field codec reads
 * through Load and writes the clip's name back, so the two must agree on the path.
 */
#include "engine/audio/audio_clip.h"

#include <cstring>
#include <map>

#include "engine/audio/ogg_decoder.h"
#include "engine/audio/wav_decoder.h"
#include "engine/base/log.h"
#include "engine/core/assets.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}

bool HasExtension(const std::string& path, const char* extension) {
    size_t n = std::strlen(extension);
    // The path must be longer than the extension, which also keeps the unsigned subtraction from
    // wrapping.
    return path.size() > n && path.compare(path.size() - n, n, extension) == 0;
}

}  // namespace

AudioClip::AudioClip(std::vector<float> samples, int sampleRate, std::string name)
    : _samples(std::move(samples)), _sampleRate(sampleRate), _name(std::move(name)) {}

std::shared_ptr<AudioClip> AudioClip::Decode(std::span<const uint8_t> bytes, const std::string& name) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0)
        return std::make_shared<AudioClip>(DecodeWav(bytes, name));
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        return std::make_shared<AudioClip>(DecodeOgg(bytes, name));
    throw AudioClipError("sound file '" + name + "': not a WAV or Ogg Vorbis file");
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    std::string file;
    if (HasExtension(path, ".wav") || HasExtension(path, ".ogg")) {
        if (Assets::Exists(path)) file = path;
    } else if (Assets::Exists(path + ".wav")) {
        file = path + ".wav";
    } else if (Assets::Exists(path + ".ogg")) {
        file = path + ".ogg";
    }
    if (file.empty()) {
        Log::Error("Sound '" + path + "' not found (no .wav or .ogg file in " + Assets::Root() + ")");
    } else {
        try {
            auto bytes = Assets::ReadText(file, MaxFileBytes);
            if (!bytes) throw AudioClipError("sound file '" + file + "' cannot be read");
            clip = Decode({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()}, file);
            // Decode was given the file name, extension included; the requested path replaces it
            // so that the codec writes back the same text it read.
            clip->_name = path;
        } catch (const std::exception& error) {
            // Damaged or oversized files (AudioClipError, SceneDataError) are logged once.
            Log::Error(error.what());
        }
    }
    // A null clip is stored too, so a failed path is not tried again until ClearCache. The paths
    // "a" and "a.wav" are separate entries, even for the same file.
    cache[path] = clip;
    return clip;
}

void AudioClip::ClearCache() { Cache().clear(); }

void FieldCodec<std::shared_ptr<AudioClip>>::Read(const Json& j, std::shared_ptr<AudioClip>& v, const RefResolver&) {
    if (j.is_null()) {
        v = nullptr;
    } else if (j.is_string()) {
        v = AudioClip::Load(j.get<std::string>());
    } else {
        throw std::runtime_error("a sound clip is a resource path such as \"Sounds/Ui/click\"");
    }
}

Json FieldCodec<std::shared_ptr<AudioClip>>::Write(const std::shared_ptr<AudioClip>& v, RefWriter&) {
    // A clip made in code without a name has no path to save and is written as null.
    if (!v || v->Name().empty()) return nullptr;
    return v->Name();
}

}  // namespace engine
