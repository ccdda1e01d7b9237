// The game's sound synthesiser: makes every sound effect, character voice and music loop of
// the game from oscillators, noise and formant voices, with a fixed seed per sound, and the
// clips the audio tests use.
//
//   morvella_soundsynth ROOT          writes ROOT/assets/sounds/** and ROOT/tests/assets/audio-game/clips
//   morvella_soundsynth --check ROOT  exits 1 when a committed file differs from what it would write
//
// Music loops are rendered with every tail wrapped around the loop's end, so they loop cleanly.
// The game's effects, voices and music are levelled for one mix before they are written.

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Effects.h"
#include "Music.h"
#include "Synth.h"

namespace soundsynth {
namespace {

namespace fs = std::filesystem;

// Holds the recipe, not the samples: the buffer is made when Run calls make, so listing the
// catalogue renders nothing and one sound at a time is in memory.
struct Sound {
    std::string path;  // relative to the root, without ".wav"
    std::function<Buffer()> make;
};

// For struck and clicking sounds that die away by themselves. Only attack and decay are set; the
// other fields keep the defaults of Envelope.
Envelope Pluck(float decay, float attack = 0.003f) {
    Envelope e;
    e.attack = attack;
    e.decay = decay;
    return e;
}

// For sounds that last. The release is placed to end exactly at seconds: Held(0.45, 0.01, 0.06,
// 0.9) starts letting go at 0.39. The release must therefore be shorter than the sound.
Envelope Held(float seconds, float attack = 0.01f, float release = 0.05f, float sustain = 0.8f) {
    Envelope e;
    e.attack = attack;
    e.decay = 0.2f;
    e.sustain = sustain;
    e.releaseAt = seconds - release;
    e.release = release;
    return e;
}

// The last step of an effect or voice. The short fades bring both ends down to silence, so the
// clip starts and stops without a click. For the clips that LevelForTheMix passes by, the peak
// given here decides the final level.
Buffer Finish(Buffer b, float peak = 0.8f) {
    b.Normalize(peak);
    b.FadeEnds(0.002f, 0.01f);
    return b;
}

// ---- sound effects -------------------------------------------------------------------------

Buffer CameraShutter() {
    // The effect draws all its noise from this one generator, so swapping two Noise lines changes
    // both bursts even with the same seed. The shutter's second click comes at 0.11 seconds.
    Rng rng(101);
    Buffer out(0.35f);
    out.Mix(Noise(rng, 0.03f, 2500, 9000, Pluck(0.006f, 0.0005f)), 0.0f, 1.0f);
    out.Mix(Tone(Wave::Square, 180, 120, 0.12f, Pluck(0.03f)), 0.02f, 0.15f);
    out.Mix(Noise(rng, 0.04f, 1800, 8000, Pluck(0.01f, 0.0005f)), 0.11f, 0.8f);
    out.Mix(Tone(Wave::Sine, 2200, 2100, 0.05f, Pluck(0.01f)), 0.11f, 0.2f);
    return Finish(std::move(out));
}

// A photo sliding into the share form: an airy swoosh rising under a soft pitch sweep.
Buffer MenuWipein() {
    Rng rng(171);
    Buffer out(0.32f);
    out.Mix(Noise(rng, 0.26f, 1200, 6000, Held(0.26f, 0.12f, 0.1f, 0.6f)), 0.0f, 0.7f);
    out.Mix(Tone(Wave::Sine, 520, 1040, 0.22f, Held(0.22f, 0.08f, 0.1f, 0.7f)), 0.02f, 0.35f);
    // Comes before Finish, because filtering changes the peak that Finish sets.
    LowPass(out, 7000);
    return Finish(std::move(out), 0.6f);
}

// The till: a short plastic key click, and the register's bell with the drawer's rattle.
Buffer KeyStroke() {
    Rng rng(151);
    Buffer out(0.09f);
    out.Mix(Noise(rng, 0.02f, 2000, 8000, Pluck(0.004f, 0.0005f)), 0.0f, 1.0f);
    out.Mix(Tone(Wave::Square, 900, 600, 0.03f, Pluck(0.008f)), 0.0f, 0.25f);
    // A second, duller click 35 ms later and at half the gain, for the key coming back up.
    out.Mix(Noise(rng, 0.02f, 800, 3000, Pluck(0.006f, 0.0005f)), 0.035f, 0.5f);
    return Finish(std::move(out), 0.6f);
}

Buffer Register() {
    Rng rng(161);
    Buffer out(1.1f);
    // The bell: three sines that start 80 ms in, after the first clatter of the drawer. The
    // highest one is kept at a third of the others' gain so that it does not turn shrill.
    for (float hz : {2093.0f, 2637.0f, 5230.0f})
        out.Mix(Tone(Wave::Sine, hz, hz, 1.0f, Pluck(0.35f, 0.001f)), 0.08f, hz > 5000 ? 0.15f : 0.45f);
    // Five bursts 12 ms apart, fading from a gain of 0.5 to 0.18, run together into a rattle.
    for (int i = 0; i < 5; ++i)
        out.Mix(Noise(rng, 0.03f, 600, 5000, Pluck(0.01f, 0.0005f)), 0.012f * static_cast<float>(i),
                0.5f - 0.08f * static_cast<float>(i));
    out.Mix(Tone(Wave::Triangle, 140, 90, 0.12f, Pluck(0.05f)), 0.0f, 0.5f);
    return Finish(std::move(out));
}

// The pitch falls by 15 percent while the vowel opens from e to a: 520 Hz ends at 442. The fast
// wobble, 14 times a second, is what makes it a bleat and not a shout.
Buffer Bleat(float hz, float seconds, std::uint32_t seed) {
    const Vowel e{600, 1900, 2600}, a{850, 1250, 2700};
    return Voice(hz, hz * 0.85f, seconds, e, a, Held(seconds, 0.02f, 0.1f, 0.7f), 14.0f, 1.2f, 0.25f, seed);
}

Buffer SheepImpact() {
    Rng rng(111);
    Buffer out(0.6f);
    // The thud comes first and the bleat answers 0.16 seconds later. It ends at 0.54, inside the
    // 0.6 second buffer.
    out.Mix(Tone(Wave::Sine, 160, 55, 0.25f, Pluck(0.07f)), 0.0f, 1.0f);
    out.Mix(Noise(rng, 0.12f, 80, 1500, Pluck(0.03f, 0.001f)), 0.0f, 0.6f);
    out.Mix(Bleat(520, 0.38f, 112), 0.16f, 0.5f);
    return Finish(std::move(out));
}

Buffer SheepFlyby() {
    Rng rng(121);
    Buffer out(1.0f);
    // A slow rise to 0.45 seconds and a fall after it make the air swell and fade as something
    // passes.
    Envelope swell;
    swell.attack = 0.45f;
    swell.decay = 0.25f;
    Buffer whoosh = Noise(rng, 1.0f, 300, 2500, swell);
    out.Mix(whoosh, 0.0f, 0.5f);
    // The bleat falls in pitch as it passes.
    out.Mix(Voice(640, 430, 0.7f, {600, 1900, 2600}, {850, 1250, 2700}, Held(0.7f, 0.05f, 0.2f, 0.8f), 13.0f,
                  1.2f, 0.25f, 122),
            0.15f, 0.8f);
    return Finish(std::move(out));
}

Buffer HoopBreak() {
    Rng rng(131);
    Buffer out(0.7f);
    out.Mix(Noise(rng, 0.08f, 1200, 9000, Pluck(0.02f, 0.0005f)), 0.0f, 1.0f);
    // Six fragments 70 ms apart, each about 170 Hz lower than the last: from around 1400 Hz down
    // to 550, with a random offset so the steps do not sound like a scale.
    for (int i = 0; i < 6; ++i) {
        const float hz = 1400.0f - 170.0f * static_cast<float>(i) + 60.0f * rng.Signed();
        out.Mix(Tone(Wave::Triangle, hz, hz * 0.7f, 0.12f, Pluck(0.04f)),
                0.03f + 0.07f * static_cast<float>(i), 0.35f);
        out.Mix(Noise(rng, 0.03f, 3000, 9000, Pluck(0.008f, 0.0005f)), 0.03f + 0.07f * static_cast<float>(i),
                0.3f);
    }
    return Finish(std::move(out));
}

Buffer HoopThrough() {
    Rng rng(141);
    Buffer out(0.8f);
    Envelope swish;
    swish.attack = 0.08f;
    swish.decay = 0.08f;
    out.Mix(Noise(rng, 0.3f, 1500, 7000, swish), 0.0f, 0.4f);
    // MIDI notes of a C major chord (E, G, C, E), each entering 60 ms after the one before while
    // the earlier ones still ring.
    const std::array<int, 4> notes{76, 79, 84, 88};
    for (std::size_t i = 0; i < notes.size(); ++i)
        out.Mix(Tone(Wave::Sine, NoteHz(notes[i]), NoteHz(notes[i]), 0.4f, Pluck(0.12f)),
                0.08f + 0.06f * static_cast<float>(i), 0.5f);
    return Finish(std::move(out));
}

Buffer GiantChomp() {
    Rng rng(151);
    Buffer out(0.7f);
    // Two equal bites 0.22 seconds apart. Each draws fresh noise, so the second is not an exact
    // copy of the first.
    for (int i = 0; i < 2; ++i) {
        const float at = 0.22f * static_cast<float>(i);
        out.Mix(Tone(Wave::Sine, 110, 40, 0.25f, Pluck(0.08f)), at, 1.0f);
        out.Mix(Noise(rng, 0.15f, 100, 2200, Pluck(0.04f, 0.001f)), at, 0.7f);
        out.Mix(Noise(rng, 0.06f, 2000, 8000, Pluck(0.01f, 0.0005f)), at + 0.01f, 0.3f);
    }
    return Finish(std::move(out));
}

Buffer GiantSwallow() {
    Buffer out(0.8f);
    // One long slide down with a wobble makes the gulp; a lower one joins at 0.12 seconds to give
    // it weight. There is no noise here, so no generator is needed.
    out.Mix(Tone(Wave::Sine, 340, 70, 0.55f, Held(0.55f, 0.02f, 0.15f, 0.9f), 9.0f, 1.5f), 0.0f, 1.0f);
    out.Mix(Tone(Wave::Triangle, 170, 45, 0.6f, Held(0.6f, 0.05f, 0.2f, 0.7f)), 0.12f, 0.5f);
    LowPass(out, 1400);
    return Finish(std::move(out));
}

Buffer StartWhistle() {
    Rng rng(161);
    Buffer out(0.75f);
    // A pea whistle: a high tone warbling fast, with a little breath.
    out.Mix(Tone(Wave::Sine, 2850, 2800, 0.7f, Held(0.7f, 0.02f, 0.12f, 0.9f), 32.0f, 0.6f), 0.0f, 1.0f);
    // The overtone is at twice the pitch and has the same wobble and envelope, so the two move as
    // one whistle.
    out.Mix(Tone(Wave::Sine, 5700, 5600, 0.7f, Held(0.7f, 0.02f, 0.12f, 0.9f), 32.0f, 0.6f), 0.0f, 0.15f);
    out.Mix(Noise(rng, 0.7f, 2000, 6000, Held(0.7f, 0.02f, 0.12f, 0.8f)), 0.0f, 0.12f);
    return Finish(std::move(out), 0.7f);
}

Buffer Connection() {
    Buffer out(0.2f);
    // The pitch doubles within 0.12 seconds, and the quieter second tone carries the rise on to
    // 1440 Hz.
    out.Mix(Tone(Wave::Sine, 480, 960, 0.12f, Pluck(0.045f)), 0.0f, 1.0f);
    out.Mix(Tone(Wave::Triangle, 960, 1440, 0.08f, Pluck(0.03f)), 0.01f, 0.3f);
    return Finish(std::move(out));
}

// Plays MIDI notes one after the other, step seconds apart, each with a softer and shorter copy an
// octave higher for sparkle. The buffer is one step per note plus tail: two notes at 0.07 with a
// tail of 0.2 give 0.34 seconds. The result has no set level yet, so callers put it through
// Finish.
Buffer Arpeggio(std::initializer_list<int> notes, float step, float noteSeconds, Wave wave, float decay,
                float tail) {
    Buffer out(step * static_cast<float>(notes.size()) + tail);
    float at = 0;
    for (int note : notes) {
        out.Mix(Tone(wave, NoteHz(note), NoteHz(note), noteSeconds, Pluck(decay)), at, 0.6f);
        out.Mix(Tone(Wave::Sine, NoteHz(note + 12), NoteHz(note + 12), noteSeconds, Pluck(decay * 0.6f)), at,
                0.2f);
        at += step;
    }
    return out;
}

Buffer GetItem() {
    return Finish(Arpeggio({83, 88}, 0.07f, 0.25f, Wave::Pulse25, 0.08f, 0.2f), 0.7f);
}

Buffer NewHighScore() {
    Buffer out = Arpeggio({72, 76, 79, 84}, 0.11f, 0.5f, Wave::Square, 0.15f, 0.1f);
    Buffer chord(1.1f);
    for (int note : {72, 76, 79, 84})
        chord.Mix(Tone(Wave::Triangle, NoteHz(note), NoteHz(note), 0.9f, Held(0.9f, 0.01f, 0.4f, 0.6f), 5.0f,
                       0.15f),
                  0, 0.35f);
    Buffer all(1.6f);
    all.Mix(out, 0);
    // The run has four notes of 0.11 seconds, so the held chord comes in at 0.44, exactly where a
    // fifth note would start.
    all.Mix(chord, 0.44f);
    LowPass(all, 5000);
    return Finish(std::move(all), 0.7f);
}

Buffer StarGet() {
    Rng rng(171);
    Buffer out = Arpeggio({84, 88, 91, 96, 100}, 0.06f, 0.35f, Wave::Triangle, 0.12f, 0.4f);
    // Ten short sparkles at random pitches from 3000 Hz up, one every 50 ms, laid over the rising
    // notes.
    for (int i = 0; i < 10; ++i) {
        const float hz = 3000.0f + 2500.0f * rng.Unit();
        out.Mix(Tone(Wave::Sine, hz, hz, 0.08f, Pluck(0.02f)), 0.05f + 0.05f * static_cast<float>(i), 0.15f);
    }
    return Finish(std::move(out), 0.7f);
}

Buffer NewCoin() {
    Buffer out(0.7f);
    out.Mix(Tone(Wave::Square, NoteHz(88), NoteHz(88), 0.08f, Pluck(0.05f)), 0.0f, 0.5f);
    // The second note is five semitones higher and starts as the first one ends. Its longer decay
    // lets it ring out.
    out.Mix(Tone(Wave::Square, NoteHz(93), NoteHz(93), 0.5f, Pluck(0.18f)), 0.08f, 0.5f);
    LowPass(out, 6000);
    return Finish(std::move(out), 0.7f);
}

Buffer ButtonClick() {
    Rng rng(181);
    Buffer out(0.08f);
    out.Mix(Tone(Wave::Sine, 1800, 900, 0.04f, Pluck(0.008f, 0.0005f)), 0.0f, 1.0f);
    out.Mix(Noise(rng, 0.02f, 3000, 9000, Pluck(0.004f, 0.0005f)), 0.0f, 0.3f);
    return Finish(std::move(out), 0.6f);
}

Buffer CoinIdle() {
    Rng rng(191);
    Buffer out(1.2f);
    for (int i = 0; i < 6; ++i) {
        // Random semitones from 96 up, one every 0.18 seconds. The seed is fixed, so it is the
        // same little tune each time.
        const float hz = NoteHz(96 + rng.Range(0, 8));
        out.Mix(Tone(Wave::Sine, hz, hz, 0.3f, Pluck(0.08f)), 0.05f + 0.18f * static_cast<float>(i), 0.3f);
    }
    return Finish(std::move(out), 0.4f);
}

Buffer CoinCollect() {
    return Finish(Arpeggio({88, 95, 100}, 0.05f, 0.3f, Wave::Pulse25, 0.1f, 0.3f), 0.7f);
}

Buffer ObstacleHit() {
    Rng rng(201);
    Buffer out(0.4f);
    out.Mix(Tone(Wave::Sine, 140, 50, 0.2f, Pluck(0.06f)), 0.0f, 1.0f);
    out.Mix(Noise(rng, 0.1f, 200, 4000, Pluck(0.02f, 0.0005f)), 0.0f, 0.6f);
    return Finish(std::move(out));
}

// A two-tone car horn, and a crunch of sheet metal with a glass tinkle.
Buffer CarHorn() {
    Buffer out(0.55f);
    for (float hz : {415.0f, 523.0f})
        out.Mix(Tone(Wave::Saw, hz, hz, 0.45f, Held(0.45f, 0.01f, 0.06f, 0.9f)), 0.0f, 0.35f);
    // Takes the harsh upper harmonics off the two saw tones.
    LowPass(out, 2400);
    return Finish(std::move(out), 0.7f);
}

Buffer CarCrash() {
    Rng rng(211);
    Buffer out(0.7f);
    out.Mix(Tone(Wave::Sine, 110, 40, 0.25f, Pluck(0.08f)), 0.0f, 1.0f);
    out.Mix(Noise(rng, 0.3f, 300, 6000, Pluck(0.07f, 0.0005f)), 0.0f, 0.8f);
    out.Mix(Tone(Wave::Square, 260, 180, 0.2f, Pluck(0.05f)), 0.01f, 0.2f);
    // The glass: three thin, high bursts at uneven distances, so they sound like falling pieces
    // and not like a rhythm.
    for (float at : {0.12f, 0.19f, 0.27f})
        out.Mix(Noise(rng, 0.05f, 4000, 11000, Pluck(0.012f, 0.0005f)), at, 0.3f);
    return Finish(std::move(out));
}

// The lake creature: a long low roar, a thud on its hide and a short yelp.
Buffer NessieRoar() {
    Rng rng(221);
    Buffer out(1.6f);
    const Vowel o{450, 800, 2400}, a{700, 1100, 2500};
    // The voice slides from 95 down to 70 Hz, and its pitch and formants are both low, which makes
    // the creature sound large. The rumbling noise under it starts a little later and ends before
    // it does.
    out.Mix(Voice(95, 70, 1.5f, o, a, Held(1.5f, 0.15f, 0.4f, 0.8f), 4.0f, 0.8f, 0.4f, 222), 0.0f, 1.0f);
    out.Mix(Noise(rng, 1.4f, 60, 700, Held(1.4f, 0.2f, 0.5f, 0.6f)), 0.05f, 0.35f);
    return Finish(std::move(out));
}

Buffer NessieImpact() {
    Rng rng(231);
    Buffer out(0.45f);
    out.Mix(Tone(Wave::Sine, 90, 45, 0.3f, Pluck(0.1f)), 0.0f, 1.0f);
    out.Mix(Noise(rng, 0.12f, 100, 1200, Pluck(0.03f, 0.001f)), 0.0f, 0.5f);
    return Finish(std::move(out));
}

Buffer NessiePain() {
    const Vowel e{500, 1700, 2500}, u{350, 700, 2300};
    Buffer out(0.6f);
    // Voice takes its own seed, so this sound needs no generator of its own.
    out.Mix(Voice(300, 160, 0.5f, e, u, Held(0.5f, 0.02f, 0.15f, 0.8f), 9.0f, 1.0f, 0.2f, 241), 0.0f, 1.0f);
    return Finish(std::move(out));
}

// ---- character voices ----------------------------------------------------------------------

// Adult vowel formants, scaled per character.
constexpr Vowel kA{730, 1090, 2440};
constexpr Vowel kE{530, 1840, 2480};
constexpr Vowel kI{270, 2290, 3010};
constexpr Vowel kO{570, 840, 2410};
constexpr Vowel kU{300, 870, 2240};

// The seed is a base number: the takes use seed + 1 to seed + 10. Characters need bases at least
// that far apart to keep their noise different.
struct Character {
    std::string id;
    float pitchHz;   // speaking pitch
    float formants;  // vowel scale: 1 an adult man, about 1.2 a woman, 1.35 a child
    float breath;
    std::uint32_t seed;
};

// Moves all three formants by the same factor, which keeps the vowel but makes the speaker sound
// smaller or larger. kA at 1.2 becomes 876, 1308 and 2928 Hz.
Vowel Scaled(Vowel v, float k) {
    return {v.f1 * k, v.f2 * k, v.f3 * k};
}

// One shout of a character. The ratios are relative to the speaking pitch, so one take fits
// everybody: 0.9 to 1.8 runs from 108 to 216 Hz at a pitch of 120. The release takes 30 percent of
// the length, so short and long shouts close alike, and 50 ms of room follows.
Buffer Say(const Character& c, float startRatio, float endRatio, float seconds, Vowel from, Vowel to,
           std::uint32_t seed, float vibrato = 0.3f) {
    Buffer out(seconds + 0.05f);
    out.Mix(Voice(c.pitchHz * startRatio, c.pitchHz * endRatio, seconds, Scaled(from, c.formants),
                  Scaled(to, c.formants), Held(seconds, 0.015f, seconds * 0.3f, 0.85f), 5.5f, vibrato,
                  c.breath, seed),
            0.0f);
    return out;
}

// The five moments of a character, with one or more takes each.
std::vector<Sound> CharacterSounds(const Character& c) {
    // Each lambda copies the character, as it runs long after the list it came from is gone. A
    // reference would dangle by the time Run calls make.
    std::vector<Sound> sounds;
    const std::string base = "assets/sounds/chara/" + c.id;
    sounds.push_back(
        {base + "FallingUp1", [c] { return Finish(Say(c, 0.9f, 1.8f, 0.45f, kU, kI, c.seed + 1)); }});
    sounds.push_back(
        {base + "FallingUp2", [c] { return Finish(Say(c, 1.0f, 1.6f, 0.4f, kO, kE, c.seed + 2)); }});
    // Falling takes slide downwards and get a stronger vibrato of 0.8, which sounds frightened.
    sounds.push_back(
        {base + "FallingDown1", [c] { return Finish(Say(c, 1.5f, 0.8f, 0.5f, kU, kA, c.seed + 3, 0.8f)); }});
    sounds.push_back(
        {base + "FallingDown2", [c] { return Finish(Say(c, 1.4f, 0.9f, 0.45f, kO, kA, c.seed + 4, 0.8f)); }});
    // The attach takes are under 0.2 seconds, too short for a vibrato to be heard as one, so it is
    // 0.
    sounds.push_back(
        {base + "Attach1", [c] { return Finish(Say(c, 1.2f, 1.3f, 0.16f, kA, kE, c.seed + 5, 0)); }});
    sounds.push_back(
        {base + "Attach2", [c] { return Finish(Say(c, 1.3f, 1.1f, 0.15f, kE, kI, c.seed + 6, 0)); }});
    sounds.push_back(
        {base + "Attach3", [c] { return Finish(Say(c, 1.1f, 1.4f, 0.18f, kU, kA, c.seed + 7, 0)); }});
    sounds.push_back({base + "InMouth1", [c] {
                          Buffer b = Say(c, 1.3f, 0.6f, 0.8f, kA, kO, c.seed + 8, 0.6f);
                          // Has to come before Finish: muffling removes level, which Finish then
                          // restores.
                          LowPass(b, 1800);  // muffled as the mouth closes
                          return Finish(std::move(b));
                      }});
    sounds.push_back({base + "MissMouth1", [c] {
                          Rng rng(c.seed + 9);
                          Buffer b(0.35f);
                          b.Mix(Tone(Wave::Sine, 150, 60, 0.15f, Pluck(0.05f)), 0.0f, 0.8f);
                          b.Mix(Noise(rng, 0.06f, 150, 2500, Pluck(0.02f, 0.0005f)), 0.0f, 0.4f);
                          // The voice starts 30 ms after the bump, so the impact is heard first.
                          // Noise and voice use seeds 9 and 10 above the base.
                          b.Mix(Say(c, 1.0f, 0.75f, 0.2f, kO, kU, c.seed + 10, 0), 0.03f, 0.9f);
                          return Finish(std::move(b));
                      }});
    return sounds;
}

// ---- the older sound layers' named sounds -------------------------------------------------

// A body dropping into a soft, wet mouth: a low thud and a gulp.
Buffer BodyLandInMouth() {
    Rng rng(401);
    Buffer out(0.6f);
    out.Mix(Tone(Wave::Sine, 120, 45, 0.3f, Pluck(0.09f)), 0.0f, 1.0f);
    out.Mix(Noise(rng, 0.1f, 100, 1200, Pluck(0.03f, 0.001f)), 0.0f, 0.5f);
    // The gulp waits until 0.18 seconds, when most of the thud is gone.
    out.Mix(Tone(Wave::Sine, 320, 90, 0.25f, Held(0.25f, 0.01f, 0.08f, 0.8f)), 0.18f, 0.5f);
    LowPass(out, 1600);
    return Finish(std::move(out));
}

// A body glancing off: a thump and a falling slide.
Buffer BodyMiss() {
    Rng rng(411);
    Buffer out(0.55f);
    out.Mix(Tone(Wave::Sine, 180, 70, 0.15f, Pluck(0.05f)), 0.0f, 1.0f);
    out.Mix(Noise(rng, 0.08f, 300, 3000, Pluck(0.02f, 0.0005f)), 0.0f, 0.5f);
    // The slide down starts at 0.12 seconds, just before the thump ends, so the two join without a
    // gap.
    out.Mix(Tone(Wave::Triangle, 700, 180, 0.35f, Held(0.35f, 0.01f, 0.1f, 0.6f)), 0.12f, 0.35f);
    return Finish(std::move(out));
}

// A small crowd: several voices each holding a falling "oo" (a boo) or a rising "ay" (a yay).
Buffer Crowd(bool cheer, std::uint32_t seed) {
    Rng rng(seed);
    Buffer out(1.3f);
    // Seven voices that differ in pitch, size, start and length, so they blur into a crowd. Each
    // random value is drawn in a statement of its own, which fixes the order of the draws; as
    // arguments of one call their order would be up to the compiler.
    for (int i = 0; i < 7; ++i) {
        const float hz = 110.0f + 140.0f * rng.Unit();
        const float k = 1.0f + 0.3f * rng.Unit();
        const float at = 0.08f * rng.Unit();
        const float seconds = 1.0f + 0.15f * rng.Unit();
        const Vowel from = cheer ? Scaled(kE, k) : Scaled(kO, k);
        const Vowel to = cheer ? Scaled(kA, k) : Scaled(kU, k);
        // The boo goes from 1.15 down to 0.8 of the voice's pitch, the yay from 1.0 up to 1.35.
        out.Mix(Voice(hz * (cheer ? 1.0f : 1.15f), hz * (cheer ? 1.35f : 0.8f), seconds, from, to,
                      Held(seconds, 0.06f, 0.3f, 0.8f), 5.0f, 0.4f, 0.2f,
                      seed + 1 + static_cast<std::uint32_t>(i)),
                at, 0.5f);
    }
    // A thin layer of noise under the voices fills the gaps between the seven of them.
    out.Mix(Noise(rng, 1.2f, 300, 3000, Held(1.2f, 0.1f, 0.3f, 0.7f)), 0.0f, 0.15f);
    return Finish(std::move(out), 0.7f);
}

Buffer Confirm() {
    return Finish(Arpeggio({79, 86}, 0.06f, 0.2f, Wave::Triangle, 0.07f, 0.15f), 0.7f);
}

// Polite applause: many short soft claps spread over a second.
Buffer GolfClap() {
    Rng rng(431);
    Buffer out(1.4f);
    // Fourteen claps 80 ms apart. The random shift of each start breaks the even beat, so it
    // sounds like several people and not one.
    for (int i = 0; i < 14; ++i) {
        const float at = 0.08f * static_cast<float>(i) + 0.03f * rng.Unit();
        out.Mix(Noise(rng, 0.04f, 900, 5000, Pluck(0.01f, 0.0005f)), at, 0.4f + 0.3f * rng.Unit());
    }
    return Finish(std::move(out), 0.6f);
}

Buffer Pop() {
    Rng rng(441);
    Buffer out(0.15f);
    // The quick rise from 600 to 1400 Hz in 60 ms is what is heard as the pop; the noise only
    // sharpens its start.
    out.Mix(Tone(Wave::Sine, 600, 1400, 0.06f, Pluck(0.02f, 0.001f)), 0.0f, 1.0f);
    out.Mix(Noise(rng, 0.02f, 2000, 8000, Pluck(0.004f, 0.0005f)), 0.0f, 0.3f);
    return Finish(std::move(out), 0.7f);
}

// The till's little tick as it counts.
Buffer RegisterTick() {
    Rng rng(451);
    Buffer out(0.06f);
    out.Mix(Tone(Wave::Sine, 3200, 3000, 0.03f, Pluck(0.006f, 0.0005f)), 0.0f, 0.6f);
    out.Mix(Noise(rng, 0.015f, 3000, 9000, Pluck(0.003f, 0.0005f)), 0.0f, 0.4f);
    return Finish(std::move(out), 0.5f);
}

Buffer StartGame() {
    Buffer out = Arpeggio({67, 72, 76, 79}, 0.08f, 0.4f, Wave::Pulse25, 0.12f, 0.3f);
    return Finish(std::move(out), 0.7f);
}

// A contented full belly: a long low rumble with a burble.
Buffer StomachFull() {
    Rng rng(461);
    Buffer out(1.0f);
    // A strong slow wobble on a very low tone gives the burble, and the filter below keeps the
    // whole sound dull.
    out.Mix(Tone(Wave::Sine, 90, 60, 0.9f, Held(0.9f, 0.05f, 0.3f, 0.8f), 7.0f, 2.0f), 0.0f, 1.0f);
    out.Mix(Noise(rng, 0.9f, 60, 500, Held(0.9f, 0.05f, 0.3f, 0.6f)), 0.0f, 0.5f);
    LowPass(out, 700);
    return Finish(std::move(out));
}

// Wind rushing past: band noise swelling and easing, as a loop.
Buffer Wind() {
    Rng rng(471);
    Buffer out(2.0f);
    Envelope swell;
    swell.attack = 0.9f;
    swell.decay = 0.6f;
    swell.sustain = 0.4f;
    out.Mix(Noise(rng, 2.0f, 200, 1800, swell), 0.0f, 1.0f);
    // A brighter layer that starts half a second later. It peaks at 1.4 seconds where the first
    // one peaked at 0.9, so the wind shifts instead of just rising and falling once.
    out.Mix(Noise(rng, 1.4f, 600, 3000, swell), 0.5f, 0.4f, true);
    return Finish(std::move(out), 0.6f);
}

// ---- the frog -------------------------------------------------------------------------------

Buffer FrogJump() {
    return Finish(Tone(Wave::Triangle, 300, 900, 0.15f, Pluck(0.05f)), 0.7f);
}

Buffer FrogCroak() {
    const Vowel r{400, 900, 2300}, o{500, 800, 2400};
    Buffer out(0.45f);
    // Two croaks 0.2 seconds apart with different seeds. The wobble of 30 times a second is too
    // fast to follow as pitch and is heard as a rattle.
    for (int i = 0; i < 2; ++i)
        out.Mix(Voice(95, 85, 0.16f, r, o, Held(0.16f, 0.01f, 0.05f, 0.9f), 30.0f, 1.5f, 0.2f,
                      481 + static_cast<std::uint32_t>(i)),
                0.2f * static_cast<float>(i), 0.8f);
    return Finish(std::move(out));
}

Buffer FrogSpit() {
    Rng rng(491);
    Buffer out(0.2f);
    out.Mix(Noise(rng, 0.12f, 1500, 8000, Pluck(0.03f, 0.001f)), 0.0f, 1.0f);
    return Finish(std::move(out), 0.6f);
}

Buffer FrogCallForHelp() {
    const Vowel e{600, 1900, 2600}, a{850, 1250, 2700};
    Buffer out(0.9f);
    out.Mix(Voice(320, 520, 0.35f, e, a, Held(0.35f, 0.02f, 0.1f, 0.8f), 6.0f, 0.5f, 0.1f, 501), 0.0f);
    // The second call starts 0.1 seconds after the first has ended and lies 20 to 40 Hz higher,
    // which makes it more urgent.
    out.Mix(Voice(340, 560, 0.35f, e, a, Held(0.35f, 0.02f, 0.1f, 0.8f), 6.0f, 0.5f, 0.1f, 502), 0.45f);
    return Finish(std::move(out));
}

Buffer FrogSquish() {
    Rng rng(511);
    Buffer out(0.3f);
    out.Mix(Noise(rng, 0.2f, 150, 1500, Pluck(0.06f, 0.002f)), 0.0f, 1.0f);
    out.Mix(Tone(Wave::Sine, 220, 80, 0.15f, Pluck(0.05f)), 0.0f, 0.5f);
    LowPass(out, 1200);
    return Finish(std::move(out));
}

// Rises steeply, as the counterpart of TongueRetract, which falls over about the same range.
Buffer TongueShoot() {
    return Finish(Tone(Wave::Sine, 400, 2400, 0.12f, Pluck(0.06f, 0.001f)), 0.6f);
}

Buffer TongueRetract() {
    return Finish(Tone(Wave::Sine, 2200, 350, 0.15f, Pluck(0.07f, 0.001f)), 0.6f);
}

Buffer TongueStick() {
    Rng rng(521);
    Buffer out(0.12f);
    out.Mix(Tone(Wave::Sine, 500, 250, 0.08f, Pluck(0.02f, 0.0005f)), 0.0f, 1.0f);
    out.Mix(Noise(rng, 0.04f, 500, 4000, Pluck(0.01f, 0.0005f)), 0.0f, 0.4f);
    return Finish(std::move(out), 0.6f);
}

// ---- music ---------------------------------------------------------------------------------

struct Song {
    std::string name;
    float bpm;
    int bars;
    // Reused from the start when there are more bars than chords, so it must not be empty.
    std::vector<std::array<int, 3>> chords;  // one per bar, MIDI notes
    // In rising order: the melody walks by position in this list, so neighbours here are the small
    // steps of the tune.
    std::vector<int> scale;                  // melody notes to choose from
    Wave lead;
    bool drums;
    float melodyDensity;  // chance of a note on each eighth
    std::uint32_t seed;
};

// Renders one loop bar by bar, with pad, bass, melody and drums going straight into one buffer.
// The notes are mixed with wrapping on, so what rings past the end sounds at the start.
Buffer RenderSong(const Song& song) {
    Rng rng(song.seed);
    const float beat = 60.0f / song.bpm;
    const float bar = 4 * beat;
    Buffer out(bar * static_cast<float>(song.bars));
    // A position in the scale, not a note. It starts in the middle, index 4 of nine notes, and is
    // kept from bar to bar so the tune does not jump at a bar line.
    int previous = static_cast<int>(song.scale.size() / 2);
    for (int b = 0; b < song.bars; ++b) {
        const auto& chord = song.chords[static_cast<std::size_t>(b) % song.chords.size()];
        const float at = bar * static_cast<float>(b);
        // Pad: the chord held through the bar.
        for (int note : chord)
            out.Mix(Tone(Wave::Triangle, NoteHz(note), NoteHz(note), bar, Held(bar, 0.08f, 0.25f, 0.7f), 4.0f,
                         0.08f),
                    at, 0.12f, true);
        // Bass: the root on beats 1 and 3, the fifth on 4.
        for (int k : {0, 2, 3}) {
            // Two octaves below the chord's first note, and seven semitones above that for the
            // fifth: a chord on 60 gives 36, 36 and then 43.
            const int note = chord[0] - 24 + (k == 3 ? 7 : 0);
            out.Mix(Tone(Wave::Triangle, NoteHz(note), NoteHz(note), beat * 0.9f,
                         Held(beat * 0.9f, 0.005f, 0.1f, 0.6f)),
                    at + beat * static_cast<float>(k), 0.35f, true);
        }
        // Melody on eighths, walking the scale near the last note.
        for (int e = 0; e < 8; ++e) {
            // A skipped eighth leaves previous as it is, so the walk goes on from the last note
            // that was heard.
            if (rng.Unit() > song.melodyDensity) continue;
            // Moves at most two places in the scale. The clamp keeps the index valid at both ends
            // of the list.
            previous = std::clamp(previous + rng.Range(-2, 3), 0, static_cast<int>(song.scale.size()) - 1);
            const int note = song.scale[static_cast<std::size_t>(previous)];
            // About three notes in ten last a whole beat and so can overlap the next one.
            const float length = beat * (rng.Unit() < 0.3f ? 1.0f : 0.5f);
            out.Mix(Tone(song.lead, NoteHz(note), NoteHz(note), length, Held(length, 0.005f, 0.06f, 0.5f),
                         6.0f, 0.1f),
                    at + beat * 0.5f * static_cast<float>(e), 0.14f, true);
        }
        // Ends the bar for songs without drums. Anything added below this line would be left out
        // of those songs.
        if (!song.drums) continue;
        for (int k = 0; k < 4; ++k) {
            const float t = at + beat * static_cast<float>(k);
            // The kick falls on the first and third beat, the noise that serves as a snare on the
            // second and fourth.
            if (k % 2 == 0)
                out.Mix(Tone(Wave::Sine, 150, 45, 0.2f, Pluck(0.06f)), t, 0.55f, true);
            else
                out.Mix(Noise(rng, 0.15f, 900, 7000, Pluck(0.05f, 0.001f)), t, 0.25f, true);
            out.Mix(Noise(rng, 0.05f, 6000, 10000, Pluck(0.012f, 0.0005f)), t, 0.12f, true);
            // The hat between the beats is softer than the one on the beat, which gives the rhythm
            // its accent.
            out.Mix(Noise(rng, 0.05f, 6000, 10000, Pluck(0.012f, 0.0005f)), t + beat * 0.5f, 0.08f, true);
        }
    }
    // The echo adds to the level, so it comes before Normalize. There is no fade as in Finish: in
    // a loop it would be heard as a dip at each return.
    Echo(out, beat * 0.75f, 0.3f, 0.2f);
    out.Normalize(0.6f);
    return out;
}

// The slow-motion and credits loops; the title, map and stage loops are composed in Music.cpp.
std::vector<Song> Songs() {
    // Both scales have only five different notes per octave, without semitone steps, so a random
    // walk through them does not clash badly with the chords.
    const std::vector<int> cMajor{60, 62, 64, 67, 69, 72, 74, 76, 79};
    const std::vector<int> aMinor{57, 60, 62, 64, 67, 69, 72, 74, 76};
    return {
        {"SlowMotion", 60, 2, {{{57, 60, 64}}, {{53, 57, 60}}}, aMinor, Wave::Sine, false, 0.3f, 1006},
        {"Credit",
         110,
         4,
         {{{60, 64, 67}}, {{57, 60, 64}}, {{53, 57, 60}}, {{55, 59, 62}}},
         cMajor,
         Wave::Triangle,
         true,
         0.5f,
         1007},
    };
}

// ---- test clips ----------------------------------------------------------------------------

Buffer PureTone(float hz, float seconds, float amplitude) {
    // The envelope has no attack, full sustain and a release one second past the end, so the tone
    // keeps its full level to the last sample. An ordinary envelope or a fade would break the
    // loop.
    Buffer out = Tone(Wave::Sine, hz, hz, seconds, Held(seconds + 1, 0, 0, 1));
    out.Gain(amplitude);
    return out;
}

std::vector<Sound> Catalogue() {
    std::vector<Sound> sounds{
        {"assets/sounds/se/CameraShutter", CameraShutter},
        {"assets/sounds/se/SheepImpact", SheepImpact},
        {"assets/sounds/se/SheepFlyby", SheepFlyby},
        {"assets/sounds/se/HoopBreak", HoopBreak},
        {"assets/sounds/se/HoopThrough", HoopThrough},
        {"assets/sounds/se/GiantChomp", GiantChomp},
        {"assets/sounds/se/GiantSwallow", GiantSwallow},
        {"assets/sounds/se/StartWhistle", StartWhistle},
        {"assets/sounds/se/Connection", Connection},
        {"assets/sounds/se/GetItem", GetItem},
        {"assets/sounds/se/NewHighScore", NewHighScore},
        {"assets/sounds/se/StarGet", StarGet},
        {"assets/sounds/se/NewCoin", NewCoin},
        {"assets/sounds/se/ButtonClick", ButtonClick},
        {"assets/sounds/se/CoinIdle", CoinIdle},
        {"assets/sounds/se/CoinCollect", CoinCollect},
        {"assets/sounds/se/ObstacleHit", ObstacleHit},
        {"assets/sounds/se/KeyStroke", KeyStroke},
        {"assets/sounds/se/Register", Register},
        {"assets/sounds/se/MenuWipein", MenuWipein},
        {"assets/sounds/se/CarHorn", CarHorn},
        {"assets/sounds/se/CarCrash", CarCrash},
        {"assets/sounds/se/NessieRoar", NessieRoar},
        {"assets/sounds/se/NessieImpact", NessieImpact},
        {"assets/sounds/se/NessiePain", NessiePain},
    };
    // The name is joined to the folder here, so the touch effects are levelled like the rest of
    // the se folder.
    for (const NamedEffect& effect : TouchEffects())
        sounds.push_back({"assets/sounds/se/" + effect.name, effect.make});
    // The older sound layers' named sounds, in their key order, and the frog's.
    const std::vector<Sound> older{
        {"bodylandinmouth", BodyLandInMouth},
        {"bodymiss", BodyMiss},
        {"boo", [] { return Crowd(false, 421); }},
        {"confirm", Confirm},
        {"getItem", GetItem},
        {"golfclap", GolfClap},
        {"keyStroke", KeyStroke},
        {"Pop", Pop},
        {"registerring", Register},
        {"registertick", RegisterTick},
        {"startGame", StartGame},
        {"startwhistle", StartWhistle},
        {"stomachfull", StomachFull},
        {"Wind", Wind},
        {"yay", [] { return Crowd(true, 425); }},
    };
    // GetItem, KeyStroke, Register and StartWhistle are made a second time here. They start from
    // the same samples as in the se folder, but these copies are not levelled for the mix.
    for (const Sound& s : older) sounds.push_back({"assets/sounds/olvend/" + s.path, s.make});
    const std::vector<Sound> frog{
        {"Jump", FrogJump},
        {"Croak", FrogCroak},
        {"Spit", FrogSpit},
        {"CallForHelp", FrogCallForHelp},
        {"Squish", FrogSquish},
        {"TongueShoot", TongueShoot},
        {"TongueRetract", TongueRetract},
        {"TongueStick", TongueStick},
    };
    for (const Sound& s : frog) sounds.push_back({"assets/sounds/frog/" + s.path, s.make});
    // The seeds are 100 apart, well clear of the ten that each character uses.
    const std::vector<Character> characters{
        {"Farmer", 120, 1.0f, 0.06f, 3000},      {"Maid", 230, 1.2f, 0.08f, 3100},
        {"Guard", 100, 0.95f, 0.05f, 3200},      {"Sumo", 85, 0.9f, 0.1f, 3300},
        {"Businessman", 130, 1.0f, 0.04f, 3400}, {"Schoolgirl", 300, 1.35f, 0.1f, 3500},
    };
    for (const Character& c : characters)
        for (Sound& s : CharacterSounds(c)) sounds.push_back(std::move(s));
    // The song is captured by value because the list returned by Songs is destroyed when this loop
    // ends.
    for (const Song& song : Songs())
        sounds.push_back({"assets/sounds/bgm/" + song.name, [song] { return RenderSong(song); }});
    for (const StageSong& song : ComposedSongs())
        sounds.push_back({"assets/sounds/bgm/" + song.name, [song] { return RenderStageSong(song); }});
    // Clips of the audio tests: steady tones whose loops meet without a jump.
    sounds.push_back({"tests/assets/audio-game/clips/Blip", [] { return PureTone(880, 0.1f, 0.5f); }});
    // Frequency times length is a whole number of cycles, 660 x 0.1 = 66 here, so the wave ends
    // where it began.
    sounds.push_back({"tests/assets/audio-game/clips/Bloop", [] { return PureTone(660, 0.1f, 0.5f); }});
    sounds.push_back({"tests/assets/audio-game/clips/Tone", [] { return PureTone(1050, 1.0f, 0.5f); }});
    sounds.push_back({"tests/assets/audio-game/clips/Music", [] { return PureTone(315, 1.0f, 0.5f); }});
    sounds.push_back({"tests/assets/audio-game/clips/MusicB", [] { return PureTone(525, 1.0f, 0.5f); }});
    return sounds;
}

// The game's mix: every effect and voice at one loudness (its loudest tenth of a second),
// every music loop at one (over the whole loop), and no peak above -1 dBFS (clicks have
// their peaks softened up to 6 dB to get there). The older
// layers' clips and the tests' tones keep their own levels.
void LevelForTheMix(const std::string& path, Buffer& buffer) {
    constexpr float kEffectLoudnessDb = -12.0f;
    constexpr float kMusicLoudnessDb = -18.0f;
    // About -1 dBFS: 20 log10(0.89) is -1.01.
    constexpr float kCeiling = 0.89f;
    // The folder in the path chooses the treatment, so moving a sound to another folder can change
    // its level. The frog's sounds match neither branch and stay as Finish left them.
    if (path.starts_with("assets/sounds/se/") || path.starts_with("assets/sounds/chara/"))
        Level(buffer, kEffectLoudnessDb, 0.1f, kCeiling, 6.0f);
    else if (path.starts_with("assets/sounds/bgm/"))
        Level(buffer, kMusicLoudnessDb, 0, kCeiling);
}

// Renders the whole catalogue in both modes. A check goes on after a difference, so one run names
// all the stale files, while writing stops at the first file that fails and leaves the earlier
// ones in place.
int Run(const fs::path& root, bool check) {
    int differing = 0;
    for (const Sound& sound : Catalogue()) {
        const fs::path file = root / (sound.path + ".wav");
        Buffer buffer = sound.make();
        // Done before the modes part, so a check compares exactly the samples that would be
        // written.
        LevelForTheMix(sound.path, buffer);
        if (check) {
            const std::vector<std::int16_t> expected = ToPcm(buffer);
            const std::vector<std::int16_t> actual = ReadWav(file.string());
            // The sizes are compared first, and same guards the loop, so no index runs past the
            // shorter of the two. Samples may differ by two steps of the 16-bit range, which lets
            // small rounding differences between builds pass.
            bool same = actual.size() == expected.size();
            for (std::size_t i = 0; same && i < actual.size(); ++i)
                same = std::abs(actual[i] - expected[i]) <= 2;
            if (!same) {
                std::fprintf(stderr, "soundsynth: %s differs from what the tool makes\n",
                             file.string().c_str());
                ++differing;
            }
            continue;
        }
        // Creates the missing folders on the way and does nothing when they are there, so the tool
        // can fill an empty root.
        fs::create_directories(file.parent_path());
        if (!WriteWav(file.string(), buffer)) {
            std::fprintf(stderr, "soundsynth: could not write %s\n", file.string().c_str());
            return 1;
        }
    }
    if (check && differing > 0) {
        std::fprintf(stderr, "soundsynth: %d file(s) out of date; rerun the tool on the project root\n",
                     differing);
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace soundsynth

int main(int argc, char** argv) {
    bool check = false;
    const char* root = nullptr;
    // Options may stand before or after ROOT, and the last ROOT given wins. Help clears root and
    // sets argc to 0, which ends the loop at once, so the usage text appears even after a valid
    // ROOT.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check")
            check = true;
        else if (arg == "--help" || arg == "-h")
            root = nullptr, argc = 0;
        else
            root = argv[i];
    }
    if (!root) {
        std::fprintf(stderr,
                     "usage: morvella_soundsynth [--check] ROOT\n"
                     "  writes every sound of the game under ROOT/assets/sounds and the audio tests'\n"
                     "  clips under ROOT/tests/assets/audio-game/clips (ROOT: the project folder);\n"
                     "  --check only compares the files there with what it would write.\n");
        // 2 means wrong usage, apart from the 1 that Run returns for a stale or unwritable file.
        return 2;
    }
    return soundsynth::Run(root, check);
}
