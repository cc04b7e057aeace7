/*
 * Calculates mono sound samples and writes them to disk as WAV or Ogg Vorbis. The filter and the
 * oscillator advance one sample per call and keep state between calls, so one instance serves one
 * continuous voice. Whole notes come from a noise-fed delay line or from decaying sines, and the
 * mixing functions add them into a shared buffer. Mixing does not limit levels, so scaling,
 * trimming and fading belong after it and before a writer.
 */
#include "tools/sound_gen/synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace soundgen {

// Replaces the coefficients but leaves the four stored samples alone, so a sweep can call this
// between samples without restarting the filter.
void Biquad::Set(Kind kind, double frequency, double q, double gainDb) {
    // Keeps the frequency between 10 Hz and 9922.5 Hz, below half the sample rate, where the
    // formulas would stop making sense.
    frequency = std::clamp(frequency, 10.0, 0.45 * SampleRate);
    double w0 = TwoPi * frequency / SampleRate;
    double c = std::cos(w0), s = std::sin(w0);
    double alpha = s / (2.0 * std::max(q, 0.05));
    double b0, b1, b2, a0, a1, a2;
    switch (kind) {
        case Kind::LowPass:
            b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
            a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
            break;
        case Kind::HighPass:
            b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
            a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
            break;
        case Kind::BandPass:
            b0 = alpha, b1 = 0, b2 = -alpha;
            a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
            break;
        default: {
            // The gain at the centre is a squared, hence 40 and not 20: for 6 dB, a is about 1.41
            // and the centre is raised about 2 times.
            double a = std::pow(10.0, gainDb / 40.0);
            b0 = 1 + alpha * a, b1 = -2 * c, b2 = 1 - alpha * a;
            a0 = 1 + alpha / a, a1 = -2 * c, a2 = 1 - alpha / a;
        }
    }
    // Dividing by a0 here lets Process work without a division per sample.
    _b0 = b0 / a0, _b1 = b1 / a0, _b2 = b2 / a0, _a1 = a1 / a0, _a2 = a2 / a0;
}

float Biquad::Process(float x) {
    double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    _x2 = _x1, _x1 = x, _y2 = _y1, _y1 = y;
    return float(y);
}

