/*
 * Renders short sounds as float samples and stores them as 16-bit WAV files. Tone, Noise and Voice
 * create a Buffer sample by sample, shaping it with Envelope::At; the filters, Echo, Mix and Level
 * then rework samples in place, and ToPcm turns the result into integers for WriteWav. Samples may
 * exceed 1 in between, since clipping happens only in ToPcm, so levelling belongs last. Noise
 * draws from the caller's Rng, which makes the order of calls part of the result, while Voice
 * seeds its own.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>

namespace soundsynth {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float Oscillate(Wave wave, float phase) {
    // `phase` in [0, 1).
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        case Wave::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::Saw:
            return 2.0f * phase - 1.0f;
        case Wave::Pulse25:
            return phase < 0.25f ? 1.0f : -1.0f;
    }
    return 0;
}

float Glide(float startHz, float endHz, float t, float seconds) {
    // The ratio and power below need positive values, so a zero or negative input holds the start
    // pitch instead.
    if (seconds <= 0 || startHz <= 0 || endHz <= 0) return startHz;
    const float k = std::clamp(t / seconds, 0.0f, 1.0f);
    // Equal times give equal pitch ratios: from 200 to 800 Hz, the halfway point is 400 Hz, not
    // 500.
    return startHz * std::pow(endHz / startHz, k);
}

// Two-pole resonator (band-pass) state.
struct Resonator {
    float a1 = 0, a2 = 0, gain = 0, y1 = 0, y2 = 0;
    // Changes only the coefficients and keeps y1 and y2, so a resonator can be retuned while it
    // sounds without restarting. A positive bandwidth keeps r below 1, which makes the ringing die
    // away; a wider band gives a smaller r and a faster decay.
    void Tune(float hz, float bandwidthHz) {
        const float r = std::exp(-std::numbers::pi_v<float> * bandwidthHz / kRate);
        a1 = 2.0f * r * std::cos(kTwoPi * hz / kRate);
        a2 = -r * r;
        gain = 1.0f - r;
    }
    float Step(float x) {
        const float y = gain * x + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Low byte first, as WAV requires whatever the host's byte order.
void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

}  // namespace

// A state of zero would stay zero through these shifts; the constructor replaces a zero seed for
// that reason.
std::uint32_t Rng::Next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return _state;
}

float Rng::Unit() {
    // Keeps the top 24 bits, which a float holds exactly, so the largest result stays below 1
    // instead of rounding up to it.
    return static_cast<float>(Next() >> 8) / 16777216.0f;
}

int Rng::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without a draw, leaving the generator's sequence where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    return minInclusive + static_cast<int>(Next() % static_cast<std::uint32_t>(maxExclusive - minInclusive));
}

void Buffer::Mix(const Buffer& other, float at, float gain, bool wrap) {
    const long start = std::lround(at * kRate);
    const long size = static_cast<long>(_samples.size());
    for (std::size_t i = 0; i < other._samples.size(); ++i) {
        long j = start + static_cast<long>(i);
        // The second modulo handles a negative `at`: with size 100, j = -10 gives -10, then 90.
        // Without wrap, samples outside the buffer are dropped, as Mix never lengthens it.
        if (wrap && size > 0) j = ((j % size) + size) % size;
        if (j < 0 || j >= size) continue;
        _samples[static_cast<std::size_t>(j)] += other._samples[i] * gain;
    }
}

void Buffer::Normalize(float peak) {
    float loudest = 0;
    for (float s : _samples) loudest = std::max(loudest, std::fabs(s));
    // Silence has no peak to scale from and is left alone.
    if (loudest > 0) Gain(peak / loudest);
}

void Buffer::Gain(float gain) {
    for (float& s : _samples) s *= gain;
}

void Buffer::FadeEnds(float inSeconds, float outSeconds) {
    const auto n = _samples.size();
    const auto in = std::min(n, static_cast<std::size_t>(inSeconds * kRate));
    const auto out = std::min(n, static_cast<std::size_t>(outSeconds * kRate));
    // The first sample becomes exactly 0, and so does the last in the loop below. A fade of zero
    // samples skips its loop, so nothing divides by zero. Fades that overlap in a short sound
    // multiply.
    for (std::size_t i = 0; i < in; ++i) _samples[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i)
        _samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

float Envelope::At(float t) const {
    if (t < 0) return 0;
    float level;
    if (t < attack) {
        level = attack > 0 ? t / attack : 1.0f;
    } else {
        const float d = decay > 0 ? std::exp(-(t - attack) / decay) : 0.0f;
        // With sustain 0.5, the level one `decay` after the attack is 0.5 + 0.5 * 0.368, about
        // 0.68.
        level = sustain + (1.0f - sustain) * d;
    }
    // Release scales whatever level has been reached, even during the attack. The floor on
    // `release` prevents division by zero.
    if (t >= releaseAt) level *= std::max(0.0f, 1.0f - (t - releaseAt) / std::max(release, 1e-4f));
    return level;
}

Buffer Tone(Wave wave, float startHz, float endHz, float seconds, const Envelope& env, float vibratoHz,
            float vibratoSemitones) {
    Buffer out(seconds);
    auto& s = out.samples();
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        float hz = Glide(startHz, endHz, t, seconds);
        if (vibratoHz > 0) hz *= std::pow(2.0f, vibratoSemitones / 12.0f * std::sin(kTwoPi * vibratoHz * t));
        s[i] = Oscillate(wave, static_cast<float>(phase)) * env.At(t);
        // Phase is accumulated from the current pitch, not computed as hz * t, so glides and
        // vibrato bend the wave without jumps. Dropping the whole part keeps it in the range
        // Oscillate expects.
        phase += hz / kRate;
        phase -= std::floor(phase);
    }
    return out;
}

Buffer Noise(Rng& rng, float seconds, float lowHz, float highHz, const Envelope& env) {
    Buffer out(seconds);
    for (float& v : out.samples()) v = rng.Signed();
    // A cutoff of zero, or one at or above half the sample rate, leaves the top open.
    if (highHz > 0 && highHz < kRate / 2) LowPass(out, highHz);
    if (lowHz > 0) HighPass(out, lowHz);
    auto& s = out.samples();
    // The envelope comes after the filters so that their smoothing cannot blur its attack and
    // release.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] *= env.At(static_cast<float>(i) / kRate);
    return out;
}

Buffer Voice(float startHz, float endHz, float seconds, Vowel from, Vowel to, const Envelope& env,
             float vibratoHz, float vibratoSemitones, float breath, std::uint32_t seed) {
    Buffer out(seconds);
    auto& s = out.samples();
    Rng rng(seed);
    Resonator r1, r2, r3;
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float k = seconds > 0 ? std::clamp(t / seconds, 0.0f, 1.0f) : 0.0f;
        // The formants move slowly enough to retune every 32 samples, about 1.5 ms, saving exp and
        // cos calls. Sample 0 is included, because an untuned resonator has zero gain and outputs
        // silence.
        if (i % 32 == 0) {
            r1.Tune(from.f1 + (to.f1 - from.f1) * k, 90);
            r2.Tune(from.f2 + (to.f2 - from.f2) * k, 120);
            r3.Tune(from.f3 + (to.f3 - from.f3) * k, 180);
        }
        float hz = Glide(startHz, endHz, t, seconds);
        if (vibratoHz > 0) hz *= std::pow(2.0f, vibratoSemitones / 12.0f * std::sin(kTwoPi * vibratoHz * t));
        const float buzz = Oscillate(Wave::Saw, static_cast<float>(phase)) + breath * rng.Signed();
        phase += hz / kRate;
        phase -= std::floor(phase);
        // The resonators run in parallel on the same buzz, with the higher formants weighted less.
        const float voiced = r1.Step(buzz) * 1.0f + r2.Step(buzz) * 0.6f + r3.Step(buzz) * 0.3f;
        s[i] = voiced * env.At(t);
    }
    return out;
}

void LowPass(Buffer& buffer, float cutoffHz) {
    const float a = 1.0f - std::exp(-kTwoPi * cutoffHz / kRate);
    float y = 0;
    for (float& v : buffer.samples()) {
        // Moves y a fixed fraction towards the input; at 1000 Hz, `a` is about 0.25.
        y += a * (v - y);
        v = y;
    }
}

void HighPass(Buffer& buffer, float cutoffHz) {
    const float a = 1.0f - std::exp(-kTwoPi * cutoffHz / kRate);
    float low = 0;
    for (float& v : buffer.samples()) {
        low += a * (v - low);
        // Subtracts the low-passed signal, so a constant offset fades to zero.
        v -= low;
    }
}

void Echo(Buffer& buffer, float delaySeconds, float feedback, float mix) {
    auto& s = buffer.samples();
    const auto delay = static_cast<std::size_t>(delaySeconds * kRate);
    // An echo that would start at or beyond the end of the buffer leaves the sound unchanged.
    if (delay == 0 || delay >= s.size()) return;
    std::vector<float> line(delay, 0.0f);
    // Two rounds, so the echoes of the end reach the start of a loop.
    std::vector<float> dry = s;
    std::size_t pos = 0;
    // `line` and `pos` carry over between rounds: the first only fills the delay line, the second
    // writes output. With 10 samples and a delay of 4, output 0 picks up the echo of sample 6.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < s.size(); ++i) {
            const float echoed = line[pos];
            line[pos] = dry[i] + echoed * feedback;
            pos = (pos + 1) % delay;
            if (round == 1) s[i] = dry[i] + echoed * mix;
        }
    }
}

float Loudness(const Buffer& buffer, float windowSeconds) {
    const auto& s = buffer.samples();
    if (s.empty()) return 0;
    const std::size_t window =
        windowSeconds > 0
            ? std::clamp<std::size_t>(static_cast<std::size_t>(windowSeconds * kRate), 1, s.size())
            : s.size();
    // Windows a quarter window apart, the last one ending with the sound.
    const std::size_t hop = std::max<std::size_t>(1, window / 4);
    double loudest = 0;
    const std::size_t last = s.size() - window;
    // Clamping to `last` covers the tail: 11 samples with a window of 8 give starts 0, 2 and 3.
    for (std::size_t start = 0;; start = std::min(start + hop, last)) {
        double sum = 0;
        for (std::size_t i = start; i < start + window; ++i) sum += static_cast<double>(s[i]) * s[i];
        loudest = std::max(loudest, sum / static_cast<double>(window));
        if (start == last) break;
    }
    return static_cast<float>(std::sqrt(loudest));
}

void Level(Buffer& buffer, float loudnessDb, float windowSeconds, float ceiling, float limitDb) {
    const float loudness = Loudness(buffer, windowSeconds);
    float peak = 0;
    for (float v : buffer.samples()) peak = std::max(peak, std::fabs(v));
    if (loudness <= 0 || peak <= 0) return;
    // `fit` is the gain that puts the peak exactly at the ceiling. With loudness 0.1, peak and
    // ceiling 0.8, a target of -12 dB asks for 2.51, but a limit of 6 dB caps the gain at about
    // 2.0.
    const float fit = ceiling / peak;
    const float gain =
        std::min(std::pow(10.0f, loudnessDb / 20.0f) / loudness, fit * std::pow(10.0f, limitDb / 20.0f));
    buffer.Gain(gain);
    if (gain <= fit) return;
    // Peaks above the knee bend smoothly towards the ceiling (slope 1 at the knee).
    const float knee = 0.6f * ceiling, room = ceiling - knee;
    for (float& v : buffer.samples()) {
        const float a = std::fabs(v);
        // tanh approaches 1, so the result approaches the ceiling: with ceiling 1, a sample of 1.0
        // becomes 0.6 + 0.4 * tanh(1), about 0.90.
        if (a > knee) v = std::copysign(knee + room * std::tanh((a - knee) / room), v);
    }
}

float NoteHz(int midi) {
    // Note 69 is 440 Hz, and 12 notes double it: 81 gives 880.
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

std::vector<std::int16_t> ToPcm(const Buffer& buffer) {
    std::vector<std::int16_t> pcm;
    pcm.reserve(buffer.samples().size());
    // Clamping first keeps the scaled value within 16 bits; -1 maps to -32767, so both signs scale
    // alike.
    for (float v : buffer.samples())
        pcm.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
    return pcm;
}

bool WriteWav(const std::string& path, const Buffer& buffer) {
    const std::vector<std::int16_t> pcm = ToPcm(buffer);
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // Counts what follows this field: 100 samples make 200 data bytes, 236 here and a 244-byte
    // file.
    PutU32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, kRate);
    PutU32(out, kRate * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutU32(out, dataBytes);
    for (std::int16_t v : pcm) PutU16(out, static_cast<std::uint16_t>(v));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A failed open also makes the write fail, so this one check covers both.
    return static_cast<bool>(file);
}

std::vector<std::int16_t> ReadWav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Accepts only the 44-byte header layout WriteWav produces. A file that cannot be opened
    // yields no bytes and fails the size test.
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 36, "data", 4) != 0)
        return {};
    std::vector<std::int16_t> pcm((bytes.size() - 44) / 2);
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        // Unsigned bytes prevent sign extension from corrupting the other half of the sample.
        const auto lo = static_cast<unsigned char>(bytes[44 + 2 * i]);
        const auto hi = static_cast<unsigned char>(bytes[45 + 2 * i]);
        pcm[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
    }
    return pcm;
}

}  // namespace soundsynth
