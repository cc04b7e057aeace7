/*
 * Parses a RIFF WAVE file from memory into mono float samples. DecodeWav walks the chunks in file
 * order: a format chunk is validated by ReadFormat and remembered, the first data chunk is
 * converted with it and ends the walk, and others are stepped over. SampleAt turns one stored
 * sample into a float in -1..1, and each frame's channels are then averaged. Malformed input ends
 * in Fail, which throws AudioClipError.
 */
#include "engine/audio/wav_decoder.h"

#include <cstring>
#include <optional>

namespace engine {
namespace {

constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatFloat = 3;
constexpr uint16_t FormatExtensible = 0xFFFE;

// Assembling the value byte by byte reads little-endian data on any host and needs no alignment.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

struct Format {
    uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    size_t blockAlign = 0;
};

[[noreturn]] void Fail(const std::string& name, const std::string& what) {
    throw AudioClipError("sound file '" + name + "': " + what);
}

Format ReadFormat(const uint8_t* p, uint32_t size, size_t offset, const std::string& name) {
    if (size < 16) Fail(name, "format chunk of " + std::to_string(size) + " bytes is too short (offset " + std::to_string(offset) + ")");
    Format f;
    f.tag = U16(p);
    f.channels = U16(p + 2);
    // The cap keeps the conversion to int from turning negative; a capped rate is still far above
    // the limit and is rejected below.
    f.sampleRate = int(std::min<uint32_t>(U32(p + 4), 1u << 30));
    f.blockAlign = U16(p + 12);
    f.bits = U16(p + 14);
    if (f.tag == FormatExtensible) {
        // The sub-format GUID fills bytes 24 to 39, so 40 bytes are needed before it can be read.
        if (size < 40) Fail(name, "extensible format chunk of " + std::to_string(size) + " bytes is too short");
        f.tag = U16(p + 24);  // the first two bytes of the sub-format GUID are the plain tag
    }
    if (f.tag != FormatPcm && f.tag != FormatFloat)
        Fail(name, "sample format " + std::to_string(f.tag) + " is not supported (only PCM and float)");
    if (f.channels < 1 || f.channels > 8) Fail(name, std::to_string(f.channels) + " channels are not supported (1 to 8)");
    if (f.sampleRate < 1000 || f.sampleRate > 384000) Fail(name, "sample rate " + std::to_string(f.sampleRate) + " is out of range");
    bool bitsOk = f.tag == FormatPcm ? (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32) : f.bits == 32;
    if (!bitsOk) Fail(name, std::to_string(f.bits) + "-bit samples are not supported for this format");
    // Stereo at 16 bits must give 2 * 2 = 4. Since channels and bits are already known to be
    // valid, a match also proves the block size is not 0, and DecodeWav divides by it.
    if (f.blockAlign != size_t(f.channels) * size_t(f.bits / 8))
        Fail(name, "block size " + std::to_string(f.blockAlign) + " does not match " + std::to_string(f.channels) +
                       " channels of " + std::to_string(f.bits) + " bits");
    return f;
}

float SampleAt(const uint8_t* p, const Format& f) {
    if (f.tag == FormatFloat) {
        float v;
        uint32_t raw = U32(p);
        std::memcpy(&v, &raw, sizeof v);
        if (!(v == v)) return 0.0f;  // NaN would poison the whole mix
        return std::max(-1.0f, std::min(1.0f, v));
    }
    switch (f.bits) {
        // 8-bit samples are unsigned with silence at 128, unlike the wider signed ones: 0 gives -1
        // and 255 gives about 0.992.
        case 8: return (float(p[0]) - 128.0f) / 128.0f;
        case 16: return float(int16_t(U16(p))) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word so that the shift back down copies the
            // sign. FF FF FF becomes 0xFFFFFF00 and then -1; without this it would read as
            // 16777215.
            int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
            return float(v) / 8388608.0f;
        }
        default: return float(double(int32_t(U32(p))) / 2147483648.0);
    }
}

}  // namespace

AudioClip DecodeWav(std::span<const uint8_t> bytes, const std::string& name) {
    if (bytes.size() < 12) Fail(name, "too short for a WAV header (" + std::to_string(bytes.size()) + " bytes)");
    if (std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        Fail(name, "not a RIFF WAVE file");

    std::optional<Format> format;
    size_t offset = 12;
    // An odd-sized last chunk without its pad byte leaves the offset one past the end, which this
    // test also takes as finished.
    while (offset < bytes.size()) {
        size_t left = bytes.size() - offset;
        if (left < 8) Fail(name, "chunk header cut off at offset " + std::to_string(offset));
        const uint8_t* header = bytes.data() + offset;
        std::string id(reinterpret_cast<const char*>(header), 4);
        uint32_t size = U32(header + 4);
        // Comparing with the bytes left, known to be at least 8 here, avoids the sum of offset and
        // size, which could wrap where size_t has 32 bits.
        if (size > left - 8)
            Fail(name, "chunk '" + id + "' of " + std::to_string(size) + " bytes at offset " + std::to_string(offset) +
                           " runs past the end of the file (" + std::to_string(left - 8) + " bytes left)");
        const uint8_t* body = header + 8;
        if (id == "fmt ") {
            format = ReadFormat(body, size, offset, name);
        } else if (id == "data") {
            if (!format) Fail(name, "data chunk at offset " + std::to_string(offset) + " comes before the format chunk");
            // A partial frame at the end is dropped: 10 bytes in blocks of 4 give 2 frames.
            size_t frames = size / format->blockAlign;
            if (frames == 0) Fail(name, "holds no samples");
            if (frames > AudioClip::MaxFrames)
                Fail(name, std::to_string(frames) + " sample frames are more than the " +
                               std::to_string(AudioClip::MaxFrames) + " allowed");
            std::vector<float> mono(frames);
            size_t width = size_t(format->bits / 8);
            float share = 1.0f / float(format->channels);
            for (size_t i = 0; i < frames; ++i) {
                const uint8_t* frame = body + i * format->blockAlign;
                float sum = 0.0f;
                // Every sample lies in -1..1, so the average does too and needs no further clamp.
                for (int c = 0; c < format->channels; ++c) sum += SampleAt(frame + size_t(c) * width, *format);
                mono[i] = sum * share;
            }
            return AudioClip(std::move(mono), format->sampleRate, name);
        }
        // Chunks are padded to an even length; a missing pad byte at the very end is fine.
        offset += 8 + size_t(size) + (size & 1u);
    }
    // Reached only when the chunks run out before any data chunk was found.
    Fail(name, format ? "has no data chunk" : "has no format chunk");
}

}  // namespace engine
