// Sound files: the WAV formats we read, the Ogg music, and damaged or missing files.

#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>

#include "engine/core/assets.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/support/assets_root.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::AudioClip;
using engine::AudioClipError;

// WAV numbers are little-endian, so the low byte goes first: 0x1234 becomes 34 12. Bits above the
// lowest 16 are dropped.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// The low half goes first too: 0x12345678 becomes 78 56 34 12.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so a shorter name must be padded, as in "fmt
// ".
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// Defaults describe 16-bit mono PCM; tag 1 is integer PCM and 3 is float. The tests fill this by
// position, so the order of the fields matters.
struct WavSpec {
    uint16_t tag = 1;
    int channels = 1;
    int rate = 22050;
    int bits = 16;
    // Writes the longer format chunk, where the header's tag is 0xFFFE and the real tag moves into
    // the sub-format.
    bool extensible = false;
    bool junkChunk = false;  // an unknown chunk before the data, to be skipped
};

/// A WAV file of `samples` (interleaved, -1..1) in the format `spec` describes.
std::vector<uint8_t> MakeWav(const WavSpec& spec, const std::vector<double>& samples) {
    std::vector<uint8_t> data;
    for (double s : samples) {
        // Float samples take four bytes whatever `bits` says, so a spec with tag 3 must also set
        // bits to 32 for the header to agree.
        if (spec.tag == 3) {
            float f = float(s);
            uint32_t raw;
            std::memcpy(&raw, &f, 4);
            Put32(data, raw);
        } else if (spec.bits == 8) {
            // 8-bit WAV is unsigned with silence at 128: 0.5 becomes 64 + 128 = 192, and -1
            // becomes 1.
            data.push_back(uint8_t(std::lround(s * 127.0) + 128));
        } else if (spec.bits == 16) {
            // Wider integer formats are signed. Going through int16_t keeps the two's complement
            // bits: -0.5 rounds to -16384, stored as 0xC000.
            Put16(data, uint16_t(int16_t(std::lround(s * 32767.0))));
        } else if (spec.bits == 24) {
            int32_t v = int32_t(std::lround(s * 8388607.0));
            // The three low bytes hold the whole value; within this range the fourth would merely
            // repeat the sign.
            data.push_back(uint8_t(v));
            data.push_back(uint8_t(v >> 8));
            data.push_back(uint8_t(v >> 16));
        } else {
            Put32(data, uint32_t(int32_t(std::llround(s * 2147483647.0))));
        }
    }
    std::vector<uint8_t> fmt;
    // Bytes per frame over all channels, for example 2 * 24 / 8 = 6 for 24-bit stereo. The byte
    // rate below is this times the sample rate.
    uint16_t block = uint16_t(spec.channels * spec.bits / 8);
    Put16(fmt, spec.extensible ? 0xFFFE : spec.tag);
    Put16(fmt, uint16_t(spec.channels));
    Put32(fmt, uint32_t(spec.rate));
    Put32(fmt, uint32_t(spec.rate) * block);
    Put16(fmt, block);
    Put16(fmt, uint16_t(spec.bits));
    if (spec.extensible) {
        // Size of the extension that follows: 2 bytes of valid bits, 4 of channel mask and 16 of
        // sub-format GUID.
        Put16(fmt, 22);
        Put16(fmt, uint16_t(spec.bits));
        Put32(fmt, 0);
        Put16(fmt, spec.tag);  // sub-format GUID: the tag, then the fixed tail
        const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), tail, tail + 14);
    }
    std::vector<uint8_t> file;
    PutTag(file, "RIFF");
    // Holds the place of the RIFF size, which is known only once the chunks are written and is
    // filled in at offset 4 below.
    Put32(file, 0);
    PutTag(file, "WAVE");
    PutTag(file, "fmt ");
    Put32(file, uint32_t(fmt.size()));
    file.insert(file.end(), fmt.begin(), fmt.end());
    if (spec.junkChunk) {
        PutTag(file, "LIST");
        // The size says 3 although 4 bytes follow, because RIFF pads chunks to an even length
        // without counting the pad. A reader that skipped only 3 would miss the "data" tag by one
        // byte.
        Put32(file, 3);
        file.insert(file.end(), {'a', 'b', 'c', 0});  // odd size, padded
    }
    PutTag(file, "data");
    Put32(file, uint32_t(data.size()));
    file.insert(file.end(), data.begin(), data.end());
    // The RIFF size leaves out the tag and the size field itself, hence the 8.
    uint32_t riff = uint32_t(file.size() - 8);
    std::memcpy(file.data() + 4, &riff, 4);
    return file;
}

