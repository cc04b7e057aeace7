/*
 * Decodes an Ogg Vorbis stream held in memory into mono float samples. Libvorbisfile pulls its
 * bytes through callbacks that move a cursor over the caller's buffer. DecodeOgg checks channels,
 * rate and claimed length first, then reads block by block, averages the channels and moves the
 * result into a clip. Faults found in the stream leave through Fail as AudioClipError, and a guard
 * closes the decoder on the way out.
 */
#include "engine/audio/ogg_decoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

struct MemoryStream {
    const uint8_t* data;
    size_t size;
    size_t position;
};

size_t ReadBytes(void* out, size_t itemSize, size_t items, void* source) {
    auto* s = static_cast<MemoryStream*>(source);
    if (itemSize == 0) return 0;
    // Follows fread: the result counts whole items, not bytes, and is 0 at the end. With 10 bytes
    // left and items of 4, at most 2 items (8 bytes) are copied.
    size_t wanted = std::min(items, (s->size - s->position) / itemSize);
    std::memcpy(out, s->data + s->position, wanted * itemSize);
    s->position += wanted * itemSize;
    return wanted;
}

int SeekBytes(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<MemoryStream*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(s->position) : ogg_int64_t(s->size);
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
    ogg_int64_t target = base + offset;
    // The position one past the last byte is allowed, because the library seeks to the end to
    // learn the length. Keeping the cursor within 0..size also keeps the subtraction in ReadBytes
    // from wrapping.
    if (target < 0 || target > ogg_int64_t(s->size)) return -1;
    s->position = size_t(target);
    return 0;
}

long TellBytes(void* source) { return long(static_cast<MemoryStream*>(source)->position); }

[[noreturn]] void Fail(const std::string& name, const std::string& what) {
    throw AudioClipError("sound file '" + name + "': " + what);
}

std::string OpenError(int code) {
    switch (code) {
        case OV_EREAD: return "cannot be read";
        case OV_ENOTVORBIS: return "is not an Ogg Vorbis stream";
        case OV_EVERSION: return "has an unsupported Vorbis version";
        case OV_EBADHEADER: return "has a damaged Vorbis header";
        default: return "cannot be opened as Ogg Vorbis (error " + std::to_string(code) + ")";
    }
}

/// Closes the decoder whichever way decoding ends.
struct VorbisFileGuard {
    OggVorbis_File* file;
    ~VorbisFileGuard() { ov_clear(file); }
};

}  // namespace

AudioClip DecodeOgg(std::span<const uint8_t> bytes, const std::string& name) {
    MemoryStream stream{bytes.data(), bytes.size(), 0};
    // There is no close callback, since the bytes belong to the caller.
    ov_callbacks callbacks{ReadBytes, SeekBytes, nullptr, TellBytes};
    OggVorbis_File file;
    int opened = ov_open_callbacks(&stream, &file, nullptr, 0, callbacks);
    if (opened < 0) Fail(name, OpenError(opened));  // ov_open_callbacks cleans up after itself on failure
    VorbisFileGuard guard{&file};

    vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->channels > 8) Fail(name, "has an unsupported channel count");
    long rate = info->rate;
    if (rate < 1000 || rate > 384000) Fail(name, "sample rate " + std::to_string(rate) + " is out of range");
    // This is a negative error code when the length is unknown; the stream is then decoded without
    // reserving memory, and the check inside the loop enforces the limit.
    ogg_int64_t claimed = ov_pcm_total(&file, -1);
    if (claimed > ogg_int64_t(AudioClip::MaxFrames))
        Fail(name, "claims " + std::to_string(claimed) + " sample frames, more than the " +
                       std::to_string(AudioClip::MaxFrames) + " allowed");

    std::vector<float> mono;
    if (claimed > 0) mono.reserve(size_t(claimed));
    int holes = 0;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // The pointers lead into the decoder's own buffers and hold only until the next read, so
        // the samples are mixed down right away.
        long frames = ov_read_float(&file, &pcm, 4096, &section);
        if (frames == 0) break;
        // OV_HOLE is itself negative, so it has to be tested before the general error check. Up to
        // 64 gaps are skipped; the next one fails.
        if (frames == OV_HOLE) {
            // A gap in the data (a lost page); the stream carries on after it.
            if (++holes > 64) Fail(name, "is too damaged to decode (too many gaps)");
            continue;
        }
        if (frames < 0) Fail(name, "is damaged (decoding error " + std::to_string(frames) + ")");
        // Chained streams may differ in channel count, so it is looked up for each block. The rate
        // must stay the same because the clip stores just one.
        vorbis_info* part = ov_info(&file, section);
        if (!part || part->channels < 1 || part->channels > 8) Fail(name, "has an unsupported channel count");
        if (part->rate != rate) Fail(name, "changes its sample rate between chained streams");
        if (mono.size() + size_t(frames) > AudioClip::MaxFrames)
            Fail(name, "decodes to more than the " + std::to_string(AudioClip::MaxFrames) + " sample frames allowed");
        // Averaging instead of summing keeps the level: stereo samples 0.8 and 0.4 become 1.2 *
        // 0.5 = 0.6.
        float share = 1.0f / float(part->channels);
        for (long i = 0; i < frames; ++i) {
            float sum = 0.0f;
            for (int c = 0; c < part->channels; ++c) sum += pcm[c][i];
            float v = sum * share;
            // Only NaN differs from itself; it becomes silence, as clamping would let it through.
            mono.push_back(v == v ? std::clamp(v, -1.0f, 1.0f) : 0.0f);
        }
    }
    if (mono.empty()) Fail(name, "holds no samples");
    return AudioClip(std::move(mono), int(rate), name);
}

}  // namespace engine