namespace {

// Correction that rounds off a jump at phase 0, nonzero within one step dt on either side. It runs
// from 0 to 1 just before the wrap and from -1 back to 0 just after it. With dt at 0 neither
// branch is taken, so nothing divides by zero.
double Blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

float BlepOscillator::Next(double frequency, double width) {
    double dt = std::clamp(frequency / SampleRate, 0.0, 0.5);
    double value;
    if (_shape == Shape::Saw) {
        value = 2.0 * _phase - 1.0 - Blep(_phase, dt);
    } else {
        double square = _phase < width ? 1.0 : -1.0;
        square += Blep(_phase, dt);
        // Shifts the phase so the falling edge lands on 0, where Blep expects a jump: with width
        // 0.25, phase 0.25 becomes 1.0 and wraps to 0.
        square -= Blep(std::fmod(_phase + 1.0 - width, 1.0), dt);
        if (_shape == Shape::Pulse) {
            value = square;
        } else {
            // A leaky integral of the square wave is a band-limited triangle.
            _triangle = 0.999 * _triangle + 4.0 * dt * square;
            value = _triangle;
        }
    }
    _phase += dt;
    // One subtraction is enough because dt is at most 0.5.
    if (_phase >= 1.0) _phase -= 1.0;
    return float(value);
}

// Noise fills a ring buffer for one period, then circulates through it. At 440 Hz the period is
// 50.11 samples, so the delay is 49.61, the line has 54 slots and the noise lasts 50 samples.
Buffer PluckedString(double frequency, double seconds, double brightness, double decay, Rng& rng) {
    Buffer out(Samples(seconds));
    double period = double(SampleRate) / frequency;
    double delay = period - 0.5;  // the two-point average adds half a sample
    // Loss per trip round the line. After frequency * decay trips the product is 1/e: at 440 Hz
    // and 0.5 s that takes 220 trips.
    double feedback = std::exp(-1.0 / (frequency * std::max(decay, 0.01)));
    size_t size = size_t(period) + 4;
    std::vector<double> line(size, 0.0);
    OnePole tone(std::clamp(brightness, 0.02, 1.0) * 0.45 * SampleRate);
    size_t excite = size_t(period);
    size_t write = 0;
    double previous = 0.0;
    for (size_t n = 0; n < out.size(); ++n) {
        double x = n < excite ? tone.Process(rng.Noise()) : 0.0;
        double readPos = double(write) - delay;
        while (readPos < 0) readPos += double(size);
        size_t k = size_t(readPos);
        // The delay is seldom a whole number of samples, so the read blends two neighbouring
        // slots; rounding it would put the note out of tune.
        double f = readPos - double(k);
        double delayed = line[k % size] * (1.0 - f) + line[(k + 1) % size] * f;
        // Averaging two successive samples damps high partials faster than low ones, on top of the
        // feedback loss.
        double y = x + feedback * 0.5 * (delayed + previous);
        previous = delayed;
        line[write] = y;
        out[n] = float(y);
        write = (write + 1) % size;
    }
    return out;
}

void AddMode(Buffer& out, size_t start, double frequency, double amplitude, double decaySeconds, double glide,
             double phase) {
    // After nine decay times the partial is at e^-9, about 0.0001 of its start, so ending there is
    // inaudible.
    size_t length = Samples(decaySeconds * 9.0);
    if (out.size() < start + length) out.resize(start + length, 0.0f);
    double ratePerSample = std::pow(glide, 1.0 / SampleRate);
    double f = frequency;
    for (size_t i = 0; i < length; ++i) {
        double t = double(i) / SampleRate;
        out[start + i] += float(amplitude * std::exp(-t / decaySeconds) * std::sin(phase));
        // Phase is summed step by step because the frequency may glide; computing it from t and
        // the current f would make the wave jump.
        phase += TwoPi * f / SampleRate;
        f *= ratePerSample;
        // A rising glide ends here, just below half the sample rate, before it could alias. The
        // buffer keeps the length it was given.
        if (f > 0.48 * SampleRate) break;
    }
}

void MixInto(Buffer& out, const Buffer& source, size_t start, double gain) {
    if (out.size() < start + source.size()) out.resize(start + source.size(), 0.0f);
    for (size_t i = 0; i < source.size(); ++i) out[start + i] += float(source[i] * gain);
}

void MixWrapped(Buffer& out, const Buffer& source, size_t start, double gain) {
    if (out.empty()) return;
    // With a loop of 100 samples and start 90, source sample 15 lands on index 5. A source longer
    // than the loop goes round again and adds up.
    for (size_t i = 0; i < source.size(); ++i) out[(start + i) % out.size()] += float(source[i] * gain);
}

void Normalize(Buffer& buffer, double peak) {
    float high = 0.0f;
    for (float v : buffer) high = std::max(high, std::fabs(v));
    // Silence stays as it is, which also avoids dividing by zero.
    if (high <= 0.0f) return;
    float scale = float(peak / high);
    for (float& v : buffer) v *= scale;
}

void FadeEnds(Buffer& buffer, double fadeInSeconds, double fadeOutSeconds) {
    // Fades are cut to the buffer's length, and a length of zero skips its loop and the division
    // in it. On a short clip the two fades may overlap and multiply.
    size_t in = std::min(buffer.size(), Samples(fadeInSeconds));
    size_t out = std::min(buffer.size(), Samples(fadeOutSeconds));
    for (size_t i = 0; i < in; ++i) buffer[i] *= float(double(i) / double(in));
    for (size_t i = 0; i < out; ++i) buffer[buffer.size() - 1 - i] *= float(double(i) / double(out));
}

void TrimTail(Buffer& buffer, double threshold) {
    size_t end = buffer.size();
    while (end > 0 && std::fabs(buffer[end - 1]) < threshold) --end;
    // Keeps up to 10 ms after the last loud sample, without growing the buffer; the fade below has
    // the same length.
    buffer.resize(std::min(buffer.size(), end + Samples(0.01)));
    FadeEnds(buffer, 0.0, 0.01);
}

Buffer CrossfadeLoop(const Buffer& longer, size_t length) {
    if (longer.size() <= length) return longer;
    size_t fade = std::min(longer.size() - length, length / 2);
    Buffer loop(longer.begin(), longer.begin() + long(length));
    // The loop opens with longer[length], the sample that followed its last one, so the repeat
    // joins on. Sine and cosine weights have squares that sum to 1, which holds the loudness of
    // noise steady through the fade.
    for (size_t i = 0; i < fade; ++i) {
        double w = double(i) / double(fade);
        double in = std::sin(0.5 * Pi * w), out = std::cos(0.5 * Pi * w);
        loop[i] = float(longer[i] * in + longer[length + i] * out);
    }
    return loop;
}

void WriteWav(const std::string& file, const Buffer& buffer) {
    std::ofstream out(file, std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + file);
    // Bytes are put out lowest first, as WAV demands, whatever the byte order of the machine.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(char((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](uint16_t v) {
        out.put(char(v & 0xFF));
        out.put(char(v >> 8));
    };
    uint32_t dataBytes = uint32_t(buffer.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes minus 8 gives 36.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(SampleRate);
    u32(SampleRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (float v : buffer) {
        // Clamping first keeps loud samples from wrapping round in 16 bits; 1.0 becomes 32767 and
        // -1.0 becomes -32767.
        long s = std::lround(std::clamp(double(v), -1.0, 1.0) * 32767.0);
        u16(uint16_t(int16_t(s)));
    }
}

void WriteOgg(const std::string& file, const Buffer& buffer, float quality) {
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) throw std::runtime_error("cannot write " + file);
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, SampleRate, quality) != 0) throw std::runtime_error("vorbis encoder refused");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "sound_gen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x464C4E47);  // a fixed serial keeps the files identical run to run
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing forces the three header packets out now, so that audio begins on a fresh page as
    // Ogg Vorbis requires.
    while (ogg_stream_flush(&stream, &page) != 0) {
        std::fwrite(page.header, 1, size_t(page.header_len), out);
        std::fwrite(page.body, 1, size_t(page.body_len), out);
    }
    size_t at = 0;
    bool eos = false;
    while (!eos) {
        size_t chunk = std::min<size_t>(1024, buffer.size() - at);
        if (chunk == 0) {
            // Zero samples tells the encoder that the input has ended; the page it then marks as
            // last ends the outer loop.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** channels = vorbis_analysis_buffer(&dsp, int(chunk));
            for (size_t i = 0; i < chunk; ++i) channels[0][i] = buffer[at + i];
            vorbis_analysis_wrote(&dsp, int(chunk));
            at += chunk;
        }
        // A chunk may complete no block or several, so blocks, packets and pages are each drained
        // before more samples go in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (!eos && ogg_stream_pageout(&stream, &page) != 0) {
                    std::fwrite(page.header, 1, size_t(page.header_len), out);
                    std::fwrite(page.body, 1, size_t(page.body_len), out);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }
    // The block and the encoder state refer to info, so info is cleared after them.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    std::fclose(out);
}

}  // namespace soundgen