// A file that cannot be opened gives an empty vector, so callers must check the size.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(AudioClipTest, WavFormatsDecodeToMonoFloats) {
    const std::vector<double> mono = {0.0, 0.5, -0.5, 0.25, -1.0 + 1.0 / 64};
    struct Case {
        const char* name;
        WavSpec spec;
        float tolerance;
    };
    // Tolerances follow the precision of each format. An 8-bit step is about 1/128, so 1/100
    // allows a little more than one step, while float samples must come back almost exactly.
    const Case cases[] = {
        {"8-bit", {1, 1, 11025, 8}, 1.0f / 100},
        {"16-bit", {1, 1, 22050, 16}, 1e-4f},
        {"24-bit", {1, 1, 44100, 24}, 1e-6f},
        {"32-bit", {1, 1, 48000, 32}, 1e-6f},
        {"float", {3, 1, 22050, 32}, 1e-7f},
        {"extensible 16-bit", {1, 1, 22050, 16, true}, 1e-4f},
        {"with an unknown chunk", {1, 1, 22050, 16, false, true}, 1e-4f},
    };
    for (const Case& c : cases) {
        auto bytes = MakeWav(c.spec, mono);
        auto clip = AudioClip::Decode(bytes, c.name);
        ASSERT_EQ(clip->FrameCount(), mono.size()) << c.name;
        EXPECT_EQ(clip->SampleRate(), c.spec.rate) << c.name;
        for (size_t i = 0; i < mono.size(); ++i) EXPECT_NEAR(clip->Samples()[i], mono[i], c.tolerance) << c.name << " #" << i;
    }
    // Stereo is mixed down: the mean of left and right.
    auto stereo = AudioClip::Decode(MakeWav({1, 2, 22050, 16}, {0.5, 0.1, -0.2, -0.6}), "stereo");
    // Four interleaved values are two frames: (0.5 + 0.1) / 2 = 0.3 and (-0.2 - 0.6) / 2 = -0.4.
    ASSERT_EQ(stereo->FrameCount(), 2u);
    EXPECT_NEAR(stereo->Samples()[0], 0.3f, 1e-4f);
    EXPECT_NEAR(stereo->Samples()[1], -0.4f, 1e-4f);
    EXPECT_NEAR(stereo->Length(), 2.0 / 22050, 1e-12);
}

TEST(AudioClipTest, DamagedWavGivesAnErrorNamingTheFault) {
    // A 44-byte header and four 16-bit samples, 52 bytes in all.
    auto good = MakeWav({}, {0.1, 0.2, 0.3, 0.4});
    // Overwrites bytes in a copy and leaves the length alone, so offset plus patch must stay
    // within the file. Each case thus differs from a good file in one place.
    auto patched = [&](size_t offset, std::vector<uint8_t> bytes) {
        auto b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + long(offset));
        return b;
    };
    // Offsets in the 44-byte header: 20 format tag, 22 channels, 24 rate, 32 block size,
    // 34 bits, 40 data size.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // Some faults are indirect: a data size of 1 is less than one 2-byte frame and so holds no
    // samples, renaming the chunk at 12 puts data ahead of any format, and the cut at 36 falls
    // just before the data tag.
    const Case cases[] = {
        {"empty", {}, "not a WAV or Ogg Vorbis file"},
        {"not WAVE", patched(8, {'A', 'V', 'I', ' '}), "not a RIFF WAVE"},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 10), "too short"},
        {"compressed", patched(20, {2, 0}), "sample format 2"},
        {"no channels", patched(22, {0, 0}), "0 channels"},
        {"nine channels", patched(22, {9, 0}), "9 channels"},
        {"rate zero", patched(24, {0, 0, 0, 0}), "sample rate 0"},
        {"block size wrong", patched(32, {3, 0}), "block size 3"},
        {"12-bit", patched(34, {12, 0}), "12-bit"},
        {"data past the end", patched(40, {0xFF, 0xFF, 0xFF, 0xFF}), "runs past the end"},
        {"no samples", patched(40, {1, 0, 0, 0}), "no samples"},
        {"format too short", patched(16, {8, 0, 0, 0}), "too short"},
        {"data before format", patched(12, {'d', 'a', 't', 'a'}), "before the format"},
        {"no data chunk", std::vector<uint8_t>(good.begin(), good.begin() + 36), "no data chunk"},
    };
    for (const Case& c : cases) {
        try {
            AudioClip::Decode(c.bytes, "Sounds/broken.wav");
            // Reached only if the damaged bytes were accepted. ADD_FAILURE records that and lets
            // the remaining cases run.
            ADD_FAILURE() << c.what << ": decoded";
        } catch (const AudioClipError& error) {
            std::string text = error.what();
            EXPECT_NE(text.find("Sounds/broken.wav"), std::string::npos) << c.what << ": " << text;
            EXPECT_NE(text.find(c.message), std::string::npos) << c.what << ": " << text;
        }
    }
}

TEST(AudioClipTest, EveryTruncationOfAWavIsRefused) {
    // 40 samples make 20 stereo frames of 6 bytes, so the file has 44 + 120 bytes. Losing just the
    // last one must be refused too, since the data chunk then claims more than is there.
    auto good = MakeWav({1, 2, 22050, 24}, std::vector<double>(40, 0.25));
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + long(n));
        EXPECT_THROW(AudioClip::Decode(cut, "cut"), AudioClipError) << n << " bytes";
    }
}

