/*
 * Renders eight-bar music loops from a table of songs. For each song two short motifs are drawn
 * from a seeded generator, then bar by bar they are shifted, varied and fitted to the bar's chord
 * while pad, bass, drums and arpeggio are built on that same chord. Each instrument has its own
 * buffer, so it can be filtered and echoed apart before the final balance. The motifs, variations
 * and drum noise share one generator, so an added, removed or reordered draw changes whatever is
 * drawn after it.
 */
#include "Music.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace soundsynth {
namespace {

constexpr int kSteps = 16;  // sixteenths in a bar
// The song plan counts on eight: the answer starts at bar kBars / 2, while variation and cadence
// go by b % 4, so both halves get the same four-bar plan.
constexpr int kBars = 8;

// Semitones above the tonic for each scale degree. Degree indexes these with 0 to 6, so a mode
// needs seven entries.
const std::vector<int> kIonian{0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kAeolian{0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kDorian{0, 2, 3, 5, 7, 9, 10};
const std::vector<int> kMixolydian{0, 2, 4, 5, 7, 9, 10};

// The MIDI note of a scale degree (any integer: degrees past 6 climb octaves).
int Degree(const StageSong& song, int degree) {
    // Rounds the octave down for negative degrees too, which keeps step within 0 to 6. Degree -1
    // gives octave -1 and step 6: with root 48 and kIonian that is 48 - 12 + 11 = 47, the note
    // just below the tonic.
    const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    const int step = degree - 7 * octave;
    return song.root + 12 * octave + song.mode[static_cast<std::size_t>(step)];
}

struct Note {
    int step;    // sixteenth of the bar it starts on
    int length;  // in sixteenths
    int degree;  // scale degree, relative to the key
};

// One bar of melody: a rhythm of cells per beat and a contour that walks the scale.
std::vector<Note> Motif(Rng& rng, int startDegree) {
    // Each row is one beat of four sixteenths, true where a note starts. Every row starts at least
    // one note, so a motif is never empty. The two rows with three notes stand last, where the
    // draw for the bar's last beat does not reach them.
    static constexpr std::array<std::array<bool, 4>, 6> kCells{{
        {true, false, false, false},
        {true, false, true, false},
        {true, false, false, true},
        {false, false, true, false},
        {true, true, true, false},
        {true, false, true, true},
    }};
    std::vector<Note> notes;
    int degree = startDegree;
    for (int beat = 0; beat < 4; ++beat) {
        // The bar's last beat rests more often, so each bar breathes.
        const auto& cell = kCells[static_cast<std::size_t>(beat == 3 ? rng.Range(0, 4) : rng.Range(0, 6))];
        for (int s = 0; s < 4; ++s) {
            if (!cell[static_cast<std::size_t>(s)]) continue;
            // The first note keeps startDegree; each later one moves at most two degrees from the
            // one before. The clamp keeps the walk in 0 to 11, so a step up from 11 stays there.
            if (!notes.empty()) degree = std::clamp(degree + rng.Range(-2, 3), 0, 11);
            notes.push_back({beat * 4 + s, 1, degree});
        }
    }
    // Lengths can be set only once all starts are known. A note lasts until the next one or the
    // bar's end, but four sixteenths at most: starts at 0 and 3 give the first a length of 3, and
    // a last note at 14 gets 2.
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const int next = i + 1 < notes.size() ? notes[i + 1].step : kSteps;
        notes[i].length = std::min(4, next - notes[i].step);
    }
    return notes;
}

// Notes on the beat's first sixteenth move to the nearest tone of the bar's chord.
void FitToChord(std::vector<Note>& notes, int chord) {
    for (Note& n : notes) {
        if (n.step % 4 != 0) continue;
        // The search runs upwards and takes only a strictly smaller distance, so a tie goes to the
        // lower tone: degree 1 over chord 0 becomes 0, not 2. A note already on a chord tone has
        // distance 0 and stays.
        int best = n.degree, distance = 99;
        for (int d = n.degree - 2; d <= n.degree + 2; ++d) {
            // The second modulo is needed because % keeps the sign in C++. For d = 0 and chord = 5
            // it turns -5 into 2, the chord's third.
            const int relative = ((d - chord) % 7 + 7) % 7;
            if ((relative == 0 || relative == 2 || relative == 4) && std::abs(d - n.degree) < distance) {
                best = d;
                distance = std::abs(d - n.degree);
            }
        }
        n.degree = best;
    }
}

// Places the release so that it ends with the note. For a note shorter than attack plus release,
// the release waits until the attack is over.
Envelope Shaped(float seconds, float attack, float decay, float sustain, float release) {
    Envelope e;
    e.attack = attack;
    e.decay = decay;
    e.sustain = sustain;
    e.releaseAt = std::max(attack, seconds - release);
    e.release = release;
    return e;
}

// A sine dropping from 160 to 45 Hz under a 20 ms click. It draws no noise, so one rendering
// serves all hits of a bar.
Buffer Kick() {
    Buffer out(0.25f);
    out.Mix(Tone(Wave::Sine, 160, 45, 0.22f, Shaped(0.22f, 0.002f, 0.07f, 0, 0.03f)), 0);
    out.Mix(Tone(Wave::Triangle, 600, 200, 0.02f, Shaped(0.02f, 0.0005f, 0.005f, 0, 0.005f)), 0, 0.3f);
    return out;
}

// Takes the song's generator, so each call gives slightly different noise and moves the generator
// on.
Buffer Snare(Rng& rng) {
    Buffer out(0.2f);
    out.Mix(Noise(rng, 0.18f, 1200, 7000, Shaped(0.18f, 0.001f, 0.045f, 0, 0.03f)), 0, 0.8f);
    out.Mix(Tone(Wave::Triangle, 220, 170, 0.08f, Shaped(0.08f, 0.001f, 0.03f, 0, 0.02f)), 0, 0.5f);
    return out;
}

// A short decay sounds like a tighter hat; the drum patterns pass 0.008 to 0.025 seconds.
Buffer Hat(Rng& rng, float decay) {
    return Noise(rng, 0.06f, 6500, 10500, Shaped(0.06f, 0.0005f, decay, 0, 0.01f));
}

}  // namespace

Buffer RenderStageSong(const StageSong& song) {
    Rng rng(song.seed);
    // Seconds per sixteenth. At 120 bpm it is 0.125, which makes a bar 2 seconds and the loop 16.
    const float step = 60.0f / song.bpm / 4.0f;
    const float bar = step * kSteps;
    Buffer lead(bar * kBars), pad(bar * kBars), bass(bar * kBars), drums(bar * kBars), arp(bar * kBars);

    // The tune: motif A, its sequence on the next chords, a varied A, a cadence; then the
    // answer B in the same plan, so the loop's end leads back into its start.
    const std::vector<Note> motifA = Motif(rng, 4 + rng.Range(0, 3));
    const std::vector<Note> motifB = Motif(rng, 2 + rng.Range(0, 5));
    const std::size_t chords = song.chords.size();
    for (int b = 0; b < kBars; ++b) {
        const int chord = song.chords[static_cast<std::size_t>(b) % chords];
        const float at = bar * static_cast<float>(b);
        const bool answer = b >= kBars / 2;
        // A copy, so that the shifts and variations of one bar do not pile up in the next.
        std::vector<Note> notes = answer ? motifB : motifA;
        // Measured from the first chord, not from the tonic: with chords 5, 3, 0, 4 bar 1 shifts
        // by -2. It is applied in odd bars only.
        const int shift = chord - song.chords[0];
        for (Note& n : notes) n.degree += (b % 2 == 1) ? shift : 0;
        if (b % 4 == 2) {
            // Vary the second half of the bar.
            for (Note& n : notes)
                if (n.step >= 8) n.degree = std::clamp(n.degree + rng.Range(-2, 3), 0, 12);
        }
        if (b % 4 == 3) {
            // Cadence: keep the first half, then hold a tone of the chord.
            std::erase_if(notes, [](const Note& n) { return n.step >= 8; });
            // Ends the last kept note before the held one starts at step 8: a note at step 7 is
            // cut to length 1.
            if (!notes.empty()) notes.back().length = std::min(notes.back().length, 8 - notes.back().step);
            // Held for six sixteenths, so the bar's last two are silent in the lead. The loop
            // closes on the chord's root an octave up (chord + 7), while bar 3 stops on its third
            // (chord + 9), which sounds less final.
            notes.push_back({8, 6, b == kBars - 1 ? chord + 7 : chord + 9});
        }
        // Has to follow the shift, the variation and the cadence, as each of them can move a note
        // off the chord.
        FitToChord(notes, chord);
        for (const Note& n : notes) {
            const float hz = NoteHz(Degree(song, n.degree + 7));
            // Sounding for 92 percent of its length leaves a small gap, so repeated notes stay
            // apart.
            const float seconds = step * static_cast<float>(n.length) * 0.92f;
            lead.Mix(
                Tone(song.lead, hz, hz, seconds, Shaped(seconds, 0.006f, 0.12f, 0.55f, 0.03f), 5.5f, 0.08f),
                at + step * static_cast<float>(n.step), 1.0f, true);
        }

        // Pad: the triad held over the bar.
        for (int k : {0, 2, 4}) {
            const float hz = NoteHz(Degree(song, chord + k));
            pad.Mix(Tone(song.pad, hz, hz, bar, Shaped(bar, 0.06f, 0.4f, 0.7f, 0.12f), 4.0f, 0.06f), at, 1.0f,
                    true);
        }

        // Bass.
        auto bassNote = [&](int degree, int onStep, int length) {
            // Twelve semitones down put the bass an octave under the pad's root.
            const float hz = NoteHz(Degree(song, degree) - 12);
            const float seconds = step * static_cast<float>(length) * 0.9f;
            Buffer note(seconds);
            note.Mix(Tone(Wave::Triangle, hz, hz, seconds, Shaped(seconds, 0.004f, 0.15f, 0.6f, 0.02f)), 0);
            note.Mix(Tone(Wave::Saw, hz, hz, seconds, Shaped(seconds, 0.004f, 0.06f, 0.2f, 0.02f)), 0, 0.35f);
            bass.Mix(note, at + step * static_cast<float>(onStep), 1.0f, true);
        };
        if (song.bass == 0) {
            bassNote(chord, 0, 4);
            bassNote(chord, 6, 2);
            bassNote(chord + 4, 8, 4);
            bassNote(chord, 14, 2);
        } else if (song.bass == 1) {
            for (int e = 0; e < 8; ++e) bassNote(chord + (e % 2 ? 7 : 0), e * 2, 2);
        } else {
            static constexpr std::array<int, 8> kWalk{0, 1, 2, 4, 4, 2, 1, 0};
            for (int e = 0; e < 8; ++e) bassNote(chord + kWalk[static_cast<std::size_t>(e)], e * 2, 2);
        }

        // Drums.
        auto hit = [&](const Buffer& sound, int onStep, float gain) {
            drums.Mix(sound, at + step * static_cast<float>(onStep), gain, true);
        };
        const Buffer kick = Kick();
        switch (song.drums) {
            case 0:
                for (int s : {0, 4, 8, 12}) hit(kick, s, 1.0f);
                // Snare is called anew for each hit, so no two hits share the same noise.
                for (int s : {4, 12}) hit(Snare(rng), s, 0.5f);
                for (int s : {2, 6, 10, 14}) hit(Hat(rng, 0.02f), s, 0.3f);
                break;
            case 1:
                for (int s : {0, 10}) hit(kick, s, 1.0f);
                for (int s : {4, 12}) hit(Snare(rng), s, 0.55f);
                // The hats between the beats are louder (0.3) than those on them (0.18), where
                // kick and snare already sound.
                for (int s = 0; s < kSteps; s += 2) hit(Hat(rng, 0.012f), s, s % 4 ? 0.3f : 0.18f);
                break;
            case 2:
                hit(kick, 0, 1.0f);
                // A softer kick two sixteenths before the bar's end leads into the next bar.
                hit(kick, 14, 0.6f);
                hit(Snare(rng), 8, 0.6f);
                for (int s : {0, 4, 8, 12}) hit(Hat(rng, 0.025f), s, 0.25f);
                break;
            default:
                for (int s : {0, 3, 8, 10}) hit(kick, s, s % 4 ? 0.7f : 1.0f);
                for (int s : {4, 12}) hit(Snare(rng), s, 0.5f);
                for (int s = 0; s < kSteps; ++s) hit(Hat(rng, 0.008f), s, s % 2 ? 0.12f : 0.22f);
                break;
        }

        // Arpeggio: the chord's tones in sixteenths, an octave up, softly.
        if (song.arpeggio) {
            // Root, third, fifth and octave, once per beat. The 14 added below is two octaves, one
            // above the lead's 7.
            static constexpr std::array<int, 4> kUp{0, 2, 4, 7};
            for (int s = 0; s < kSteps; ++s) {
                const float hz = NoteHz(Degree(song, chord + kUp[static_cast<std::size_t>(s % 4)] + 14));
                arp.Mix(Tone(Wave::Pulse25, hz, hz, step, Shaped(step, 0.002f, 0.04f, 0, 0.01f)),
                        at + step * static_cast<float>(s), 1.0f, true);
            }
        }
    }
    LowPass(lead, 5000);
    Echo(lead, step * 3, 0.35f, 0.3f);
    LowPass(pad, 2200);
    LowPass(bass, 1100);
    LowPass(arp, 4000);
    Echo(arp, step * 2, 0.3f, 0.3f);

    // These gains set the balance between the instruments. The drums go in unfiltered, while the
    // quiet pad and arpeggio stay behind the lead.
    Buffer out(bar * kBars);
    out.Mix(lead, 0, 0.2f);
    out.Mix(pad, 0, 0.07f);
    out.Mix(bass, 0, 0.3f);
    out.Mix(drums, 0, 0.45f);
    out.Mix(arp, 0, 0.06f);
    return out;
}

// The values follow the field order of StageSong, ending with bass, drums, arpeggio and seed. The
// name becomes the file name, and a new seed gives a different tune over the same chords.
std::vector<StageSong> ComposedSongs() {
    return {
        {"Title", 120, 48, kIonian, {0, 5, 3, 4}, Wave::Pulse25, Wave::Triangle, 0, 1, true, 2000},
        {"Map", 100, 53, kIonian, {0, 3, 5, 4}, Wave::Triangle, Wave::Sine, 2, 2, false, 2100},
        {"Stage1", 140, 57, kAeolian, {0, 5, 2, 6}, Wave::Square, Wave::Triangle, 1, 0, false, 2001},
        {"Stage2", 132, 50, kDorian, {0, 3, 0, 6}, Wave::Pulse25, Wave::Triangle, 0, 1, true, 2002},
        {"Stage3", 150, 51, kIonian, {0, 3, 4, 5}, Wave::Square, Wave::Sine, 2, 3, false, 2003},
        {"Stage4", 128, 52, kAeolian, {0, 5, 2, 6}, Wave::Square, Wave::Triangle, 0, 1, true, 2004},
        {"Stage5", 136, 55, kIonian, {0, 4, 5, 3}, Wave::Pulse25, Wave::Triangle, 1, 0, false, 2005},
        {"Stage6", 118, 56, kMixolydian, {0, 6, 3, 0}, Wave::Triangle, Wave::Sine, 2, 3, false, 2006},
        {"Stage7", 144, 59, kAeolian, {0, 6, 5, 6}, Wave::Saw, Wave::Triangle, 1, 0, true, 2007},
        {"Stage8", 150, 50, kIonian, {0, 3, 0, 4}, Wave::Square, Wave::Sine, 0, 3, false, 2008},
        {"Stage9", 140, 48, kDorian, {0, 3, 0, 4}, Wave::Pulse25, Wave::Triangle, 2, 1, true, 2009},
        {"Stage10", 158, 57, kIonian, {5, 3, 0, 4}, Wave::Square, Wave::Triangle, 1, 0, true, 2010},
    };
}

}  // namespace soundsynth
