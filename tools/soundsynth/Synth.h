#pragma once
// Building blocks of the sound synthesiser: a mono buffer at a fixed rate, oscillators,
// envelopes, filters, a formant voice and a seeded generator. Everything is deterministic:
// the same calls give the same samples.

#include <cstdint>
#include <string>
#include <vector>

namespace soundsynth {

constexpr int kRate = 22050;

/// xorshift32; a sound's seed fixes every noise and random choice in it.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : _state(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t Next();
    /// [0, 1).
    float Unit();
    /// [-1, 1).
    float Signed() { return Unit() * 2.0f - 1.0f; }
    int Range(int minInclusive, int maxExclusive);

private:
    std::uint32_t _state;
};

enum class Wave { Sine, Triangle, Square, Saw, Pulse25 };

/// A mono sound being built; times in seconds.
class Buffer {
public:
    explicit Buffer(float seconds) : _samples(static_cast<std::size_t>(seconds * kRate + 0.5f), 0.0f) {}
    std::vector<float>& samples() { return _samples; }
    const std::vector<float>& samples() const { return _samples; }
    float seconds() const { return static_cast<float>(_samples.size()) / kRate; }

    /// Adds `other` at `at` seconds, scaled; wraps around the end when `wrap` (loops).
    void Mix(const Buffer& other, float at, float gain = 1.0f, bool wrap = false);
    /// Scales so the loudest sample is `peak`.
    void Normalize(float peak);
    void Gain(float gain);
    /// Short fades at both ends so a one-shot starts and stops without a click.
    void FadeEnds(float inSeconds, float outSeconds);

private:
    std::vector<float> _samples;
};

/// Attack, then an exponential fall to `sustain` with time constant `decay`, held until
/// `releaseAt`, then a linear release.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.0f;
    float releaseAt = 1e9f;
    float release = 0.02f;
    float At(float t) const;
};

/// A tone whose frequency glides exponentially from `startHz` to `endHz`, with optional
/// vibrato (depth in semitones).
Buffer Tone(Wave wave, float startHz, float endHz, float seconds, const Envelope& env, float vibratoHz = 0,
            float vibratoSemitones = 0);
/// White noise through a band from `lowHz` to `highHz` (one-pole filters), enveloped.
Buffer Noise(Rng& rng, float seconds, float lowHz, float highHz, const Envelope& env);
/// A voiced sound: a buzz at a gliding pitch through three formant resonators that move
/// from the first vowel to the second.
struct Vowel {
    float f1, f2, f3;
};
Buffer Voice(float startHz, float endHz, float seconds, Vowel from, Vowel to, const Envelope& env,
             float vibratoHz = 5.5f, float vibratoSemitones = 0.3f, float breath = 0.05f,
             std::uint32_t seed = 1);

/// One-pole filters in place.
void LowPass(Buffer& buffer, float cutoffHz);
void HighPass(Buffer& buffer, float cutoffHz);
/// A feedback echo in place; wraps around the end when `wrap` (for loops rendered twice).
void Echo(Buffer& buffer, float delaySeconds, float feedback, float mix);

/// The RMS of the loudest `windowSeconds` of the sound (the whole sound when 0), linear.
float Loudness(const Buffer& buffer, float windowSeconds);
/// Scales the sound so its loudness is `loudnessDb` dBFS and keeps its peak below `ceiling`:
/// a sound whose peaks would pass it is raised at most `limitDb` further, its peaks bent
/// softly under the ceiling (a short click reaches the loudness of a longer sound).
void Level(Buffer& buffer, float loudnessDb, float windowSeconds, float ceiling, float limitDb = 0);

/// Frequency of a MIDI note number.
float NoteHz(int midi);

/// 16-bit PCM mono WAV; false when the file cannot be written.
bool WriteWav(const std::string& path, const Buffer& buffer);
/// The samples of a 16-bit PCM mono WAV as written by WriteWav; empty when unreadable.
std::vector<std::int16_t> ReadWav(const std::string& path);
std::vector<std::int16_t> ToPcm(const Buffer& buffer);

}  // namespace soundsynth