TEST(AudioClipTest, OggMusicDecodesWholeAtItsRate) {
    audiotest::UseGameAssets();
    auto clip = AudioClip::Load("Sounds/Music/menu");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_GT(clip->Length(), 10.0);
    // Rate and length would also be right for a silent decode, so the level is checked as well.
    EXPECT_GT(audiotest::Peak(clip->Samples()), 0.5f);
    EXPECT_EQ(AudioClip::Load("Sounds/Music/menu"), clip) << "cached";
}

TEST(AudioClipTest, DamagedOggGivesAnErrorOrSoundNeverACrash) {
    audiotest::UseGameAssets();
    auto whole = ReadFile(engine::Assets::FullPath("Sounds/Music/game_3.ogg"));
    // Also catches a file that could not be read, and makes sure the 12000-byte prefix below
    // exists.
    ASSERT_GT(whole.size(), 20000u);
    // A prefix still decodes (the stream just ends early), which keeps each case quick.
    std::vector<uint8_t> base(whole.begin(), whole.begin() + 12000);
    ASSERT_NO_THROW(AudioClip::Decode(base, "prefix"));

    // Damaged input may either decode or throw. Decoded sound must keep to the frame limit and to
    // -1..1, a test that NaN fails too, and an error must name the file. A failed ASSERT leaves
    // only this lambda, so later cases still run.
    auto check = [](const std::vector<uint8_t>& bytes, const std::string& what) {
        try {
            auto clip = AudioClip::Decode(bytes, "Sounds/Music/x.ogg");
            ASSERT_LE(clip->FrameCount(), AudioClip::MaxFrames) << what;
            for (float v : clip->Samples()) ASSERT_TRUE(v >= -1.0f && v <= 1.0f) << what;
        } catch (const AudioClipError& error) {
            EXPECT_NE(std::string(error.what()).find("Sounds/Music/x.ogg"), std::string::npos) << what;
        }
    };
    // The cuts lie closest together near the start, where the stream's headers are.
    for (size_t n : {0, 4, 27, 28, 58, 100, 400, 1000, 3000, 4000, 6000})
        check(std::vector<uint8_t>(base.begin(), base.begin() + long(n)), "cut at " + std::to_string(n));
    // The fixed seed gives the same damage on every run, so a round number in a failure message is
    // enough to repeat it.
    std::mt19937 random(5);
    for (int round = 0; round < 60; ++round) {
        auto bytes = base;
        // The XOR value is 1 to 255, never 0, so each flip changes its byte.
        for (int k = 0; k < 6; ++k) bytes[random() % bytes.size()] ^= uint8_t(1 + random() % 255);
        check(bytes, "flips, round " + std::to_string(round));
    }
    // Starts with the Ogg page marker but ends before a page header is complete, while the text
    // below lacks the marker altogether.
    std::vector<uint8_t> notSound = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0};
    EXPECT_THROW(AudioClip::Decode(notSound, "tiny"), AudioClipError);
    std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_THROW(AudioClip::Decode(text, "text"), AudioClipError);
}

TEST(AudioClipTest, MissingOrDamagedResourceLogsOneErrorAndGivesNull) {
    enginetest::TempFolder folder;
    // The RIFF and WAVE tags are in place, so this fails in the chunks after them, not at the
    // first look.
    folder.Write("Sounds/bad.wav", "RIFF....WAVEjunk");
    auto good = MakeWav({}, {0.5, -0.5});
    folder.Write("Sounds/good.wav", std::string(good.begin(), good.end()));
    enginetest::AssetsRootScope root(folder.Str());
    // Clips and failures remembered from earlier tests would otherwise hide what this folder
    // holds. The second clear, at the end, keeps this folder's results from later tests.
    AudioClip::ClearCache();
    {
        audiotest::LogCapture log;
        EXPECT_EQ(AudioClip::Load("Sounds/none"), nullptr);
        EXPECT_EQ(AudioClip::Load("Sounds/none"), nullptr);
        // Two loads but one error: the second request for a missing sound still gives null and
        // stays quiet.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "Sounds/none"), 1);
        EXPECT_EQ(AudioClip::Load("Sounds/bad"), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "Sounds/bad.wav"), 1);
        auto clip = AudioClip::Load("Sounds/good");
        ASSERT_NE(clip, nullptr);
        // The clip is named by the path it was asked for, without the extension that was found.
        EXPECT_EQ(clip->Name(), "Sounds/good");
        EXPECT_EQ(AudioClip::Load("Sounds/good.wav")->FrameCount(), 2u) << "an explicit extension works too";
    }
    AudioClip::ClearCache();
    audiotest::UseGameAssets();
}

}  // namespace
